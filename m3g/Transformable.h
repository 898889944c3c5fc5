#pragma once

#include <memory>
#include <span>

#include "m3g/Object3D.h"
#include "m3g/Quat4f.h"
#include "m3g/Transform.h"
#include "m3g/Vec4f.h"

namespace m3g {

// An object placed by translation T, orientation R, scale S and a general
// matrix M, composed as T * R * S * M.
class Transformable : public Object3D {
  public:
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(int32_t property, std::span<const float> value) override;

    // t = T * R * S * M; a null t is a NullPointerException.
    virtual void getCompositeTransform(Transform* t) const;
    // Internal copy-out.
    virtual void getOrientation(Quat4f& q) const;
    // Angle in degrees and axis, at least four entries.
    virtual void getOrientation(std::span<float> angleAxis) const;
    virtual void getScale(std::span<float> xyz) const;
    // t = the general matrix (identity when none); a null t is a NullPointerException.
    virtual void getTransform(Transform* t) const;
    // Internal: (tx, ty, tz, 1).
    virtual void getTranslation(Vec4f& v) const;
    virtual void getTranslation(std::span<float> xyz) const;
    // orientation = orientation * rotation
    virtual void postRotate(float angle, float ax, float ay, float az);
    // orientation = rotation * orientation
    virtual void preRotate(float angle, float ax, float ay, float az);
    virtual void scale(float fx, float fy, float fz);
    virtual void setOrientation(float angle, float ax, float ay, float az);
    // Internal copy-in.
    virtual void setOrientation(const Quat4f& q);
    virtual void setScale(float x, float y, float z);
    // A null t clears the general matrix.
    virtual void setTransform(const Transform* t);
    virtual void setTranslation(float x, float y, float z);
    // Internal: x, y and z only.
    virtual void setTranslation(const Vec4f& v);
    virtual void translate(float dx, float dy, float dz);

  protected:
    Transformable() = default;

  private:
    // The rotation by angle degrees about the axis; a zero axis needs a zero angle.
    static Quat4f checkedRotation(float angle, float ax, float ay, float az);

    std::unique_ptr<Transform> transform;
    Quat4f orientation{0, 0, 0, 1};
    float sx = 1;
    float sy = 1;
    float sz = 1;
    float tx = 0;
    float ty = 0;
    float tz = 0;
};

}  // namespace m3g
