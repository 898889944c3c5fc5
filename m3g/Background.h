#pragma once

#include "m3g/Object3D.h"

namespace m3g {

// What a world needs of its background: an animatable, referenced object.
// The background itself (clear colour, image, crop) derives from this.
class Background : public Object3D {
  protected:
    Background() = default;
};

}  // namespace m3g
