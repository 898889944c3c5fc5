/*
 * Translates per-fragment settings into GL calls, either from an object's fields through apply or
 * as fixed defaults when there is no object. Both routes take the same two pass flags, which
 * decide whether colour, alpha or both may be written. Each setting is loaded whether or not it is
 * in use, with features switched off explicitly, so the result does not depend on the mode applied
 * before. The setters only store values, which reach GL at the next apply.
 */
#include "m3g/CompositingMode.h"

#include <string>

#include "base/Errors.h"
#include "m3g/BoundsChecker.h"
#include "m3g/GLApi.h"

namespace m3g {

namespace {

// A colour-only pass must not let the source alpha weigh the colour.
int32_t sourceFactor(int32_t factor, bool colorPass, bool alphaPass) {
    // For ALPHA, a colour-only pass therefore blends with ONE and ONE_MINUS_SRC_ALPHA.
    return colorPass && !alphaPass ? GLApi::ONE : factor;
}

}  // namespace

std::shared_ptr<Object3D> CompositingMode::createClone() const {
    auto clone = std::make_shared<CompositingMode>();
    clone->copy(*this);
    clone->blendingMode = blendingMode;
    clone->alphaThreshold = alphaThreshold;
    clone->factor = factor;
    clone->units = units;
    clone->depthTest = depthTest;
    clone->depthWrite = depthWrite;
    clone->colorWrite = colorWrite;
    clone->alphaWrite = alphaWrite;
    return clone;
}

void CompositingMode::apply(GLApi& gl, bool colorPass, bool alphaPass) const {
    gl.depthMask(depthWrite);
    // The depth test stays on so that writes still happen with testing off.
    gl.depthFunc(depthTest ? GLApi::LEQUAL : GLApi::ALWAYS);
    // A channel is written only if both the pass and this mode allow it, so a pass can narrow the
    // mode's masks but not widen them.
    const bool rgb = colorPass && colorWrite;
    gl.colorMask(rgb, rgb, rgb, alphaPass && alphaWrite);
    gl.alphaFunc(GLApi::GEQUAL, alphaThreshold);
    // With a threshold of 0 every fragment would pass GEQUAL, so the test is switched off.
    if (alphaThreshold != 0) {
        gl.enable(GLApi::ALPHA_TEST);
    } else {
        gl.disable(GLApi::ALPHA_TEST);
    }
    if (blendingMode == REPLACE) {
        gl.disable(GLApi::BLEND);
    } else {
        gl.enable(GLApi::BLEND);
        // These factors are the ALPHA mode, which reaches the switch's default branch; the other
        // cases override what differs.
        int32_t src = GLApi::SRC_ALPHA;
        int32_t dst = GLApi::ONE_MINUS_SRC_ALPHA;
        switch (blendingMode) {
            case ALPHA_ADD:
                // Adds the alpha-weighted source to the destination, which keeps its full weight.
                dst = GLApi::ONE;
                break;
            case MODULATE:
                // Source times destination, with nothing else added.
                src = GLApi::DST_COLOR;
                dst = GLApi::ZERO;
                break;
            case MODULATE_X2:
                // Source times destination is summed twice: 0.5 over 0.6 gives 0.3 + 0.3 = 0.6.
                src = GLApi::DST_COLOR;
                dst = GLApi::SRC_COLOR;
                break;
            default:
                break;
        }
        gl.blendFunc(sourceFactor(src, colorPass, alphaPass), dst);
    }
    gl.polygonOffset(factor, units);
    // Either value alone is enough to shift the depth, so the offset is switched off only when
    // both are 0.
    if (factor != 0 || units != 0) {
        gl.enable(GLApi::POLYGON_OFFSET_FILL);
    } else {
        gl.disable(GLApi::POLYGON_OFFSET_FILL);
    }
}

float CompositingMode::getAlphaThreshold() const {
    return alphaThreshold;
}

int32_t CompositingMode::getBlending() const {
    return blendingMode;
}

float CompositingMode::getDepthOffsetFactor() const {
    return factor;
}

float CompositingMode::getDepthOffsetUnits() const {
    return units;
}

bool CompositingMode::isAlphaWriteEnabled() const {
    return alphaWrite;
}

bool CompositingMode::isColorWriteEnabled() const {
    return colorWrite;
}

bool CompositingMode::isDepthTestEnabled() const {
    return depthTest;
}

bool CompositingMode::isDepthWriteEnabled() const {
    return depthWrite;
}

void CompositingMode::setAlphaThreshold(float threshold) {
    // Throws before the field is written, so a refused threshold leaves the old one in place.
    BoundsChecker::checkBounds(threshold, 0, 1);
    alphaThreshold = threshold;
}

void CompositingMode::setAlphaWriteEnable(bool enable) {
    alphaWrite = enable;
}

void CompositingMode::setBlending(int32_t mode) {
    // The range test relies on the mode constants being consecutive from ALPHA to REPLACE; a new
    // mode has to keep that.
    if (mode < ALPHA || mode > REPLACE) {
        throw base::IllegalArgumentException("blending mode " + std::to_string(mode));
    }
    blendingMode = mode;
}

void CompositingMode::setColorWriteEnable(bool enable) {
    colorWrite = enable;
}

void CompositingMode::setDepthOffset(float f, float u) {
    factor = f;
    units = u;
}

void CompositingMode::setDepthTestEnable(bool enable) {
    depthTest = enable;
}

void CompositingMode::setDepthWriteEnable(bool enable) {
    depthWrite = enable;
}

// Matches what apply does for a newly constructed mode, apart from how a colour-only pass is set
// up.
void CompositingMode::applyDefaults(GLApi& gl, bool colorPass, bool alphaPass) {
    gl.depthFunc(GLApi::LEQUAL);
    gl.depthMask(true);
    gl.colorMask(colorPass, colorPass, colorPass, alphaPass);
    gl.alphaFunc(GLApi::GEQUAL, 0);
    gl.disable(GLApi::ALPHA_TEST);
    if (colorPass && !alphaPass) {
        gl.enable(GLApi::BLEND);
        // ONE and ZERO write the source colour unchanged, the same result as with blending off.
        gl.blendFunc(GLApi::ONE, GLApi::ZERO);
    } else {
        gl.disable(GLApi::BLEND);
    }
    // The offset values need no reset, as they have no effect while the offset is disabled.
    gl.disable(GLApi::POLYGON_OFFSET_FILL);
}

}  // namespace m3g
