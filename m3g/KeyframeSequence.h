#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Object3D.h"
#include "m3g/Quat4f.h"

namespace m3g {

// Timed keyframe values with an interpolation type, a repeat mode, a duration
// and a valid range of keyframe indices. Checked lazily: the first sample after
// a change validates the keys and computes the spline tangents or the squad
// control quaternions.
class KeyframeSequence : public Object3D {
  public:
    static constexpr int32_t LINEAR = 176;
    static constexpr int32_t SLERP = 177;
    static constexpr int32_t SPLINE = 178;
    static constexpr int32_t SQUAD = 179;
    static constexpr int32_t STEP = 180;
    static constexpr int32_t CONSTANT = 192;
    static constexpr int32_t LOOP = 193;

    KeyframeSequence(int32_t numKeyframes, int32_t numComponents, int32_t interpolation);

    std::shared_ptr<Object3D> createClone() const override;

    virtual int32_t getDuration() const;
    // Internal: the value of keyframe index.
    virtual std::span<const float> getKeyframeValue(int32_t index) const;
    virtual int32_t getNumComponents() const;
    virtual int32_t getRepeatMode() const;
    // Internal: the value at sequence time into out; returns how long (in
    // sequence time) it stays the same.
    virtual int32_t getSample(std::span<float> out, float time);
    virtual void setDuration(int32_t duration);
    // A missing value (std::nullopt) is a NullPointerException.
    virtual void setKeyframe(int32_t index, int32_t time,
                             std::optional<std::span<const float>> value);
    virtual void setRepeatMode(int32_t mode);
    // first > last wraps past the last index.
    virtual void setValidRange(int32_t first, int32_t last);

    int32_t getKeyframeTime(int32_t index) const;
    int32_t getNumKeyframes() const;
    // Neighbours within the valid range, wrapping at its ends.
    int32_t keyframeAfter(int32_t k) const;
    int32_t keyframeBefore(int32_t k) const;
    // Time from keyframe k to the next one; the last valid key closes the loop.
    int32_t timeDelta(int32_t k) const;

  private:
    void validate();
    // Spline tangents or squad control quaternions, which depend on the keys,
    // the valid range, the duration and the repeat mode.
    void computeDerived();
    void tangentFactors(int32_t k, float& incoming, float& outgoing) const;
    void computeTangents();
    void computeControlQuaternions();
    Quat4f keyframeQuat(int32_t k) const;
    void checkIndex(int32_t index) const;

    void lerp(std::span<float> out, int32_t k, int32_t m, float s) const;
    void slerp(std::span<float> out, int32_t k, int32_t m, float s) const;
    void spline(std::span<float> out, int32_t k, int32_t m, float s) const;
    void squad(std::span<float> out, int32_t k, int32_t m, float s) const;

    int32_t numKeyframes;
    int32_t numComponents;
    std::vector<std::vector<float>> keyframes;
    std::vector<int32_t> keyframeTimes;
    int32_t duration = 0;
    int32_t interpolation;
    int32_t firstValid = 0;
    int32_t lastValid;
    std::vector<std::vector<float>> inTangent;
    std::vector<std::vector<float>> outTangent;
    std::vector<Quat4f> a;
    std::vector<Quat4f> b;
    bool closed = false;
    bool dirty = true;
};

}  // namespace m3g
