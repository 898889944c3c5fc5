/*
 * Holds an object's ID and its animation tracks, and turns those tracks into property values. The
 * track list is kept sorted by target property, which lets applyAnimation handle the tracks of one
 * property as a single run and pass their sum to updateProperty once. Subclasses extend the object
 * through isCompatible, updateProperty, doGetReferences and createClone; the search and the public
 * reference query are built on doGetReferences.
 */
#include "m3g/Object3D.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Util.h"

namespace m3g {

std::shared_ptr<Object3D> Object3D::clone() const {
    return createClone();
}

void Object3D::addAnimationTrack(const std::shared_ptr<AnimationTrack>& track) {
    if (!track) {
        throw base::NullPointerException("animation track is null");
    }
    if (std::find(animTracks.begin(), animTracks.end(), track) != animTracks.end()) {
        throw base::IllegalArgumentException("animation track already added");
    }
    if (!isCompatible(*track)) {
        throw base::IllegalArgumentException("animation track does not fit this object");
    }
    // The track needs a keyframe sequence by this point, since its component count is read without
    // a null test.
    const int32_t property = track->getTargetProperty();
    const int32_t components = track->getKeyframeSequence()->getNumComponents();
    size_t pos = 0;
    for (; pos < animTracks.size(); ++pos) {
        const AnimationTrack& other = *animTracks[pos];
        // Stopping at the first larger property puts the track behind its equals: adding property
        // 3 to 1, 3, 3, 5 gives position 3. All tracks on the same property lie before that point,
        // so the component check has seen each of them.
        if (other.getTargetProperty() > property) {
            break;
        }
        if (other.getTargetProperty() == property &&
            other.getKeyframeSequence()->getNumComponents() != components) {
            throw base::IllegalArgumentException(
                "animation tracks on one property need the same number of components");
        }
    }
    if (animTracks.empty()) {
        animTracks.reserve(10);
    }
    animTracks.insert(animTracks.begin() + static_cast<std::ptrdiff_t>(pos), track);
}

int32_t Object3D::animate(int32_t worldTime) {
    return applyAnimation(worldTime);
}

// Returns the shortest validity among the tracks, or the largest int32_t when there are none.
int32_t Object3D::applyAnimation(int32_t worldTime) {
    int32_t validity = std::numeric_limits<int32_t>::max();
    float info[2];
    size_t i = 0;
    while (i < animTracks.size()) {
        const int32_t property = animTracks[i]->getTargetProperty();
        // The first track of a run sets the size for the whole run, which works because
        // addAnimationTrack insists on equal component counts.
        std::vector<float> sum(
            static_cast<size_t>(animTracks[i]->getKeyframeSequence()->getNumComponents()), 0.0f);
        float weight = 0;
        // The inner loop advances the shared index, so the outer loop resumes at the next
        // property.
        for (; i < animTracks.size() && animTracks[i]->getTargetProperty() == property; ++i) {
            animTracks[i]->getContribution(worldTime, sum, info);
            weight += info[0];
            validity = std::min(validity, Util::toInt(info[1]));
        }
        // The weighted sum goes out as it is: weights are not normalised.
        if (weight > 0) {
            updateProperty(property, sum);
        }
    }
    return validity;
}

void Object3D::copy(const Object3D& from) {
    userID = from.userID;
    userObject = from.userObject;
    animTracks = from.animTracks;
}

int32_t Object3D::doGetReferences(References* refs) const {
    if (refs != nullptr) {
        // Writes without a size check, so refs must already have room; getReferences and find both
        // ask for the count first.
        std::copy(animTracks.begin(), animTracks.end(), refs->begin());
    }
    return static_cast<int32_t>(animTracks.size());
}

std::shared_ptr<Object3D> Object3D::duplicate() const {
    return createClone();
}

// An object's ID is 0 until set, so find(0) on an object without an ID returns that object at
// once. Nothing records visited objects: one reached along two paths is searched twice, and a
// cycle of references would not end.
std::shared_ptr<Object3D> Object3D::find(int32_t id) {
    if (userID == id) {
        return shared_from_this();
    }
    References refs(static_cast<size_t>(doGetReferences(nullptr)));
    doGetReferences(&refs);
    for (const auto& ref : refs) {
        if (ref) {
            if (auto found = ref->find(id)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<AnimationTrack> Object3D::getAnimationTrack(int32_t index) const {
    if (index < 0 || index >= getAnimationTrackCount()) {
        throw base::IndexOutOfBoundsException("animation track index " + std::to_string(index));
    }
    return animTracks[static_cast<size_t>(index)];
}

int32_t Object3D::getAnimationTrackCount() const {
    return static_cast<int32_t>(animTracks.size());
}

int32_t Object3D::getReferences(References* refs) const {
    const int32_t count = doGetReferences(nullptr);
    if (refs == nullptr) {
        return count;
    }
    // A longer array is accepted, and the return value tells how many entries belong to the
    // result.
    if (refs->size() < static_cast<size_t>(count)) {
        throw base::IllegalArgumentException("reference array holds " +
                                             std::to_string(refs->size()) + " of " +
                                             std::to_string(count));
    }
    return doGetReferences(refs);
}

int32_t Object3D::getUserID() const {
    return userID;
}

// Refuses every track by default; a subclass accepts its own properties and passes the rest up, as
// Node does.
bool Object3D::isCompatible(const AnimationTrack&) const {
    return false;
}

void Object3D::removeAnimationTrack(const std::shared_ptr<AnimationTrack>& track) {
    if (!track) {
        throw base::NullPointerException("animation track is null");
    }
    const auto pos = std::find(animTracks.begin(), animTracks.end(), track);
    // Removing a track that is not in the list does nothing, unlike a null track, which throws.
    if (pos != animTracks.end()) {
        animTracks.erase(pos);
    }
    if (animTracks.empty()) {
        animTracks.shrink_to_fit();
    }
}

void Object3D::setUserID(int32_t id) {
    userID = id;
}

// Reached when no subclass has handled the property, so isCompatible and updateProperty must be
// extended together.
void Object3D::updateProperty(int32_t, std::span<const float>) {
    throw base::RuntimeException("Invalid animation target property!");
}

}  // namespace m3g
