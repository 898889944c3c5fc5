/*
 * Implements the scene graph's inner node, where each walk handles the group and then goes down
 * through its child table. Ownership runs downward through shared pointers, while each child holds
 * a plain back pointer to its parent, so code that changes the table must change both sides
 * together. Picking builds a six-float ray and recurses with accumulated transforms. The render
 * walk does the same but can also continue upward to the parent.
 */
#include "m3g/Group.h"

#include <algorithm>
#include <string>

#include "base/Errors.h"
#include "base/Text.h"
#include "m3g/Camera.h"
#include "m3g/Debug.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Util.h"
#include "m3g/World.h"

namespace m3g {

namespace {

bool tracing() {
    return Debug::isEnabled(u"Group");
}

void trace(const std::string& text) {
    Debug::println(u"Group", base::fromUtf8(text));
}

}  // namespace

Group::~Group() {
    for (const auto& child : nodes) {
        // A child whose back pointer names another parent is left as it is.
        if (child->getParent() == this) {
            child->setParent(nullptr);
        }
    }
}

int32_t Group::applyAnimation(int32_t worldTime) {
    int32_t validity = Node::applyAnimation(worldTime);
    for (const auto& child : nodes) {
        // The call comes before the comparison, so each child is animated even when the minimum is
        // already small. With 500 from the group and 300 and 200 from two children, the result is
        // 200.
        validity = std::min(validity, child->applyAnimation(worldTime));
    }
    return validity;
}

std::shared_ptr<Object3D> Group::createClone() const {
    auto clone = std::make_shared<Group>();
    finishClone(clone);
    clone->copy(*this);
    return clone;
}

void Group::copy(const Group& from) {
    for (const auto& child : nodes) {
        child->setParent(nullptr);
    }
    nodes.clear();
    // Taking the source's capacity before the walk leaves room for as many children as the source
    // holds, so the table need not double while it fills.
    maxNodes = from.maxNodes;
    nodes.reserve(static_cast<size_t>(maxNodes));
    for (const auto& child : from.nodes) {
        // The child's duplicate joins its parent group, which for this walk is us.
        Node* const saved = child->getParent();
        child->setParent(this);
        try {
            child->duplicate();
        } catch (...) {
            // The source child gets its own parent back on failure too, so an exception leaves the
            // source tree linked as before.
            child->setParent(saved);
            throw;
        }
        child->setParent(saved);
    }
}

int32_t Group::doGetReferences(References* refs) const {
    const int32_t count = Node::doGetReferences(refs);
    if (refs != nullptr) {
        // Inherited references come first and children follow from index count. The array must
        // already have room for both; a null refs only asks for the number.
        std::copy(nodes.begin(), nodes.end(), refs->begin() + count);
    }
    return count + static_cast<int32_t>(nodes.size());
}

void Group::doAlign(Node* reference) {
    Node::doAlign(reference);
    for (const auto& child : nodes) {
        child->doAlign(reference);
    }
}

bool Group::rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                         const Transform& t) {
    bool hit = false;
    Transform c;
    for (const auto& child : nodes) {
        // Skipping a child here skips its whole subtree, because its own rayIntersect is never
        // reached.
        if ((child->getScope() & scopeMask) == 0 || !child->isPickable(ri.getRoot())) {
            continue;
        }
        child->getCompositeTransform(&c);
        Transform toChild = t;
        // Gives t × c: a point in child coordinates goes through the child's composite transform
        // first, then through t.
        toChild.postMultiply(c);
        // The call stands left of the || so that it runs even after an earlier hit; swapped, later
        // and possibly nearer children would go untested.
        hit = child->rayIntersect(scopeMask, ray, ri, toChild) || hit;
    }
    return hit;
}

void Group::setupRender(RenderQueue& queue, Node* from, const Transform& t) {
    Transform c;
    for (const auto& child : nodes) {
        // The walk came from this child, so its subtree is left out and not queued twice.
        if (child.get() == from) {
            continue;
        }
        child->getCompositeTransform(&c);
        Transform toChild = t;
        toChild.postMultiply(c);
        // Passing this as the origin tells the child which neighbour the walk came from.
        child->setupRender(queue, this, toChild);
    }
    setupParentRender(queue, from, t);
}

