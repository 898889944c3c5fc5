/*
 * Keeps the nearest hit of one pick. initPick stores the ray and resets tMin; after that each
 * candidate goes through fill, which accepts it only if test finds it in front of the origin and
 * nearer than tMin, so candidates may arrive in any order. The node and camera pointers are plain
 * and not owned.
 */
#include "m3g/RayIntersection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Errors.h"

namespace m3g {

bool RayIntersection::fill(float t, std::span<const float> s, std::span<const float> tc,
                           int32_t submesh, Node* node, float dist,
                           std::optional<std::span<const float>> n) {
    // A rejected candidate returns before anything is written, so the nearer hit stays intact.
    if (!test(t)) {
        return false;
    }
    if (s.empty() || tc.empty()) {
        textureS.fill(0);
        textureT.fill(0);
    } else {
        // The shortest of the three sizes bounds the copy, so a third coordinate pair has nowhere
        // to go and is dropped.
        for (size_t i = 0; i < std::min({s.size(), tc.size(), textureS.size()}); ++i) {
            textureS[i] = s[i];
            textureT[i] = tc[i];
        }
    }
    // The reported distance is stored apart from t, which alone ranks the hits.
    distance = dist;
    intersected = node;
    submeshIndex = submesh;
    // The fallback is set first and replaced only when the length is fit to divide by: (0, 3, 4)
    // has length 5 and becomes (0, 0.6, 0.8).
    normal = {0, 0, 1};
    if (n && n->size() >= 3) {
        const float length = std::sqrt((*n)[0] * (*n)[0] + (*n)[1] * (*n)[1] + (*n)[2] * (*n)[2]);
        if (length > 1e-5f) {
            normal = {(*n)[0] / length, (*n)[1] / length, (*n)[2] / length};
        }
    }
    // After a hit at 2.5, a candidate at 3 is refused and one at 2 replaces it.
    tMin = t;
    return true;
}

float RayIntersection::getDistance() const {
    return distance;
}

Node* RayIntersection::getIntersected() const {
    return intersected;
}

float RayIntersection::getNormalX() const {
    return normal[0];
}

float RayIntersection::getNormalY() const {
    return normal[1];
}

float RayIntersection::getNormalZ() const {
    return normal[2];
}

int32_t RayIntersection::getSubmeshIndex() const {
    return submeshIndex;
}

float RayIntersection::getTextureS(int32_t unit) const {
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (unit < 0 || unit >= static_cast<int32_t>(textureS.size())) {
        throw base::IndexOutOfBoundsException("texture unit " + std::to_string(unit));
    }
    return textureS[static_cast<size_t>(unit)];
}

float RayIntersection::getTextureT(int32_t unit) const {
    if (unit < 0 || unit >= static_cast<int32_t>(textureT.size())) {
        throw base::IndexOutOfBoundsException("texture unit " + std::to_string(unit));
    }
    return textureT[static_cast<size_t>(unit)];
}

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
    // Checked before any member changes, so a short array leaves the previous pick as it was.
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
    // Of two hits at the same t the first one stays. A NaN fails both comparisons and is refused.
    return t > 0 && t < tMin;
}

}  // namespace m3g
