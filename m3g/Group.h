#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "m3g/Node.h"

namespace m3g {

class Camera;

// A node with an ordered table of children, which it owns. Picking and the
// render walk run through it.
class Group : public Node {
  public:
    using Node::copy;

    // The child table's first capacity; it doubles when full.
    static constexpr int32_t MAX_NODES = 8;

    Group() = default;
    // Children that outlive the group are left without a parent, not with a dangling one.
    ~Group() override;

    // Own tracks, then each child in index order; the smallest validity.
    int32_t applyAnimation(int32_t worldTime) override;
    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    // The group aligns, then each child with the same reference.
    void doAlign(Node* reference) override;
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;

    // Refuses a null child, the group itself, a World, a node that has a
    // parent and an ancestor of the group.
    virtual void addChild(const std::shared_ptr<Node>& child);
    // A table of from's capacity holding a duplicate of each of from's
    // children, in order.
    virtual void copy(const Group& from);
    virtual std::shared_ptr<Node> getChild(int32_t index) const;
    virtual int32_t getChildCount() const;
    // The ray from (ox, oy, oz) along (dx, dy, dz) in this group's
    // coordinates; ri (or a scratch one when null) keeps the nearest hit.
    virtual bool pick(int32_t scopeMask, float ox, float oy, float oz, float dx, float dy, float dz,
                      RayIntersection* ri);
    // The ray through the viewport point (x, y), 0..1 with y = 0 at the
    // bottom, of a camera in this group's tree.
    virtual bool pick(int32_t scopeMask, float x, float y, Camera* camera, RayIntersection* ri);
    // A null child is ignored, and so is a node that is not a child.
    virtual void removeChild(const std::shared_ptr<Node>& child);

  private:
    bool pickRay(int32_t scopeMask, std::span<const float> ray, RayIntersection* ri, float x,
                 float y, Camera* camera);

    std::vector<std::shared_ptr<Node>> nodes;
    int32_t maxNodes = MAX_NODES;
};

}  // namespace m3g
