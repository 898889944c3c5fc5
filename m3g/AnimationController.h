#pragma once

#include <cstdint>

#include "m3g/Object3D.h"

namespace m3g {

// Maps world time to sequence time and gives an active interval and a
// blending weight.
class AnimationController : public Object3D {
  public:
    AnimationController() = default;

    std::shared_ptr<Object3D> createClone() const override;

    virtual int32_t getActiveIntervalEnd() const;
    virtual int32_t getActiveIntervalStart() const;
    virtual float getPosition(int32_t worldTime) const;
    virtual float getSpeed() const;
    virtual float getWeight() const;
    // Equal start and end mean always active.
    virtual bool isActive(int32_t worldTime) const;
    virtual void setActiveInterval(int32_t start, int32_t end);
    virtual void setPosition(float sequenceTime, int32_t worldTime);
    // Keeps the sequence position continuous at worldTime.
    virtual void setSpeed(float speed, int32_t worldTime);
    virtual void setWeight(float weight);
    virtual int32_t timeToActivation(int32_t worldTime) const;
    virtual int32_t timeToDeactivation(int32_t worldTime) const;

  private:
    int32_t activationTime = 0;
    int32_t deactivationTime = 0;
    float weight = 1;
    float speed = 1;
    int32_t refWorldTime = 0;
    float refSequenceTime = 0;
};

}  // namespace m3g
