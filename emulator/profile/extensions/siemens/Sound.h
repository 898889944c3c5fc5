#pragma once

#include <cstdint>

namespace extensions::siemens {

// Siemens' tone generator; silent here.
class Sound {
  public:
    static void playTone(int32_t frequency, int32_t time);
};

}  // namespace extensions::siemens
