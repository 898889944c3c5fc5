/*
 * Keeps a node's switches, alpha factor and alignment settings, and derives from the parent links
 * what depends on its place in the tree: root, depth, visibility, total alpha and the transform to
 * another node. The upward walks run until a null parent or a given stop node, so callers of
 * setParent must keep the chain free of cycles. Alignment has two stages: doSetAlignment stores
 * checked targets and references, and a later align goes through doAlign to computeAlignment,
 * which turns the node with the help of getTransformTo.
 */
#include "m3g/Node.h"

#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Debug.h"
#include "m3g/Defs.h"
#include "m3g/Group.h"
#include "m3g/Quat4f.h"
#include "m3g/RenderQueue.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

// Relies on the five target constants being consecutive, NONE (144) to Z_AXIS (148).
bool isTarget(int32_t target) {
    return target >= Node::NONE && target <= Node::Z_AXIS;
}

// NONE would fall into the default case and give the origin, so computeAlignment tests for NONE
// before it calls this.
Vec4f targetVector(int32_t target) {
    switch (target) {
        case Node::X_AXIS:
            return Defs::X_AXIS;
        case Node::Y_AXIS:
            return Defs::Y_AXIS;
        case Node::Z_AXIS:
            return Defs::Z_AXIS;
        default:
            return Defs::ORIGIN;
    }
}

float firstValue(std::span<const float> value) {
    if (value.empty()) {
        throw base::ArrayIndexOutOfBoundsException("0");
    }
    return value[0];
}

}  // namespace

bool Node::isCompatible(const AnimationTrack& track) const {
    const int32_t p = track.getTargetProperty();
    return p == AnimationTrack::ALPHA || p == AnimationTrack::PICKABILITY ||
           p == AnimationTrack::VISIBILITY || Transformable::isCompatible(track);
}

void Node::updateProperty(int32_t property, std::span<const float> value) {
    switch (property) {
        case AnimationTrack::ALPHA:
            // Animated alpha is clamped, whereas setAlphaFactor throws on a value outside 0 to 1.
            alphaFactor = Util::clamp(firstValue(value));
            break;
        case AnimationTrack::PICKABILITY:
            // Switches animate as numbers with the threshold included: 0.5 turns picking on, 0.49
            // turns it off.
            pickable = firstValue(value) >= 0.5f;
            break;
        case AnimationTrack::VISIBILITY:
            enabled = firstValue(value) >= 0.5f;
            break;
        default:
            Transformable::updateProperty(property, value);
    }
}

void Node::setTransform(const Transform* t) {
    if (t != nullptr && !t->isWUnity()) {
        throw base::IllegalArgumentException("a node transform needs the bottom row 0 0 0 1");
    }
    Transformable::setTransform(t);
}

// A null reference passes the tree check, and doAlign then puts this node in its place.
void Node::align(const std::shared_ptr<Node>& reference) {
    if (reference && reference->getRoot() != getRoot()) {
        throw base::IllegalArgumentException("alignment reference is in another tree");
    }
    doAlign(reference.get());
}

// The lock is released on return, so the raw pointer is only good while something else owns the
// node. An expired reference would give null here, which is why computeAlignment runs
// checkReference first.
Node* Node::referenceOr(const std::weak_ptr<Node>& stored, bool set, Node* ref) const {
    return set ? stored.lock().get() : ref;
}

void Node::checkReference(const std::weak_ptr<Node>& stored, bool set) {
    if (!set) {
        return;
    }
    // A reference below this node is refused too: it would move along with the very rotation being
    // computed.
    const std::shared_ptr<Node> r = stored.lock();
    // A reference that no longer exists is in no tree of ours.
    if (!r || r->isChildOf(this) || r->getRoot() != getRoot()) {
        throw base::IllegalStateException("alignment reference is below this node or elsewhere");
    }
}

void Node::alignmentTransform(Node* reference, Transform& t) {
    if (parent != nullptr) {
        // The result of getTransformTo is not tested, so reference must be in this node's tree.
        // For stored references checkReference ensures that, and for the argument of align the
        // root comparison does.
        reference->getTransformTo(parent, &t);
    } else {
        // A root has no parent: its parent space is where its own transform leads.
        reference->getTransformTo(this, &t);
        Transform c;
        getCompositeTransform(&c);
        t.mulLeft(c);
    }
    Vec4f p;
    getTranslation(p);
    // With the node's position taken off, a transformed origin becomes the offset from this node
    // to the reference. If the node sits at (1, 0, 0) and the reference at (4, 0, 0) in parent
    // space, the result is (3, 0, 0).
    t.preTranslate(-p.x, -p.y, -p.z);
}

