/*
 * Holds four packed lighting colours, a shininess and a vertex colour tracking flag, and writes
 * them to GL just before a submesh is drawn. Values arrive through the setters or, from animation,
 * through updateProperty, and stay packed as integers until apply unpacks them into a scratch
 * array. The diffuse colour is the one whose alpha counts, so the code treats it apart from the
 * other three throughout.
 */
#include "m3g/Material.h"

#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/BoundsChecker.h"
#include "m3g/GLApi.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

constexpr uint32_t RGB_MASK = 0x00FFFFFFu;
constexpr uint32_t ALPHA_MASK = 0xFF000000u;

// Takes the top byte from one colour and the lower three from the other: merge(0x80FFFFFF,
// 0xFFCCCCCC) gives 0x80CCCCCC. The masking is done on unsigned values because the alpha byte
// covers the sign bit.
int32_t merge(int32_t alphaFrom, int32_t rgbFrom) {
    return static_cast<int32_t>((static_cast<uint32_t>(alphaFrom) & ALPHA_MASK) |
                                (static_cast<uint32_t>(rgbFrom) & RGB_MASK));
}

int32_t rgbOf(int32_t argb) {
    return static_cast<int32_t>(static_cast<uint32_t>(argb) & RGB_MASK);
}

}  // namespace

std::shared_ptr<Object3D> Material::createClone() const {
    auto clone = std::make_shared<Material>();
    // copy carries over the inherited part. The scratch tempColor is left out because apply
    // refills it before each use.
    clone->copy(*this);
    clone->ambientColor = ambientColor;
    clone->diffuseColor = diffuseColor;
    clone->emissiveColor = emissiveColor;
    clone->specularColor = specularColor;
    clone->shininess = shininess;
    clone->vertexColorTracking = vertexColorTracking;
    return clone;
}

bool Material::isCompatible(const AnimationTrack& track) const {
    switch (track.getTargetProperty()) {
        case AnimationTrack::ALPHA:
        case AnimationTrack::AMBIENT_COLOR:
        case AnimationTrack::DIFFUSE_COLOR:
        case AnimationTrack::EMISSIVE_COLOR:
        case AnimationTrack::SHININESS:
        case AnimationTrack::SPECULAR_COLOR:
            return true;
        default:
            return false;
    }
}

void Material::updateProperty(int32_t property, std::span<const float> value) {
    switch (property) {
        case AnimationTrack::ALPHA:
            // The two cases that animate the diffuse colour must not disturb each other: an ALPHA
            // track replaces the top byte alone, a DIFFUSE_COLOR track the lower three, so both
            // can run on one material in either order.
            diffuseColor = merge(Util::getIntColor(value), diffuseColor);
            break;
        case AnimationTrack::DIFFUSE_COLOR:
            diffuseColor = merge(diffuseColor, Util::getIntColor(value));
            break;
        case AnimationTrack::AMBIENT_COLOR:
            ambientColor = Util::getIntColor(value);
            break;
        case AnimationTrack::EMISSIVE_COLOR:
            emissiveColor = Util::getIntColor(value);
            break;
        case AnimationTrack::SPECULAR_COLOR:
            specularColor = Util::getIntColor(value);
            break;
        case AnimationTrack::SHININESS:
            // Indexing an empty span is undefined, so the missing element is reported here first.
            if (value.empty()) {
                throw base::ArrayIndexOutOfBoundsException("0");
            }
            // Keyframe interpolation can overshoot, so animated values are pulled into 0 to 128
            // instead of going through the bounds check of setShininess.
            shininess = Util::clamp(value[0], 0.0f, 128.0f);
            break;
        default:
            Object3D::updateProperty(property, value);
    }
}

void Material::apply(GLApi& gl, float alphaFactor) {
    const auto set = [&](int32_t pname, int32_t argb, float alphaScale) {
        // tempColor is overwritten by each of the four calls, so a colour must reach GL before the
        // next one is unpacked. A diffuse alpha of 1 with an alphaFactor of 0.5 is sent as 0.5.
        Util::getFloatColor(argb, 1.0f, tempColor);
        tempColor[3] *= alphaScale;
        gl.materialfv(GLApi::FRONT_AND_BACK, pname, tempColor);
    };
    set(GLApi::AMBIENT, ambientColor, 1);
    set(GLApi::DIFFUSE, diffuseColor, alphaFactor);
    set(GLApi::EMISSION, emissiveColor, 1);
    set(GLApi::SPECULAR, specularColor, 1);
    gl.materialf(GLApi::FRONT_AND_BACK, GLApi::SHININESS, shininess);
    if (vertexColorTracking) {
        // The tracked parameters are chosen before tracking is enabled, since GL copies the
        // current colour into them as soon as it is.
        gl.colorMaterial(GLApi::FRONT_AND_BACK, GLApi::AMBIENT_AND_DIFFUSE);
        gl.enable(GLApi::COLOR_MATERIAL);
    } else {
        gl.disable(GLApi::COLOR_MATERIAL);
    }
    gl.enable(GLApi::LIGHTING);
}

// The target is matched as a whole value, so a combination such as AMBIENT | DIFFUSE (3072) fits
// no case and throws. Alpha is stripped from the non-diffuse colours because animation may have
// stored one.
int32_t Material::getColor(int32_t target) const {
    switch (target) {
        case AMBIENT:
            return rgbOf(ambientColor);
        case DIFFUSE:
            return diffuseColor;
        case EMISSIVE:
            return rgbOf(emissiveColor);
        case SPECULAR:
            return rgbOf(specularColor);
        default:
            throw base::IllegalArgumentException("material target " + std::to_string(target));
    }
}

float Material::getShininess() const {
    return shininess;
}

bool Material::isVertexColorTrackingEnabled() const {
    return vertexColorTracking;
}

void Material::setColor(int32_t target, int32_t argb) {
    // Refuses an empty set and unknown bits before anything is written, so a rejected call changes
    // nothing. 1025 fails because of its lowest bit, while 3072 sets ambient and diffuse together.
    if (target == 0 || (target & ~ALL_TARGET_MASK) != 0) {
        throw base::IllegalArgumentException("material targets " + std::to_string(target));
    }
    if ((target & AMBIENT) != 0) {
        ambientColor = rgbOf(argb);
    }
    if ((target & DIFFUSE) != 0) {
        diffuseColor = argb;
    }
    if ((target & EMISSIVE) != 0) {
        emissiveColor = rgbOf(argb);
    }
    if ((target & SPECULAR) != 0) {
        specularColor = rgbOf(argb);
    }
}

void Material::setShininess(float s) {
    BoundsChecker::checkBounds(s, 0, 128);
    shininess = s;
}

void Material::setVertexColorTrackingEnable(bool enable) {
    vertexColorTracking = enable;
}

// GL state outlives a draw, so what an earlier apply enabled has to be switched off. The colours
// can stay as they are, having no effect without lighting.
void Material::applyDefaults(GLApi& gl) {
    gl.disable(GLApi::COLOR_MATERIAL);
    gl.disable(GLApi::LIGHTING);
}

}  // namespace m3g
