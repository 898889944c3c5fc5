#pragma once

#include <cstdint>

namespace vendor::siemens {

// Siemens' tone generator; silent here.
class Sound {
  public:
    static void playTone(int32_t frequency, int32_t time);
};

}  // namespace vendor::siemens
