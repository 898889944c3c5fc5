#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace m3g {

class Camera;
class Node;

// The state of one pick: where it started, its ray, the pick point and the
// camera, and the nearest distance seen so far. Hits are recorded by the
// renderables that test the ray.
class RayIntersection {
  public:
    RayIntersection() = default;
    virtual ~RayIntersection() = default;

    virtual Camera* getCamera() const;
    virtual float getPickX() const;
    virtual float getPickY() const;
    // Origin x, y, z and direction x, y, z; (0, 0, 0, 0, 0, 1) before a pick.
    virtual void getRay(std::span<float> out) const;
    virtual Node* getRoot() const;
    virtual void initPick(Node* root, std::span<const float> ray, float x, float y,
                          Camera* camera);
    // 0 < t < the nearest hit so far.
    virtual bool test(float t) const;

  private:
    float tMin = 3.402e38f;
    Node* root = nullptr;
    std::array<float, 6> ray{};
    bool hasRay = false;
    float x = 0;
    float y = 0;
    Camera* camera = nullptr;
};

}  // namespace m3g
