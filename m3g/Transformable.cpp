/*
 * Keeps an object's placement as separate parts, namely translation, orientation quaternion, scale
 * and an optional general matrix, and multiplies them together only when getCompositeTransform is
 * called. Setters and animation updates change one part without touching the others, so no
 * combined matrix has to be kept up to date. Rotations by angle and axis go through
 * checkedRotation, which throws before the stored orientation changes.
 */
#include "m3g/Transformable.h"

#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"

namespace m3g {

namespace {

// A minimum, not an exact length: longer arrays pass and their extra entries stay untouched.
void requireLength(std::span<const float> array, size_t length) {
    if (array.size() < length) {
        throw base::IllegalArgumentException("array needs " + std::to_string(length) + " entries");
    }
}

}  // namespace

bool Transformable::isCompatible(const AnimationTrack& track) const {
    const int32_t p = track.getTargetProperty();
    return p == AnimationTrack::ORIENTATION || p == AnimationTrack::SCALE ||
           p == AnimationTrack::TRANSLATION;
}

// Applies one animated value to the part that property names; isCompatible accepts the same three
// properties. Scale and translation go through virtual setters, so an override of those also sees
// animated changes. The entries are read without a length check, so the caller must supply one or
// three for scale and three for translation.
void Transformable::updateProperty(int32_t property, std::span<const float> value) {
    switch (property) {
        case AnimationTrack::ORIENTATION:
            orientation.set(value);
            // Keyframe or blended values need not have unit length.
            orientation.normalize();
            break;
        case AnimationTrack::SCALE:
            // A single value is a uniform scale for all three axes.
            if (value.size() == 1) {
                setScale(value[0], value[0], value[0]);
            } else {
                setScale(value[0], value[1], value[2]);
            }
            break;
        case AnimationTrack::TRANSLATION:
            setTranslation(value[0], value[1], value[2]);
            break;
        default:
            Object3D::updateProperty(property, value);
    }
}

// Each step multiplies on the right, so a point meets the factors in reverse order: general
// matrix, scale, rotation, translation. With translation (1, 0, 0), scale 2, no rotation and no
// general matrix, the point (1, 0, 0) goes to 2 and then to 3 on x.
void Transformable::getCompositeTransform(Transform* t) const {
    if (t == nullptr) {
        throw base::NullPointerException("transform is null");
    }
    t->setIdentity();
    t->postTranslate(tx, ty, tz);
    t->rotateQuat(orientation.x, orientation.y, orientation.z, orientation.w);
    t->postScale(sx, sy, sz);
    if (transform) {
        t->postMultiply(*transform);
    }
}

void Transformable::getOrientation(Quat4f& q) const {
    q = orientation;
}

void Transformable::getOrientation(std::span<float> angleAxis) const {
    requireLength(angleAxis, 4);
    orientation.getAngleAxis(angleAxis);
}

void Transformable::getScale(std::span<float> xyz) const {
    requireLength(xyz, 3);
    xyz[0] = sx;
    xyz[1] = sy;
    xyz[2] = sz;
}

void Transformable::getTransform(Transform* t) const {
    if (t == nullptr) {
        throw base::NullPointerException("transform is null");
    }
    if (transform) {
        t->set(transform.get());
    } else {
        t->setIdentity();
    }
}

void Transformable::getTranslation(Vec4f& v) const {
    v.set(tx, ty, tz, 1);
}

void Transformable::getTranslation(std::span<float> xyz) const {
    requireLength(xyz, 3);
    xyz[0] = tx;
    xyz[1] = ty;
    xyz[2] = tz;
}

void Transformable::postRotate(float angle, float ax, float ay, float az) {
    orientation.mul(checkedRotation(angle, ax, ay, az));
}

// The new rotation must be the left factor, and mul puts its argument on the right, so the product
// is built in q and then stored.
void Transformable::preRotate(float angle, float ax, float ay, float az) {
    Quat4f q = checkedRotation(angle, ax, ay, az);
    q.mul(orientation);
    orientation = q;
}

void Transformable::scale(float fx, float fy, float fz) {
    sx *= fx;
    sy *= fy;
    sz *= fz;
}

void Transformable::setOrientation(float angle, float ax, float ay, float az) {
    orientation = checkedRotation(angle, ax, ay, az);
}

// Stored as given, without normalising; rotationMatrix divides by the length when the composite is
// built, so (0, 0, 2, 2) places the object just as (0, 0, 1, 1) does.
void Transformable::setOrientation(const Quat4f& q) {
    orientation = q;
}

void Transformable::setScale(float x, float y, float z) {
    sx = x;
    sy = y;
    sz = z;
}

// Copies the values, so later changes to *t do not reach this object. An existing general matrix
// is overwritten in place; otherwise one is allocated.
void Transformable::setTransform(const Transform* t) {
    if (t == nullptr) {
        transform.reset();
    } else if (transform) {
        transform->set(t);
    } else {
        transform = std::make_unique<Transform>(*t);
    }
}

void Transformable::setTranslation(float x, float y, float z) {
    tx = x;
    ty = y;
    tz = z;
}

void Transformable::setTranslation(const Vec4f& v) {
    setTranslation(v.x, v.y, v.z);
}

void Transformable::translate(float dx, float dy, float dz) {
    tx += dx;
    ty += dy;
    tz += dz;
}

Quat4f Transformable::checkedRotation(float angle, float ax, float ay, float az) {
    if (ax == 0 && ay == 0 && az == 0 && angle != 0) {
        throw base::IllegalArgumentException("rotation axis is zero");
    }
    Quat4f q;
    q.setAngleAxis(angle, ax, ay, az);
    return q;
}

}  // namespace m3g
