#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Mesh.h"
#include "m3g/Vec4f.h"

namespace m3g {

class Group;

// A mesh whose vertices follow weighted bone transforms of its skeleton, a
// group the mesh owns as its only child. The skinning is done in software
// into a buffer of its own.
class SkinnedMesh : public Mesh {
  public:
    // A bone's hold on a vertex range, with the mesh-to-bone transform at binding time.
    struct WeightedTransform {
        std::shared_ptr<Node> bone;
        Transform toBone;
        int32_t weight = 0;
        int32_t firstVertex = 0;
        // Inclusive.
        int32_t lastVertex = 0;
        Transform positionTransform;
        Transform normalTransform;
    };

    SkinnedMesh(const std::shared_ptr<VertexBuffer>& vb, const std::shared_ptr<IndexBuffer>& ib,
                const std::shared_ptr<Appearance>& a, const std::shared_ptr<Group>& skeleton);
    SkinnedMesh(const std::shared_ptr<VertexBuffer>& vb,
                std::optional<std::span<const std::shared_ptr<IndexBuffer>>> ibs,
                std::optional<std::span<const std::shared_ptr<Appearance>>> appearances,
                const std::shared_ptr<Group>& skeleton);
    // A skeleton that outlives the mesh is left without a parent.
    ~SkinnedMesh() override;

    int32_t applyAnimation(int32_t worldTime) override;
    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    void doRender(Graphics3D& g3d, int32_t submeshIndex) override;
    // Queues the mesh, then walks into the skeleton and up to the parent like a group.
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;

    virtual void addTransform(const std::shared_ptr<Node>& bone, int32_t weight,
                              int32_t firstVertex, int32_t numVertices);
    // The buffer that is drawn and picked.
    virtual std::shared_ptr<VertexBuffer> getSkinnedBuffer() const;
    virtual std::shared_ptr<Group> getSkeleton() const;
    // The transform the skinned buffer is drawn with.
    virtual const Transform& getSkinnedTransform() const;
    // Recomputes the skinning when dirty.
    virtual void morph();
    // Makes the drawn buffer match the base buffer's arrays.
    virtual void updateVB();

  protected:
    bool ownsSkeleton() const override;

  private:
    void initSkeleton(const std::shared_ptr<Group>& group);
    // The drawn normal of base vertex i as floats in -1..1.
    Vec4f baseNormal(const VertexArray& normals, int32_t i) const;

    std::shared_ptr<VertexBuffer> morphedVB;
    std::vector<float> fPositions;
    std::vector<float> fNormals;
    std::vector<std::shared_ptr<WeightedTransform>> transforms;
    std::shared_ptr<Group> skeleton;
    Transform tempTransform;
    bool dirtyState = true;
};

}  // namespace m3g
