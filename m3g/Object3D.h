#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Object.h"

namespace m3g {

class AnimationTrack;

// Base of every 3D object: user ID, the animation tracks that target the
// object's properties, references, search and duplication. Objects are held
// by std::shared_ptr (find and duplicate hand out shared references).
class Object3D : public base::Object, public std::enable_shared_from_this<Object3D> {
  public:
    using References = std::vector<std::shared_ptr<Object3D>>;

    // Opaque application data; the scene loader keeps the user parameters here.
    std::shared_ptr<void> userObject;

    ~Object3D() override = default;

    virtual std::shared_ptr<Object3D> clone() const;
    // Keeps the list sorted by target property, equal properties in the order added.
    virtual void addAnimationTrack(const std::shared_ptr<AnimationTrack>& track);
    // Applies the animation at worldTime; returns how long the result stays valid.
    virtual int32_t animate(int32_t worldTime);
    virtual int32_t applyAnimation(int32_t worldTime);
    // Copies the Object3D part of from; the tracks are shared, not duplicated.
    virtual void copy(const Object3D& from);
    virtual std::shared_ptr<Object3D> createClone() const = 0;
    // The number of direct references; stores them from index 0 when refs is given.
    virtual int32_t doGetReferences(References* refs) const;
    virtual std::shared_ptr<Object3D> duplicate() const;
    // This object or the first match depth-first through the references.
    virtual std::shared_ptr<Object3D> find(int32_t userID);
    virtual std::shared_ptr<AnimationTrack> getAnimationTrack(int32_t index) const;
    virtual int32_t getAnimationTrackCount() const;
    // refs null: the count only; refs shorter than the count is refused.
    virtual int32_t getReferences(References* refs) const;
    virtual int32_t getUserID() const;
    // Whether the track's target property can be animated on this object.
    virtual bool isCompatible(const AnimationTrack& track) const;
    virtual void removeAnimationTrack(const std::shared_ptr<AnimationTrack>& track);
    virtual void setUserID(int32_t userID);
    // Writes one animated property value.
    virtual void updateProperty(int32_t property, std::span<const float> value);

  protected:
    Object3D() = default;
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

  private:
    int32_t userID = 0;
    // Empty while the object has no track.
    std::vector<std::shared_ptr<AnimationTrack>> animTracks;
};

}  // namespace m3g