void Node::computeAlignment(Node* ref) {
    // Both references are checked before anything is changed, so a throw leaves the orientation as
    // it was. They are checked even when the matching target is NONE.
    checkReference(zReference, zReferenceSet);
    checkReference(yReference, yReferenceSet);
    Transform t;
    Quat4f q(0, 0, 0, 1);
    if (zTarget != NONE) {
        alignmentTransform(referenceOr(zReference, zReferenceSet, ref), t);
        Vec4f v = targetVector(zTarget);
        t.transform(v);
        // The vector is used as a direction from here on, so the w of a transformed point is
        // dropped.
        v.w = 0;
        q.setRotation(Defs::Z_AXIS, v, nullptr);
    }
    if (yTarget != NONE) {
        alignmentTransform(referenceOr(yReference, yReferenceSet, ref), t);
        if (zTarget != NONE) {
            // Negating w alone gives the inverse rotation, since q and -q mean the same turn: for
            // a quarter turn about X, (0.707, 0, 0, 0.707) becomes (0.707, 0, 0, -0.707), a
            // quarter turn back. The Y target is thereby seen in the frame that q has already
            // turned.
            t.preRotateQuat(q.x, q.y, q.z, -q.w);
        }
        Vec4f v = targetVector(yTarget);
        t.transform(v);
        v.w = 0;
        Quat4f r;
        if (zTarget != NONE) {
            // Z is handed over as the axis to turn about, because a turn about Z keeps the Z
            // alignment found above. Multiplying r on the right of q applies it first, inside the
            // turned frame.
            r.setRotation(Defs::Y_AXIS, v, &Defs::Z_AXIS);
            q.mul(r);
        } else {
            q.setRotation(Defs::Y_AXIS, v, nullptr);
        }
    }
    // With both targets NONE the present orientation stays, rather than being reset to the
    // identity in q.
    if (zTarget != NONE || yTarget != NONE) {
        setOrientation(q);
    }
}

void Node::copy(const Node& from) {
    // Goes straight to the Object3D part, which is what leaves the transform out. The parent link
    // is not taken over either, and the alignment references still point at the nodes the source
    // uses.
    Object3D::copy(from);
    zReference = from.zReference;
    yReference = from.yReference;
    zReferenceSet = from.zReferenceSet;
    yReferenceSet = from.yReferenceSet;
    zTarget = from.zTarget;
    yTarget = from.yTarget;
    alphaFactor = from.alphaFactor;
    totalAlphaFactor = from.totalAlphaFactor;
    scope = from.scope;
    enabled = from.enabled;
    pickable = from.pickable;
}

std::shared_ptr<Object3D> Node::finishClone(const std::shared_ptr<Node>& clone) const {
    clone->copy(*this);
    // The cast gives null for a missing parent as well as for one that is not a Group, and the
    // clone is then returned unattached.
    if (auto* group = dynamic_cast<Group*>(parent)) {
        group->addChild(clone);
    }
    return clone;
}

void Node::setupParentRender(RenderQueue& queue, Node* from, const Transform& t) {
    if (queue.getRoot() == this || parent == nullptr || parent == from) {
        return;
    }
    Transform c;
    getCompositeTransform(&c);
    c.invert();
    Transform toParent = t;
    // t maps this node to the camera and the inverse of c maps the parent to this node, so their
    // product maps the parent to the camera. With t a shift of 7 along x and this node placed at x
    // = 5, the parent gets a shift of 2.
    toParent.postMultiply(c);
    // Passing this node as the origin of the walk lets the parent tell where it came from; the
    // parent == from test above is the counterpart that stops a downward walk from turning back.
    parent->setupRender(queue, this, toParent);
}

void Node::doAlign(Node* reference) {
    computeAlignment(reference != nullptr ? reference : this);
}

void Node::doRender(Graphics3D&, int32_t) {
    throw base::RuntimeException("Non-renderable\tNode!");
}

void Node::doSetAlignment(const std::shared_ptr<Node>& zRef, int32_t zT,
                          const std::shared_ptr<Node>& yRef, int32_t yT) {
    if (!isTarget(zT) || !isTarget(yT)) {
        throw base::IllegalArgumentException("alignment targets " + std::to_string(zT) + ", " +
                                             std::to_string(yT));
    }
    if (zRef.get() == this || yRef.get() == this) {
        throw base::IllegalArgumentException("a node cannot align to itself");
    }
    // Two null references count as equal, so Z_AXIS for both axes without references is refused as
    // well. NONE for both is allowed and switches alignment off.
    if (zRef == yRef && zT == yT && zT != NONE) {
        throw base::IllegalArgumentException("both axes aligned to the same target");
    }
    zReference = zRef;
    yReference = yRef;
    // The flags remember that a reference was given. A weak pointer alone cannot tell a reference
    // that has died from one never set, and the two are treated differently in computeAlignment.
    zReferenceSet = zRef != nullptr;
    yReferenceSet = yRef != nullptr;
    zTarget = zT;
    yTarget = yT;
}

void Node::enableBoneFlag(bool flag) {
    boneFlag = flag;
}

