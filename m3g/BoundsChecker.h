#pragma once

namespace m3g {

// Argument range checks; each fails with IllegalArgumentException, NaN included.
class BoundsChecker final {
  public:
    static void checkBounds(float v, float lo, float hi);
    static void checkColorBounds(float r, float g, float b, float lo, float hi);
    static void checkColorBounds(float r, float g, float b, float a, float lo, float hi);

    BoundsChecker() = delete;
};

}  // namespace m3g
