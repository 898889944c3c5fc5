#pragma once

#include <array>
#include <cstdint>

namespace game {

// A quarter wave of 1024 steps built by rotation; a full turn is 4096 steps
// and results are 16.16 fixed point.
class SineTable {
  public:
    static constexpr int32_t SIN_MAXIM = 65536;
    static constexpr int32_t TABLE_SIZE = 1024;

    static int32_t sin(int32_t angle);
    static int32_t cos(int32_t angle) { return sin(angle + 1024); }
    static const std::array<int32_t, TABLE_SIZE>& table();
};

}  // namespace game