void Group::addChild(const std::shared_ptr<Node>& child) {
    if (!child) {
        throw base::NullPointerException("child is null");
    }
    // The ancestor test keeps the graph a tree; a cycle would make the recursive walks endless and
    // let shared pointers keep each other alive.
    if (child.get() == this || dynamic_cast<const World*>(child.get()) != nullptr ||
        child->getParent() != nullptr || isChildOf(child.get())) {
        throw base::IllegalArgumentException("node cannot become a child of this group");
    }
    // With the starting capacity of 8, the ninth child raises it to 16.
    if (static_cast<int32_t>(nodes.size()) == maxNodes) {
        maxNodes *= 2;
        nodes.reserve(static_cast<size_t>(maxNodes));
        trace("Doubling the table");
    }
    nodes.push_back(child);
    child->setParent(this);
    // Scene loading adds every node: the line is made only when it is read.
    if (tracing()) {
        trace("Added node to index:" + std::to_string(nodes.size() - 1));
    }
}

std::shared_ptr<Node> Group::getChild(int32_t index) const {
    if (index < 0 || index >= getChildCount()) {
        throw base::IndexOutOfBoundsException("child index " + std::to_string(index));
    }
    return nodes[static_cast<size_t>(index)];
}

int32_t Group::getChildCount() const {
    return static_cast<int32_t>(nodes.size());
}

bool Group::pick(int32_t scopeMask, float ox, float oy, float oz, float dx, float dy, float dz,
                 RayIntersection* ri) {
    if (dx == 0 && dy == 0 && dz == 0) {
        throw base::IllegalArgumentException("pick direction is zero");
    }
    const float ray[6] = {ox, oy, oz, dx, dy, dz};
    return pickRay(scopeMask, ray, ri, 0, 0, nullptr);
}

bool Group::pick(int32_t scopeMask, float x, float y, Camera* camera, RayIntersection* ri) {
    if (camera == nullptr) {
        throw base::NullPointerException("camera is null");
    }
    // A shared root guarantees a path between camera and group, which getTransformTo below relies
    // on.
    if (camera->getRoot() != getRoot()) {
        throw base::IllegalStateException("camera is not in this group's tree");
    }
    Transform unproject;
    camera->getProjection(&unproject);
    unproject.invert();
    Transform toGroup;
    camera->getTransformTo(this, &toGroup);
    const auto point = [&](float z) {
        // Maps 0..1 to clip space's -1..1: the point (0.5, 0.5) becomes (0, 0), and (1, 0) becomes
        // (1, -1).
        Vec4f v(2 * x - 1, 2 * y - 1, z, 1);
        unproject.transform(v);
        // The perspective divide must precede the transform into group space.
        v.mul(1 / v.w);
        toGroup.transform(v);
        return v;
    };
    const Vec4f near = point(-1);
    const Vec4f far = point(1);
    // The direction is not normalised: it spans near to far plane, so origin plus one direction
    // lies on the far plane.
    const float ray[6] = {near.x, near.y, near.z, far.x - near.x, far.y - near.y, far.z - near.z};
    std::string text;
    for (size_t i = 0; i < 6; ++i) {
        text += (i > 0 ? ", ray[" : "ray[") + std::to_string(i) + "] " + Util::formatFloat(ray[i]);
    }
    trace(text);
    return pickRay(scopeMask, ray, ri, x, y, camera);
}

bool Group::pickRay(int32_t scopeMask, std::span<const float> ray, RayIntersection* ri, float x,
                    float y, Camera* camera) {
    RayIntersection scratch;
    // A null ri still needs somewhere to hold the ray during the walk, so a local one stands in
    // and its hit is dropped.
    RayIntersection& target = ri != nullptr ? *ri : scratch;
    target.initPick(this, ray, x, y, camera);
    return rayIntersect(scopeMask, ray, target, Transform());
}

void Group::removeChild(const std::shared_ptr<Node>& child) {
    if (!child) {
        return;
    }
    // Tested before the lookup, so a bone throws even when it is not a direct child of this group.
    if (child->isSkinnedMeshBone()) {
        throw base::IllegalArgumentException("a skeleton bone cannot be removed");
    }
    const auto pos = std::find(nodes.begin(), nodes.end(), child);
    if (pos == nodes.end()) {
        return;
    }
    const auto index = pos - nodes.begin();
    nodes.erase(pos);
    // The caller's shared pointer keeps the node alive after the table drops its own.
    child->setParent(nullptr);
    trace("Removed node at index:" + std::to_string(index));
}

}  // namespace m3g
