#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Mesh.h"

namespace m3g {

class VertexArray;

// A mesh drawn from a weighted blend of its base buffer and morph targets:
// base + sum of weights[i] * (target_i - base). The blend goes into copies of
// the base's arrays, so the base itself never changes.
class MorphingMesh : public Mesh {
  public:
    using Targets = std::optional<std::span<const std::shared_ptr<VertexBuffer>>>;

    MorphingMesh(const std::shared_ptr<VertexBuffer>& base, Targets targets,
                 const std::shared_ptr<IndexBuffer>& ib, const std::shared_ptr<Appearance>& a);
    MorphingMesh(const std::shared_ptr<VertexBuffer>& base, Targets targets,
                 std::optional<std::span<const std::shared_ptr<IndexBuffer>>> ibs,
                 std::optional<std::span<const std::shared_ptr<Appearance>>> appearances);

    int32_t applyAnimation(int32_t worldTime) override;
    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    bool isCompatible(const AnimationTrack& track) const override;
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    void doRender(Graphics3D& g3d, int32_t submeshIndex) override;
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;
    // MORPH_WEIGHTS: missing components set their weights to 0.
    void updateProperty(int32_t property, std::span<const float> value) override;

    virtual std::shared_ptr<VertexBuffer> getMorphTarget(int32_t index) const;
    virtual int32_t getMorphTargetCount() const;
    // The buffer that is drawn and picked.
    virtual std::shared_ptr<VertexBuffer> getMorphedBuffer() const;
    virtual void getWeights(std::span<float> out) const;
    // Recomputes the blend when dirty; refuses targets that do not match the base.
    virtual void morph();
    virtual void setWeights(std::span<const float> w);

  private:
    void initTargets(Targets targets);
    // Blends one attribute; getter picks it out of a buffer.
    template <class Getter>
    void morphArray(VertexArray* morphedArray, Getter getter, bool colors);
    template <class Getter>
    void checkArray(Getter getter) const;

    int32_t numTargets = 0;
    std::vector<std::shared_ptr<VertexBuffer>> targets;
    std::vector<float> weights;
    float sumWeights = 1;
    std::vector<std::shared_ptr<VertexArray>> targetVertices;
    std::vector<float> targetBase;
    std::shared_ptr<VertexArray> morphedVertices;
    std::shared_ptr<VertexArray> morphedNormals;
    std::shared_ptr<VertexArray> morphedColors;
    std::array<std::shared_ptr<VertexArray>, 2> morphedTexCoords;
    std::shared_ptr<VertexBuffer> morphed;
    bool dirtyState = true;
};

}  // namespace m3g
