/*
 * Stores fog settings and sends them to fixed-function GL. Setters and animation write the same
 * fields, and apply reads them when it is called, so a change shows only after the next apply.
 * applyDefaults is the counterpart that switches fog off.
 */
#include "m3g/Fog.h"

#include <array>
#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/GLApi.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

// An empty sample becomes an exception here instead of a read past the end of the span.
float first(std::span<const float> value) {
    if (value.empty()) {
        throw base::ArrayIndexOutOfBoundsException("0");
    }
    return value[0];
}

}  // namespace

std::shared_ptr<Object3D> Fog::createClone() const {
    auto clone = std::make_shared<Fog>();
    clone->copy(*this);
    // The fog fields are copied by hand, so a field added to the class needs a line here too.
    clone->fogColor = fogColor;
    clone->fogDensity = fogDensity;
    clone->fogStart = fogStart;
    clone->fogEnd = fogEnd;
    clone->fogMode = fogMode;
    return clone;
}

bool Fog::isCompatible(const AnimationTrack& track) const {
    switch (track.getTargetProperty()) {
        case AnimationTrack::COLOR:
        case AnimationTrack::DENSITY:
        case AnimationTrack::FAR_DISTANCE:
        case AnimationTrack::NEAR_DISTANCE:
            return true;
        default:
            return false;
    }
}

void Fog::updateProperty(int32_t property, std::span<const float> value) {
    switch (property) {
        case AnimationTrack::COLOR:
            fogColor = Util::getIntColor(value);
            break;
        case AnimationTrack::DENSITY: {
            const float d = first(value);
            // Animation clamps where setDensity throws: a sample of -0.1 gives density 0.
            fogDensity = d < 0 ? 0 : d;
            break;
        }
        case AnimationTrack::NEAR_DISTANCE:
            fogStart = first(value);
            break;
        case AnimationTrack::FAR_DISTANCE:
            fogEnd = first(value);
            break;
        default:
            Object3D::updateProperty(property, value);
    }
}

void Fog::apply(GLApi& gl) const {
    gl.enable(GLApi::FOG);
    // Only the current mode's parameters are sent. GL reads the density for EXP and start and end
    // for LINEAR, so stale values of the other mode do no harm.
    if (fogMode == EXPONENTIAL) {
        gl.fogi(GLApi::FOG_MODE, GLApi::EXP);
        gl.fogf(GLApi::FOG_DENSITY, fogDensity);
    } else {
        gl.fogi(GLApi::FOG_MODE, GLApi::LINEAR);
        gl.fogf(GLApi::FOG_START, fogStart);
        gl.fogf(GLApi::FOG_END, fogEnd);
    }
    std::array<float, 4> color{};
    // The alpha of 1 only fills the fourth component; GL fog leaves a fragment's alpha alone.
    Util::getFloatColor(fogColor, 1.0f, color);
    gl.fogfv(GLApi::FOG_COLOR, color);
}

int32_t Fog::getColor() const {
    return fogColor;
}

float Fog::getDensity() const {
    return fogDensity;
}

float Fog::getFarDistance() const {
    return fogEnd;
}

int32_t Fog::getMode() const {
    return fogMode;
}

float Fog::getNearDistance() const {
    return fogStart;
}

void Fog::setColor(int32_t rgb) {
    // For example 0xFF336699 is stored as 0x00336699.
    fogColor = static_cast<int32_t>(static_cast<uint32_t>(rgb) & 0x00FFFFFFu);
}

void Fog::setDensity(float density) {
    // Written so that a NaN fails.
    if (!(density >= 0)) {
        throw base::IllegalArgumentException("fog density " + std::to_string(density));
    }
    fogDensity = density;
}

void Fog::setLinear(float near, float far) {
    fogStart = near;
    fogEnd = far;
}

void Fog::setMode(int32_t mode) {
    if (mode != EXPONENTIAL && mode != LINEAR) {
        throw base::IllegalArgumentException("fog mode " + std::to_string(mode));
    }
    fogMode = mode;
}

void Fog::applyDefaults(GLApi& gl) {
    gl.disable(GLApi::FOG);
}

}  // namespace m3g
