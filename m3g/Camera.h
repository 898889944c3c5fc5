#pragma once

#include <cstdint>

#include "m3g/Node.h"

namespace m3g {

class Transform;

// What the scene graph needs of a camera: its projection. The camera node
// itself (parallel, perspective and generic projections) derives from this.
class Camera : public Node {
  public:
    // Copies the projection matrix into t when given; returns the projection type.
    virtual int32_t getProjection(Transform* t) const = 0;

  protected:
    Camera() = default;
};

}  // namespace m3g
