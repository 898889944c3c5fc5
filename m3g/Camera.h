#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "m3g/GLApi.h"
#include "m3g/Node.h"

namespace m3g {

class Transform;

// A viewpoint with a parallel, perspective or generic projection. The render
// walk of a world starts here and climbs to the world with the inverse of
// the camera's transform. Never hit by picking.
class Camera : public Node {
  public:
    static constexpr int32_t GENERIC = 48;
    static constexpr int32_t PARALLEL = 49;
    static constexpr int32_t PERSPECTIVE = 50;

    using Node::copy;

    // Parallel, height 2, aspect 1, near -1, far 1.
    Camera();

    std::shared_ptr<Object3D> createClone() const override;
    bool isCompatible(const AnimationTrack& track) const override;
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;
    // NEAR_DISTANCE, FAR_DISTANCE and FIELD_OF_VIEW rebuild the projection,
    // clamped but without the setters' checks; a generic camera refuses them.
    void updateProperty(int32_t property, std::span<const float> value) override;

    // Loads the projection matrix and returns to the model-view matrix.
    virtual void applyProjection(GLApi& gl) const;
    // Copies the projection matrix into t when given; returns the projection
    // type. Near equal to far is an ArithmeticException.
    virtual int32_t getProjection(Transform* t) const;
    // Height or field of view, aspect, near and far into params (when given
    // and the camera is not generic); returns the projection type. Fewer than
    // four entries is an IllegalArgumentException for every camera.
    virtual int32_t getProjection(std::optional<std::span<float>> params) const;
    // Near differs from far.
    virtual bool isValid() const;
    virtual void setGeneric(const Transform* t);
    virtual void setParallel(float height, float aspectRatio, float near, float far);
    virtual void setPerspective(float fovy, float aspectRatio, float near, float far);

  private:
    void setLens(int32_t type, float hf, float aspectRatio, float near, float far);
    void buildParallel();
    void buildPerspective();

    int32_t projType = PARALLEL;
    // Column-major.
    std::array<float, 16> projMatrix{};
    float heightFov = 2.0f;
    float aspect = 1.0f;
    float clipNear = -1.0f;
    float clipFar = 1.0f;
};

}  // namespace m3g
