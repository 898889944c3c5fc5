#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

    // Records a hit when test(t) passes: texture coordinates as far as s
    // reaches (all 0 when either array is empty), the normal normalised, or
    // (0, 0, 1) when absent or shorter than 1e-5.
    virtual bool fill(float t, std::span<const float> s, std::span<const float> tc, int32_t submesh,
                      Node* node, float dist, std::optional<std::span<const float>> n);
    virtual Camera* getCamera() const;
    virtual float getDistance() const;
    virtual Node* getIntersected() const;
    virtual float getNormalX() const;
    virtual float getNormalY() const;
    virtual float getNormalZ() const;
    virtual float getPickX() const;
    virtual float getPickY() const;
    // Origin x, y, z and direction x, y, z; (0, 0, 0, 0, 0, 1) before a pick.
    virtual void getRay(std::span<float> out) const;
    virtual Node* getRoot() const;
    virtual int32_t getSubmeshIndex() const;
    // A unit outside 0..1 is an IndexOutOfBoundsException.
    virtual float getTextureS(int32_t unit) const;
    virtual float getTextureT(int32_t unit) const;
    virtual void initPick(Node* root, std::span<const float> ray, float x, float y, Camera* camera);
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
    Node* intersected = nullptr;
    float distance = 0;
    int32_t submeshIndex = 0;
    std::array<float, 2> textureS{};
    std::array<float, 2> textureT{};
    std::array<float, 3> normal{0, 0, 1};
};

}  // namespace m3g
