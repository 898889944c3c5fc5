/*
 * Ties sampled keyframe values to a property and adds them, weighted, to a running total. The
 * constructor rejects a sequence whose component count does not fit the property. In
 * getContribution the controller decides whether the track counts, gives the sequence position and
 * scales the sample; without a controller the track contributes nothing.
 */
#include "m3g/AnimationTrack.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/KeyframeSequence.h"

namespace m3g {

AnimationTrack::AnimationTrack(std::shared_ptr<KeyframeSequence> s, int32_t p)
    : sequence(std::move(s)), property(p) {
    if (!sequence) {
        throw base::NullPointerException("keyframe sequence is null");
    }
    // The range is checked before isValidSize, which would throw a RuntimeException for an unknown
    // property.
    if (p < ALPHA || p > VISIBILITY) {
        throw base::IllegalArgumentException("unknown target property " + std::to_string(p));
    }
    if (!AnimationTrack::isValidSize(sequence->getNumComponents(), p)) {
        throw base::IllegalArgumentException(std::to_string(sequence->getNumComponents()) +
                                             " components do not fit target property " +
                                             std::to_string(p));
    }
}

std::shared_ptr<Object3D> AnimationTrack::createClone() const {
    // The clone shares the sequence and the controller with this track; neither is duplicated.
    auto clone = std::make_shared<AnimationTrack>(sequence, property);
    clone->copy(*this);
    clone->controller = controller;
    return clone;
}

int32_t AnimationTrack::doGetReferences(References* refs) const {
    int32_t count = Object3D::doGetReferences(refs);
    // A null refs asks for the count alone; otherwise the references go in after those of the base
    // class, so refs needs room for them all.
    if (refs != nullptr) {
        (*refs)[static_cast<size_t>(count)] = sequence;
    }
    ++count;
    if (controller) {
        if (refs != nullptr) {
            (*refs)[static_cast<size_t>(count)] = controller;
        }
        ++count;
    }
    return count;
}

// info needs two elements. When the track is inactive, sum is left untouched and info[1] holds the
// time until activation, raised to at least 1, or the largest int32_t value as a float if there is
// no controller.
void AnimationTrack::getContribution(int32_t worldTime, std::span<float> sum,
                                     std::span<float> info) const {
    if (!controller || !controller->isActive(worldTime)) {
        const int32_t wait = controller ? controller->timeToActivation(worldTime)
                                        : std::numeric_limits<int32_t>::max();
        info[0] = 0;
        info[1] = static_cast<float>(std::max(wait, 1));
        return;
    }
    std::vector<float> sample(static_cast<size_t>(sequence->getNumComponents()));
    const int32_t sampleValidity = sequence->getSample(sample, controller->getPosition(worldTime));
    // The sample's validity is in sequence time; it is used as it is.
    info[1] =
        static_cast<float>(std::min(sampleValidity, controller->timeToDeactivation(worldTime)));
    const float weight = controller->getWeight();
    // Adding lets several tracks blend into one sum, which the caller must have initialised:
    // sample {2, 4} at weight 0.5 turns {1, 1} into {2, 3}.
    for (size_t i = 0; i < sample.size() && i < sum.size(); ++i) {
        sum[i] += weight * sample[i];
    }
    info[0] = weight;
}

std::shared_ptr<AnimationController> AnimationTrack::getController() const {
    return controller;
}

std::shared_ptr<KeyframeSequence> AnimationTrack::getKeyframeSequence() const {
    return sequence;
}

int32_t AnimationTrack::getTargetProperty() const {
    return property;
}

bool AnimationTrack::isValidSize(int32_t n, int32_t p) const {
    switch (p) {
        case ALPHA:
        case DENSITY:
        case FAR_DISTANCE:
        case FIELD_OF_VIEW:
        case INTENSITY:
        case NEAR_DISTANCE:
        case PICKABILITY:
        case SHININESS:
        case SPOT_ANGLE:
        case SPOT_EXPONENT:
        case VISIBILITY:
            return n == 1;
        case AMBIENT_COLOR:
        case COLOR:
        case DIFFUSE_COLOR:
        case EMISSIVE_COLOR:
        case SPECULAR_COLOR:
        case TRANSLATION:
            return n == 3;
        case CROP:
            return n == 2 || n == 4;
        case MORPH_WEIGHTS:
            return n > 0;
        case ORIENTATION:
            return n == 4;
        case SCALE:
            return n == 1 || n == 3;
        default:
            throw base::RuntimeException("Unknown animation target property!");
    }
}

// Null is accepted and makes the track inactive.
void AnimationTrack::setController(std::shared_ptr<AnimationController> c) {
    controller = std::move(c);
}

}  // namespace m3g
