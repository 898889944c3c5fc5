/*
 * Turns world time into a position in a keyframe sequence along a straight line through a
 * reference pair of times, with speed as its slope. setPosition moves that pair, setSpeed moves it
 * and changes the slope. The active interval is kept apart from both, so getPosition answers
 * outside the interval too.
 */
#include "m3g/AnimationController.h"

#include <limits>

#include "base/Errors.h"

namespace m3g {

namespace {

constexpr int32_t FOREVER = std::numeric_limits<int32_t>::max();

}  // namespace

std::shared_ptr<Object3D> AnimationController::createClone() const {
    auto clone = std::make_shared<AnimationController>();
    clone->copy(*this);
    clone->activationTime = activationTime;
    clone->deactivationTime = deactivationTime;
    clone->weight = weight;
    clone->speed = speed;
    clone->refWorldTime = refWorldTime;
    clone->refSequenceTime = refSequenceTime;
    return clone;
}

int32_t AnimationController::getActiveIntervalEnd() const {
    return deactivationTime;
}

int32_t AnimationController::getActiveIntervalStart() const {
    return activationTime;
}

float AnimationController::getPosition(int32_t worldTime) const {
    return static_cast<float>(worldTime - refWorldTime) * speed + refSequenceTime;
}

float AnimationController::getSpeed() const {
    return speed;
}

float AnimationController::getWeight() const {
    return weight;
}

bool AnimationController::isActive(int32_t worldTime) const {
    // The end is exclusive: an interval of 100 to 200 is active at 199 but not at 200.
    return activationTime == deactivationTime ||
           (activationTime <= worldTime && worldTime < deactivationTime);
}

void AnimationController::setActiveInterval(int32_t start, int32_t end) {
    if (start > end) {
        throw base::IllegalArgumentException("active interval starts after it ends");
    }
    activationTime = start;
    deactivationTime = end;
}

void AnimationController::setPosition(float sequenceTime, int32_t worldTime) {
    refSequenceTime = sequenceTime;
    refWorldTime = worldTime;
}

void AnimationController::setSpeed(float newSpeed, int32_t worldTime) {
    // The old speed and reference must still be in place here: with both references 0 and speed 1,
    // a change to 2 at time 400 stores 400, and time 500 then gives 600.
    refSequenceTime = getPosition(worldTime);
    refWorldTime = worldTime;
    speed = newSpeed;
}

void AnimationController::setWeight(float newWeight) {
    // Written so that a NaN fails.
    if (!(newWeight >= 0)) {
        throw base::IllegalArgumentException("weight must not be negative");
    }
    weight = newWeight;
}

int32_t AnimationController::timeToActivation(int32_t worldTime) const {
    if (worldTime < activationTime) {
        return activationTime - worldTime;
    }
    // From the end of the interval on, FOREVER says that no further activation is coming.
    return worldTime < deactivationTime ? 0 : FOREVER;
}

int32_t AnimationController::timeToDeactivation(int32_t worldTime) const {
    return worldTime < deactivationTime ? deactivationTime - worldTime : FOREVER;
}

}  // namespace m3g
