/*
 * Inclusive range checks for float arguments; the colour overloads pass their components on one by
 * one, so the first one outside the range throws.
 */
#include "m3g/BoundsChecker.h"

#include <string>

#include "base/Errors.h"

namespace m3g {

void BoundsChecker::checkBounds(float v, float lo, float hi) {
    // Written so that a NaN fails.
    if (!(lo <= v && v <= hi)) {
        throw base::IllegalArgumentException("value " + std::to_string(v) + " out of range [" +
                                             std::to_string(lo) + ", " + std::to_string(hi) + "]");
    }
}

void BoundsChecker::checkColorBounds(float r, float g, float b, float lo, float hi) {
    checkBounds(r, lo, hi);
    checkBounds(g, lo, hi);
    checkBounds(b, lo, hi);
}

// Alpha is tested last and against the same limits as the colour components.
void BoundsChecker::checkColorBounds(float r, float g, float b, float a, float lo, float hi) {
    checkColorBounds(r, g, b, lo, hi);
    checkBounds(a, lo, hi);
}

}  // namespace m3g