float Node::getAlphaFactor() const {
    return alphaFactor;
}

int32_t Node::getDepth() const {
    int32_t depth = 0;
    for (const Node* n = parent; n != nullptr; n = n->parent) {
        ++depth;
    }
    return depth;
}

Node* Node::getParent() const {
    return parent;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent != nullptr) {
        n = n->parent;
    }
    return n;
}

int32_t Node::getScope() const {
    return scope;
}

float Node::getTotalAlphaFactor() const {
    return totalAlphaFactor;
}

// Climbs from both nodes to their nearest common ancestor, collecting a (this node to ancestor)
// and b (target to ancestor), and returns inverse(b) * a. For siblings at x = 5 and x = 2, a point
// at 0 goes to 5 in the parent and to 3 in the target.
bool Node::getTransformTo(const Node* target, Transform* out) const {
    if (target == nullptr || out == nullptr) {
        throw base::NullPointerException("target or transform is null");
    }
    Debug::println(u"Node", u"Enter getTransformTo");
    const auto rootOf = [](const Node* n) {
        while (n->parent != nullptr) {
            n = n->parent;
        }
        return n;
    };
    if (rootOf(this) != rootOf(target)) {
        return false;
    }
    Transform a;
    Transform b;
    Transform c;
    const auto climb = [&c](const Node*& n, Transform& acc) {
        n->getCompositeTransform(&c);
        // Each step multiplies on the left because the parent's transform applies after those
        // already collected.
        acc.mulLeft(c);
        n = n->parent;
    };
    const Node* p = this;
    const Node* q = target;
    int32_t dp = getDepth();
    int32_t dq = target->getDepth();
    // The deeper node climbs first until both depths match; at most one of these two loops runs.
    // After that the lockstep climb must meet, since the roots are known to be the same. The
    // ancestor's own transform is never included.
    for (; dp > dq; --dp) {
        climb(p, a);
    }
    for (; dq > dp; --dq) {
        climb(q, b);
    }
    while (p != q) {
        climb(p, a);
        climb(q, b);
    }
    b.invert();
    b.postMultiply(a);
    out->set(&b);
    Debug::println(u"Node", u"Exit getTransformTo, true");
    return true;
}

bool Node::isChildOf(const Node* n) const {
    for (const Node* a = parent; a != nullptr; a = a->parent) {
        if (a == n) {
            return true;
        }
    }
    return false;
}

bool Node::isPickable(const Node* root) const {
    return switchedOnUpTo(root, &Node::pickable);
}

bool Node::isPickingEnabled() const {
    return pickable;
}

bool Node::isRenderingEnabled() const {
    return enabled;
}

bool Node::isSkinnedMeshBone() const {
    return boneFlag;
}

bool Node::isVisible(const Node* root) const {
    return switchedOnUpTo(root, &Node::enabled);
}

// The root is tested before the walk stops, so its own switch counts. A root that is null or not
// an ancestor lets the walk run to the top of the tree.
bool Node::switchedOnUpTo(const Node* root, bool Node::*flag) const {
    for (const Node* n = this; n != nullptr; n = n->parent) {
        if (!(n->*flag)) {
            return false;
        }
        if (n == root) {
            break;
        }
    }
    return true;
}

void Node::setAlignment(const std::shared_ptr<Node>& zRef, int32_t zT,
                        const std::shared_ptr<Node>& yRef, int32_t yT) {
    doSetAlignment(zRef, zT, yRef, yT);
}

void Node::setAlphaFactor(float alpha) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(alpha >= 0 && alpha <= 1)) {
        throw base::IllegalArgumentException("alpha factor " + std::to_string(alpha));
    }
    alphaFactor = alpha;
}

void Node::setParent(Node* p) {
    parent = p;
}

void Node::setPickingEnable(bool enable) {
    pickable = enable;
}

void Node::setRenderingEnable(bool enable) {
    enabled = enable;
}

void Node::setScope(int32_t s) {
    scope = s;
}

void Node::setSkinnedMeshBone() {
    boneFlag = true;
    // The node that owns the skeleton ends the walk and is not marked itself. Without such an
    // ancestor the marks reach the root of the tree.
    for (Node* n = parent; n != nullptr && !n->ownsSkeleton(); n = n->parent) {
        n->boneFlag = true;
    }
}

// Multiplies the factors from this node up to and including root: 0.5 under 0.8 under 0.5 gives
// 0.2. The product is stored, so later changes to a factor show in getTotalAlphaFactor only after
// another call.
void Node::setupTotalAlphaFactor(const Node* root) {
    float total = 1;
    for (const Node* n = this; n != nullptr; n = n->parent) {
        total *= n->alphaFactor;
        if (n == root) {
            break;
        }
    }
    totalAlphaFactor = total;
}

bool Node::ownsSkeleton() const {
    return false;
}

}  // namespace m3g
