#include "m3g/RayIntersection.h"

#include <algorithm>

#include "base/Errors.h"

namespace m3g {

Camera* RayIntersection::getCamera() const {
    return camera;
}

float RayIntersection::getPickX() const {
    return x;
}

float RayIntersection::getPickY() const {
    return y;
}

void RayIntersection::getRay(std::span<float> out) const {
    if (out.size() < 6) {
        throw base::IllegalArgumentException("a ray needs six entries");
    }
    if (hasRay) {
        std::copy(ray.begin(), ray.end(), out.begin());
    } else {
        std::fill(out.begin(), out.begin() + 6, 0.0f);
        out[5] = 1;
    }
}

Node* RayIntersection::getRoot() const {
    return root;
}

void RayIntersection::initPick(Node* r, std::span<const float> values, float px, float py,
                               Camera* c) {
    if (values.size() < 6) {
        throw base::IllegalArgumentException("a ray needs six entries");
    }
    root = r;
    std::copy(values.begin(), values.begin() + 6, ray.begin());
    hasRay = true;
    x = px;
    y = py;
    camera = c;
    tMin = 3.402e38f;
}

bool RayIntersection::test(float t) const {
    return t > 0 && t < tMin;
}

}  // namespace m3g
