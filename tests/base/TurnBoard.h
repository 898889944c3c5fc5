#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/ProcessState.h"

// A state named the way the subsystems name theirs, for the process-state
// tests of two files.
class TurnBoard {
  public:
    struct ProcessData {
        std::atomic<int32_t> taken{3};
        std::string player = "the first player of the table";
    };
    static constinit inline auto& taken = base::ProcessState::of<ProcessData>().taken;
    static constinit inline auto& player = base::ProcessState::of<ProcessData>().player;
};
