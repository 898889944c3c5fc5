/*
 * Holds the parameters of one fixed-function light and writes them to an OpenGL light slot. During
 * scene traversal setupRender puts a visible light on the render queue together with its
 * transform, and apply later sends the colour, position, cone and attenuation that fit the mode.
 * Animated values arrive through updateProperty, which clamps the spot values, whereas the plain
 * setters throw when a value is out of range.
 */
#include "m3g/Light.h"

#include <array>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/GLApi.h"
#include "m3g/RenderQueue.h"
#include "m3g/Util.h"

namespace m3g {

// The fourth component decides how OpenGL reads a light position: 1 makes it a point, 0 a
// direction towards a light infinitely far away.
const Vec4f Light::LOCAL_ORIGIN(0, 0, 0, 1);
const Vec4f Light::POSITIVE_Z_AXIS(0, 0, 1, 0);
const Vec4f Light::NEGATIVE_Z_AXIS(0, 0, -1, 0);
const Vec4f Light::ZERO(0, 0, 0, 0);

namespace {

std::array<float, 4> values(const Vec4f& v) {
    return {v.x, v.y, v.z, v.w};
}

}  // namespace

// Copies the light's own fields here and leaves the rest of the work to finishClone, whose result
// is returned.
std::shared_ptr<Object3D> Light::createClone() const {
    auto clone = std::make_shared<Light>();
    clone->constantAttenuation = constantAttenuation;
    clone->linearAttenuation = linearAttenuation;
    clone->quadraticAttenuation = quadraticAttenuation;
    clone->intensity = intensity;
    clone->color = color;
    clone->mode = mode;
    clone->spotAngle = spotAngle;
    clone->spotExponent = spotExponent;
    clone->transformToCamera = transformToCamera;
    return finishClone(clone);
}

// The four light properties here must match the list in updateProperty; others are decided by
// Node.
bool Light::isCompatible(const AnimationTrack& track) const {
    const int32_t p = track.getTargetProperty();
    return p == AnimationTrack::COLOR || p == AnimationTrack::INTENSITY ||
           p == AnimationTrack::SPOT_ANGLE || p == AnimationTrack::SPOT_EXPONENT ||
           Node::isCompatible(track);
}

bool Light::rayIntersect(int32_t, std::span<const float>, RayIntersection&, const Transform&) {
    return false;
}

void Light::setupRender(RenderQueue& queue, Node*, const Transform& t) {
    if (isVisible(queue.getRoot())) {
        queue.insertLight(this, t);
    }
}

void Light::updateProperty(int32_t property, std::span<const float> value) {
    const bool own = property == AnimationTrack::COLOR || property == AnimationTrack::INTENSITY ||
                     property == AnimationTrack::SPOT_ANGLE ||
                     property == AnimationTrack::SPOT_EXPONENT;
    if (!own) {
        Node::updateProperty(property, value);
        return;
    }
    if (value.empty()) {
        throw base::ArrayIndexOutOfBoundsException("0");
    }
    switch (property) {
        case AnimationTrack::COLOR:
            color = Util::getIntColor(value);
            break;
        case AnimationTrack::INTENSITY:
            intensity = value[0];
            break;
        case AnimationTrack::SPOT_ANGLE:
            // An animation may overshoot, so the value is pulled to the nearest limit: 95 becomes
            // 90. setSpotAngle would throw for the same number.
            spotAngle = Util::clamp(value[0], 0.0f, 90.0f);
            break;
        default:
            spotExponent = Util::clamp(value[0], 0.0f, 128.0f);
    }
}

// OpenGL transforms the position and the spot direction by the modelview matrix current at the
// call, so the caller has to load the light's transform first. transformToCamera is not read here.
void Light::apply(GLApi& gl, int32_t index) const {
    const int32_t light = GLApi::LIGHT0 + index;
    gl.enable(light);
    std::array<float, 4> c{};
    Util::getFloatColor(color, intensity, c);
    const auto zero = values(ZERO);
    // An ambient light puts its colour in the ambient term and zero in the other two; the
    // remaining modes do the reverse. All three are written, so nothing stays behind from an
    // earlier light in the same slot.
    const bool ambient = mode == AMBIENT;
    gl.lightfv(light, GLApi::AMBIENT, ambient ? std::span<const float>(c) : zero);
    gl.lightfv(light, GLApi::DIFFUSE, ambient ? std::span<const float>(zero) : c);
    gl.lightfv(light, GLApi::SPECULAR, ambient ? std::span<const float>(zero) : c);
    gl.lightfv(light, GLApi::POSITION,
               values(mode == DIRECTIONAL ? POSITIVE_Z_AXIS : LOCAL_ORIGIN));
    gl.lightfv(light, GLApi::SPOT_DIRECTION, values(NEGATIVE_Z_AXIS));
    if (mode == SPOT) {
        gl.lightf(light, GLApi::SPOT_EXPONENT, spotExponent);
        gl.lightf(light, GLApi::SPOT_CUTOFF, spotAngle);
    } else {
        // A cutoff of 180 is OpenGL's setting for no cone, which also makes the exponent
        // irrelevant.
        gl.lightf(light, GLApi::SPOT_CUTOFF, 180);
    }
    if (mode == OMNI || mode == SPOT) {
        gl.lightf(light, GLApi::CONSTANT_ATTENUATION, constantAttenuation);
        gl.lightf(light, GLApi::LINEAR_ATTENUATION, linearAttenuation);
        gl.lightf(light, GLApi::QUADRATIC_ATTENUATION, quadraticAttenuation);
    } else if (ambient) {
        // An ambient light has a point position, so distance would dim it; the factors 1, 0, 0
        // keep it constant. Directional lights skip this because OpenGL does not attenuate a light
        // whose position has 0 as fourth component.
        gl.lightf(light, GLApi::CONSTANT_ATTENUATION, 1);
        gl.lightf(light, GLApi::LINEAR_ATTENUATION, 0);
        gl.lightf(light, GLApi::QUADRATIC_ATTENUATION, 0);
    }
}

int32_t Light::getColor() const {
    return color;
}

float Light::getConstantAttenuation() const {
    return constantAttenuation;
}

float Light::getIntensity() const {
    return intensity;
}

float Light::getLinearAttenuation() const {
    return linearAttenuation;
}

int32_t Light::getMode() const {
    return mode;
}

float Light::getQuadraticAttenuation() const {
    return quadraticAttenuation;
}

float Light::getSpotAngle() const {
    return spotAngle;
}

float Light::getSpotExponent() const {
    return spotExponent;
}

void Light::getTransformToCamera(Transform& out) const {
    out = transformToCamera;
}

// OpenGL divides by the sum of these terms, so three zeros would leave no divisor. The fields
// change after the test, and a refused call keeps the old values.
void Light::setAttenuation(float constant, float linear, float quadratic) {
    if (constant < 0 || linear < 0 || quadratic < 0 ||
        (constant == 0 && linear == 0 && quadratic == 0)) {
        throw base::IllegalArgumentException("attenuation refused");
    }
    constantAttenuation = constant;
    linearAttenuation = linear;
    quadraticAttenuation = quadratic;
}

// Drops the top byte: 0xFF112233 is stored as 0x112233.
void Light::setColor(int32_t rgb) {
    color = rgb & 0xFFFFFF;
}

void Light::setIntensity(float value) {
    intensity = value;
}

void Light::setMode(int32_t value) {
    // The four modes are consecutive numbers, so a range test is enough.
    if (value < AMBIENT || value > SPOT) {
        throw base::IllegalArgumentException("light mode " + std::to_string(value));
    }
    mode = value;
}

void Light::setSpotAngle(float angle) {
    if (angle < 0 || angle > 90) {
        throw base::IllegalArgumentException("spot angle outside 0..90");
    }
    spotAngle = angle;
}

void Light::setSpotExponent(float exponent) {
    if (exponent < 0 || exponent > 128) {
        throw base::IllegalArgumentException("spot exponent outside 0..128");
    }
    spotExponent = exponent;
}

void Light::setTransformToCamera(const Transform& t) {
    transformToCamera = t;
}

}  // namespace m3g
