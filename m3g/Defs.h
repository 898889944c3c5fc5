#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "m3g/Vec4f.h"

namespace m3g {

// Constants shared across the engine.
class Defs final {
  public:
    static constexpr Vec4f ORIGIN{0, 0, 0, 1};
    static constexpr Vec4f X_AXIS{1, 0, 0, 0};
    static constexpr Vec4f Y_AXIS{0, 1, 0, 0};
    static constexpr Vec4f Z_AXIS{0, 0, 1, 0};

    static constexpr float DEG2RAD = std::bit_cast<float>(uint32_t{0x3C8EFA35});
    static constexpr float EPSILON = std::bit_cast<float>(uint32_t{0x3727C5AC});
    // Kept a little below the largest float so sums of it stay finite.
    static constexpr float FLOAT_MAX = std::bit_cast<float>(uint32_t{0x7F7FF023});
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float PI = 3.1415927f;
    static constexpr float TWO_PI = 6.2831855f;

    // The identity as GL loads a matrix (either order).
    static constexpr std::array<float, 16> IDENTITY_MATRIX{1, 0, 0, 0, 0, 1, 0, 0,
                                                           0, 0, 1, 0, 0, 0, 0, 1};

    Defs() = delete;
};

}  // namespace m3g
