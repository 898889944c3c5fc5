#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "m3g/Transformable.h"

namespace m3g {

class Graphics3D;
class RayIntersection;
class RenderQueue;

// A Transformable in a scene tree: alpha factor, scope, rendering and
// picking switches, alignment and transforms between nodes. The parent is a
// non-owning back link; a Group owns its children.
class Node : public Transformable {
  public:
    static constexpr int32_t NONE = 144;
    static constexpr int32_t ORIGIN = 145;
    static constexpr int32_t X_AXIS = 146;
    static constexpr int32_t Y_AXIS = 147;
    static constexpr int32_t Z_AXIS = 148;

    using Transformable::copy;

    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(int32_t property, std::span<const float> value) override;
    // Refuses a matrix whose bottom row is not 0 0 0 1.
    void setTransform(const Transform* t) override;

    // A reference from another tree is an IllegalArgumentException.
    virtual void align(const std::shared_ptr<Node>& reference);
    // Turns the node toward its targets; ref stands in for absent references.
    virtual void computeAlignment(Node* ref);
    // The Node part of from, without the bone flag and the transform.
    virtual void copy(const Node& from);
    virtual void doAlign(Node* reference);
    // Draws one submesh of a queued renderable; other nodes refuse.
    virtual void doRender(Graphics3D& g3d, int32_t submeshIndex);
    virtual void doSetAlignment(const std::shared_ptr<Node>& zRef, int32_t zTarget,
                                const std::shared_ptr<Node>& yRef, int32_t yTarget);
    virtual void enableBoneFlag(bool flag);
    virtual float getAlphaFactor() const;
    // Number of ancestors.
    virtual int32_t getDepth() const;
    virtual Node* getParent() const;
    virtual Node* getRoot();
    virtual int32_t getScope() const;
    virtual float getTotalAlphaFactor() const;
    // out maps this node's coordinates to target's; false (out unchanged)
    // when the two are in different trees.
    virtual bool getTransformTo(const Node* target, Transform* out) const;
    // n is a proper ancestor.
    virtual bool isChildOf(const Node* n) const;
    // Picking is on for this node and each ancestor up to root (or the top).
    virtual bool isPickable(const Node* root) const;
    virtual bool isPickingEnabled() const;
    virtual bool isRenderingEnabled() const;
    virtual bool isSkinnedMeshBone() const;
    // Rendering is on for this node and each ancestor up to root (or the top).
    virtual bool isVisible(const Node* root) const;
    // Tests the ray (origin, direction) in the coordinates t maps from; hits go to ri.
    virtual bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                              const Transform& t) = 0;
    virtual void setAlignment(const std::shared_ptr<Node>& zRef, int32_t zTarget,
                              const std::shared_ptr<Node>& yRef, int32_t yTarget);
    virtual void setAlphaFactor(float alpha);
    // Internal: kept by Group and by the skinned mesh that owns a skeleton.
    virtual void setParent(Node* parent);
    virtual void setPickingEnable(bool enable);
    virtual void setRenderingEnable(bool enable);
    virtual void setScope(int32_t scope);
    // Marks this node and its ancestors below the owning skinned mesh as bones.
    virtual void setSkinnedMeshBone();
    // Hands renderables to queue with their model-to-camera transform t,
    // walking on from the node the walk came from.
    virtual void setupRender(RenderQueue& queue, Node* from, const Transform& t) = 0;
    virtual void setupTotalAlphaFactor(const Node* root);

  protected:
    Node() = default;
    // True for a skinned mesh, where the bone marks of its skeleton stop.
    virtual bool ownsSkeleton() const;
    // Copies the Node part into clone and, as duplication does, adds it to
    // this node's parent group.
    std::shared_ptr<Object3D> finishClone(const std::shared_ptr<Node>& clone) const;
    // Carries the render walk up to the parent unless this node is the
    // queue's root or the walk came from there.
    void setupParentRender(RenderQueue& queue, Node* from, const Transform& t);

  private:
    // The alignment reference to use: the stored one, or ref when none is set.
    Node* referenceOr(const std::weak_ptr<Node>& stored, bool set, Node* ref) const;
    // The switch is on for this node and each ancestor up to root (or the top).
    bool switchedOnUpTo(const Node* root, bool Node::*flag) const;
    void checkReference(const std::weak_ptr<Node>& stored, bool set);
    // Maps points of reference's coordinates into this node's parent space,
    // with this node's translation taken off.
    void alignmentTransform(Node* reference, Transform& t);

    Node* parent = nullptr;
    // Weak, so that a reference to an ancestor does not keep a cycle alive.
    std::weak_ptr<Node> zReference;
    std::weak_ptr<Node> yReference;
    bool zReferenceSet = false;
    bool yReferenceSet = false;
    int32_t zTarget = NONE;
    int32_t yTarget = NONE;
    float alphaFactor = 1;
    float totalAlphaFactor = 1;
    int32_t scope = -1;
    bool enabled = true;
    bool pickable = true;
    bool boneFlag = false;
};

}  // namespace m3g
