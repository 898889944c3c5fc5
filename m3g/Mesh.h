#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Node.h"
#include "m3g/Transform.h"

namespace m3g {

class Appearance;
class IndexBuffer;
class VertexBuffer;

// One vertex buffer drawn as one or more submeshes, each an index buffer
// with an appearance. Submeshes without an appearance are neither drawn nor
// picked.
class Mesh : public Node {
  public:
    using Node::copy;
    using Node::rayIntersect;

    Mesh(const std::shared_ptr<VertexBuffer>& vb, const std::shared_ptr<IndexBuffer>& ib,
         const std::shared_ptr<Appearance>& a);
    // The arrays are copied; appearances absent: every submesh without one.
    Mesh(const std::shared_ptr<VertexBuffer>& vb,
         std::optional<std::span<const std::shared_ptr<IndexBuffer>>> ibs,
         std::optional<std::span<const std::shared_ptr<Appearance>>> appearances);

    int32_t applyAnimation(int32_t worldTime) override;
    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    void doRender(Graphics3D& g3d, int32_t submeshIndex) override;
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    // Refuses a submesh whose indices reach past the vertex buffer, before
    // anything is queued.
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;

    virtual std::shared_ptr<Appearance> getAppearance(int32_t index) const;
    virtual const std::vector<std::shared_ptr<Appearance>>& getAppearances() const;
    virtual std::shared_ptr<IndexBuffer> getIndexBuffer(int32_t index) const;
    virtual const std::vector<std::shared_ptr<IndexBuffer>>& getIndexBuffers() const;
    virtual int32_t getSubmeshCount() const;
    virtual const Transform& getTransformToCamera() const;
    virtual std::shared_ptr<VertexBuffer> getVertexBuffer() const;
    // Tests the submeshes with appearances as drawn from buffer.
    virtual bool rayIntersect(VertexBuffer* buffer, int32_t scopeMask, std::span<const float> ray,
                              RayIntersection& ri, const Transform& t);
    virtual void setAppearance(int32_t index, const std::shared_ptr<Appearance>& appearance);

  protected:
    // Draws the submesh from buffer with modelToCamera, when it has an appearance.
    void drawSubmesh(Graphics3D& g3d, int32_t submeshIndex, VertexBuffer& buffer,
                     const Transform& modelToCamera);

  private:
    void checkIndex(int32_t index) const;
    // The hit's normal and texture coordinates handed to ri.
    bool recordHit(VertexBuffer& buffer, int32_t submesh, std::span<const int32_t, 3> tri,
                   const Vec4f& tuv, RayIntersection& ri);

    std::vector<std::shared_ptr<Appearance>> appearances;
    std::vector<std::shared_ptr<IndexBuffer>> indexBuffers;
    std::shared_ptr<VertexBuffer> vertexBuffer;
    Transform transformToCamera;
};

}  // namespace m3g
