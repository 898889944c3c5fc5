/*
 * Declares an animation track that holds shared references to its sequence and, optionally, a
 * controller. The sequence and property are given at construction and checked against each other
 * there, while the controller can be set, replaced or cleared later. getContribution combines
 * sequence and controller at a given world time.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "m3g/Object3D.h"

namespace m3g {

// Forward declarations are enough here because the header refers to these classes only through
// shared_ptr.
class AnimationController;
class KeyframeSequence;

// Binds a keyframe sequence and a controller to one target property.
class AnimationTrack : public Object3D {
  public:
    // The values run without gaps from ALPHA to VISIBILITY, and the constructor tests against
    // these two ends; a new property needs a place in that range and a case in isValidSize.
    static constexpr int32_t ALPHA = 256;
    static constexpr int32_t AMBIENT_COLOR = 257;
    static constexpr int32_t COLOR = 258;
    static constexpr int32_t CROP = 259;
    static constexpr int32_t DENSITY = 260;
    static constexpr int32_t DIFFUSE_COLOR = 261;
    static constexpr int32_t EMISSIVE_COLOR = 262;
    static constexpr int32_t FAR_DISTANCE = 263;
    static constexpr int32_t FIELD_OF_VIEW = 264;
    static constexpr int32_t INTENSITY = 265;
    static constexpr int32_t MORPH_WEIGHTS = 266;
    static constexpr int32_t NEAR_DISTANCE = 267;
    static constexpr int32_t ORIENTATION = 268;
    static constexpr int32_t PICKABILITY = 269;
    static constexpr int32_t SCALE = 270;
    static constexpr int32_t SHININESS = 271;
    static constexpr int32_t SPECULAR_COLOR = 272;
    static constexpr int32_t SPOT_ANGLE = 273;
    static constexpr int32_t SPOT_EXPONENT = 274;
    static constexpr int32_t TRANSLATION = 275;
    static constexpr int32_t VISIBILITY = 276;

    AnimationTrack(std::shared_ptr<KeyframeSequence> sequence, int32_t property);

    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;

    // Internal: adds weight x sample into sum; info receives the weight (0
    // when inactive) and the validity.
    virtual void getContribution(int32_t worldTime, std::span<float> sum,
                                 std::span<float> info) const;
    virtual std::shared_ptr<AnimationController> getController() const;
    virtual std::shared_ptr<KeyframeSequence> getKeyframeSequence() const;
    virtual int32_t getTargetProperty() const;
    // Internal: whether a sequence of n components can drive property.
    virtual bool isValidSize(int32_t n, int32_t property) const;
    virtual void setController(std::shared_ptr<AnimationController> controller);

  private:
    // The constructor refuses null, so the methods use this without a check.
    std::shared_ptr<KeyframeSequence> sequence;
    // Null until setController supplies one.
    std::shared_ptr<AnimationController> controller;
    int32_t property;
};

}  // namespace m3g
