/*
 * Skins a mesh in software: each vertex is moved by a weighted mix of bone transforms and written
 * to a separate 16-bit buffer, which is what gets drawn and picked. addTransform records the
 * bindings, and setupRender marks the result stale on each render walk. The first doRender or
 * rayIntersect after that calls morph, which syncs the buffer through updateVB, recomputes it and
 * clears the flag. The skeleton's parent link is a plain pointer back to this mesh, so
 * construction, cloning and destruction all have to manage it.
 */
#include "m3g/SkinnedMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Errors.h"
#include "m3g/Group.h"
#include "m3g/RayIntersection.h"
#include "m3g/Util.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"

namespace m3g {

namespace {

// The largest drawn coordinate a chosen position scale encodes, short of 16 bits' limit.
constexpr float MAX_COORDINATE = 32765;

int16_t toShort(float v) {
    // Clamping comes before the narrowing cast, which would otherwise wrap: 40000 would turn into
    // -25536 instead of 32767.
    return static_cast<int16_t>(Util::clamp(Util::toInt(v), -32768, 32767));
}

}  // namespace

SkinnedMesh::SkinnedMesh(const std::shared_ptr<VertexBuffer>& vb,
                         const std::shared_ptr<IndexBuffer>& ib,
                         const std::shared_ptr<Appearance>& a, const std::shared_ptr<Group>& group)
    : Mesh(vb, ib, a) {
    initSkeleton(group);
}

SkinnedMesh::SkinnedMesh(const std::shared_ptr<VertexBuffer>& vb,
                         std::optional<std::span<const std::shared_ptr<IndexBuffer>>> ibs,
                         std::optional<std::span<const std::shared_ptr<Appearance>>> as,
                         const std::shared_ptr<Group>& group)
    : Mesh(vb, ibs, as) {
    initSkeleton(group);
}

SkinnedMesh::~SkinnedMesh() {
    // The skeleton is shared and may live on, so its pointer to this mesh must not remain. A
    // parent other than this mesh is left alone.
    if (skeleton && skeleton->getParent() == this) {
        skeleton->setParent(nullptr);
    }
}

void SkinnedMesh::initSkeleton(const std::shared_ptr<Group>& group) {
    if (!group) {
        throw base::NullPointerException("skeleton is null");
    }
    if (group->getParent() != nullptr || dynamic_cast<const World*>(group.get()) != nullptr) {
        throw base::IllegalArgumentException("skeleton cannot belong to this mesh");
    }
    transforms.reserve(10);
    // The parent link is set last: if updateVB throws, the constructor fails without running the
    // destructor, and the group would otherwise keep a pointer to a mesh that never came to be.
    updateVB();
    skeleton = group;
    skeleton->setParent(this);
}

int32_t SkinnedMesh::applyAnimation(int32_t worldTime) {
    // Both the mesh and the skeleton are animated, and the smaller of their two results is
    // returned.
    return std::min(Mesh::applyAnimation(worldTime), skeleton->applyAnimation(worldTime));
}

std::shared_ptr<Object3D> SkinnedMesh::createClone() const {
    // The skeleton's duplicate must not join this mesh.
    Node* const saved = skeleton->getParent();
    skeleton->setParent(nullptr);
    std::shared_ptr<Object3D> bones;
    try {
        bones = skeleton->duplicate();
    } catch (...) {
        // The link is restored on failure as well, or this mesh's own skeleton would stay detached
        // from it.
        skeleton->setParent(saved);
        throw;
    }
    skeleton->setParent(saved);
    // The clone gets the same vertex buffer, index buffers and appearances, but its constructor
    // makes it a skinned buffer of its own. That constructor accepts the bones only while they
    // have no parent.
    auto clone = std::make_shared<SkinnedMesh>(
        getVertexBuffer(), std::span<const std::shared_ptr<IndexBuffer>>(getIndexBuffers()),
        std::span<const std::shared_ptr<Appearance>>(getAppearances()),
        std::static_pointer_cast<Group>(bones));
    clone->transforms = transforms;
    return finishClone(clone);
}

int32_t SkinnedMesh::doGetReferences(References* refs) const {
    // The base class fills the entries before count, so the skeleton takes the next one. With null
    // refs the references are only counted.
    const int32_t count = Mesh::doGetReferences(refs);
    if (refs != nullptr) {
        (*refs)[static_cast<size_t>(count)] = skeleton;
    }
    return count + 1;
}

bool SkinnedMesh::rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                               const Transform& t) {
    // The skinned buffer has to be current before the ray is tested against it.
    morph();
    bool hit = Mesh::rayIntersect(morphedVB.get(), scopeMask, ray, ri, t);
    // What the render walk draws inside the skeleton is picked too.
    if ((skeleton->getScope() & scopeMask) != 0 && skeleton->isPickable(ri.getRoot())) {
        Transform c;
        skeleton->getCompositeTransform(&c);
        Transform toSkeleton = t;
        toSkeleton.postMultiply(c);
        // The skeleton's call stands before hit so that it is not short-circuited: a bone's
        // geometry may be nearer than the mesh hit already found.
        hit = skeleton->rayIntersect(scopeMask, ray, ri, toSkeleton) || hit;
    }
    return hit;
}

void SkinnedMesh::doRender(Graphics3D& g3d, int32_t submeshIndex) {
    // When several submeshes are drawn after one walk, the first call does the skinning and the
    // others return at once.
    morph();
    drawSubmesh(g3d, submeshIndex, *morphedVB, tempTransform);
}

void SkinnedMesh::setupRender(RenderQueue& queue, Node* from, const Transform& t) {
    // Bones can move without this mesh being told, so each walk assumes the skinning is out of
    // date.
    dirtyState = true;
    Mesh::setupRender(queue, from, t);
    // A walk that climbed up out of the skeleton has already covered it. Passing this as the
    // origin below likewise keeps the skeleton from climbing back here.
    if (skeleton.get() != from) {
        Transform c;
        skeleton->getCompositeTransform(&c);
        Transform toSkeleton = t;
        toSkeleton.postMultiply(c);
        skeleton->setupRender(queue, this, toSkeleton);
    }
    setupParentRender(queue, from, t);
}

void SkinnedMesh::addTransform(const std::shared_ptr<Node>& bone, int32_t weight,
                               int32_t firstVertex, int32_t numVertices) {
    if (!bone) {
        throw base::NullPointerException("bone is null");
    }
    if (numVertices <= 0 || weight <= 0 || !bone->isChildOf(this)) {
        throw base::IllegalArgumentException("bone, weight or vertex count refused");
    }
    // The sum is taken in 64 bits because two large int32_t values would overflow. Whether the
    // range fits the vertex buffer is checked later, in morph.
    if (firstVertex < 0 || int64_t{firstVertex} + numVertices > 65535) {
        throw base::IndexOutOfBoundsException("vertex range outside 0..65534");
    }
    auto binding = std::make_shared<WeightedTransform>();
    binding->bone = bone;
    // The transform is captured now, so the pose at this moment is the one in which the bone
    // leaves its vertices unmoved.
    getTransformTo(bone.get(), &binding->toBone);
    binding->weight = weight;
    binding->firstVertex = firstVertex;
    // A first vertex of 10 and a count of 5 give 14, as the range is inclusive.
    binding->lastVertex = firstVertex + numVertices - 1;
    // Bindings stay in ascending order of firstVertex, and a new one goes ahead of those with an
    // equal start: adding 5 to 0, 5, 9 puts it at index 1.
    const auto pos = std::find_if(transforms.begin(), transforms.end(),
                                  [&](const auto& b) { return b->firstVertex >= firstVertex; });
    transforms.insert(pos, binding);
    bone->setSkinnedMeshBone();
    dirtyState = true;
}

std::shared_ptr<VertexBuffer> SkinnedMesh::getSkinnedBuffer() const {
    return morphedVB;
}

std::shared_ptr<Group> SkinnedMesh::getSkeleton() const {
    return skeleton;
}

// This is the value captured by the last morph, not one computed on the call.
const Transform& SkinnedMesh::getSkinnedTransform() const {
    return tempTransform;
}

Vec4f SkinnedMesh::baseNormal(const VertexArray& normals, int32_t i) const {
    Vec4f n;
    normals.getValue(i, n);
    // An array without byte values is taken as 16-bit. The half-step offset makes the range
    // symmetric: byte -128 gives -127.5 / 127.5 = -1 and 127 gives exactly 1.
    const float range = normals.getByteValues().empty() ? 32767.5f : 127.5f;
    return Vec4f((n.x + 0.5f) / range, (n.y + 0.5f) / range, (n.z + 0.5f) / range, 0);
}

void SkinnedMesh::morph() {
    if (!dirtyState) {
        return;
    }
    const VertexBuffer& base = *getVertexBuffer();
    std::array<float, 4> scaleBias{};
    if (!base.getPositions(scaleBias)) {
        throw base::IllegalStateException("a skinned mesh needs positions");
    }
    const int32_t n = base.getVertexCount();
    // The base buffer's size is not compared when a binding is added, so the ranges are checked
    // here before any vertex is processed.
    for (const auto& b : transforms) {
        if (b->firstVertex < 0 || b->lastVertex >= n) {
            throw base::IllegalStateException("a bone binding reaches past the vertex buffer");
        }
    }
    updateVB();
    const auto normals = base.getNormals();
    for (const auto& b : transforms) {
        if (!b->bone->getTransformTo(this, &b->positionTransform)) {
            throw base::IllegalStateException("a bone has left the mesh's tree");
        }
        // The product takes a vertex from the mesh into the bone as it was bound, then back out
        // through the bone as it stands now. If the bone has not moved, the two cancel out.
        b->positionTransform.postMultiply(b->toBone);
        if (normals) {
            b->normalTransform = b->positionTransform;
            // Normals need the inverse transpose to stay perpendicular to the surface when a bone
            // scales unevenly.
            b->normalTransform.invert();
            b->normalTransform.transpose();
        }
    }
    fNormals.resize(normals ? fPositions.size() : 0);
    std::array<float, 3> lo{INFINITY, INFINITY, INFINITY};
    std::array<float, 3> hi{-INFINITY, -INFINITY, -INFINITY};
    for (int32_t v = 0; v < n; ++v) {
        Vec4f p;
        base.getVertex(v, p);
        const Vec4f normal = normals ? baseNormal(*normals, v) : Vec4f(0, 0, 0, 0);
        float total = 0;
        for (const auto& b : transforms) {
            if (v >= b->firstVertex && v <= b->lastVertex) {
                total += static_cast<float>(b->weight);
            }
        }
        Vec4f skinned = p;
        Vec4f skinnedNormal = normal;
        // Weights are relative: bindings of 1 and 3 contribute 0.25 and 0.75. A vertex that no
        // binding covers keeps its base position and normal.
        if (total > 0) {
            skinned = Vec4f(0, 0, 0, 0);
            skinnedNormal = Vec4f(0, 0, 0, 0);
            for (const auto& b : transforms) {
                if (v < b->firstVertex || v > b->lastVertex) {
                    continue;
                }
                const float f = static_cast<float>(b->weight) / total;
                Vec4f q = p;
                b->positionTransform.transform(q);
                skinned = Vec4f(skinned.x + f * q.x, skinned.y + f * q.y, skinned.z + f * q.z, 0);
                if (normals) {
                    Vec4f r = normal;
                    b->normalTransform.transform(r);
                    skinnedNormal = Vec4f(skinnedNormal.x + f * r.x, skinnedNormal.y + f * r.y,
                                          skinnedNormal.z + f * r.z, 0);
                }
            }
        }
        const auto i = static_cast<size_t>(3 * v);
        fPositions[i] = skinned.x;
        fPositions[i + 1] = skinned.y;
        fPositions[i + 2] = skinned.z;
        for (size_t k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], fPositions[i + k]);
            hi[k] = std::max(hi[k], fPositions[i + k]);
        }
        if (normals) {
            fNormals[i] = skinnedNormal.x;
            fNormals[i + 1] = skinnedNormal.y;
            fNormals[i + 2] = skinnedNormal.z;
        }
    }
    // The bones may carry vertices far outside the range the base's scale and
    // bias encode: the drawn buffer then gets a scale and bias that hold them.
    float scale = scaleBias[0];
    std::array<float, 3> bias{scaleBias[1], scaleBias[2], scaleBias[3]};
    const auto fits = [&] {
        for (size_t k = 0; k < 3 && n > 0; ++k) {
            // A negative scale swaps the two ends, hence the min and max below. The negated test
            // also rejects NaN, which 0 / 0 yields when the scale is 0.
            const float a = (lo[k] - bias[k]) / scale;
            const float b = (hi[k] - bias[k]) / scale;
            if (!(std::min(a, b) >= -32768.0f && std::max(a, b) <= 32767.0f)) {
                return false;
            }
        }
        return true;
    };
    if (!fits()) {
        float half = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Halving before adding keeps large bounds from overflowing. For bounds of -10 and 30
            // the bias is 10 and half is 20, so 30 encodes as 20 / (20 / 32765) = 32765. The three
            // axes share one scale, so the widest decides it.
            bias[k] = lo[k] / 2 + hi[k] / 2;
            half = std::max(half, hi[k] / 2 - lo[k] / 2);
        }
        if (half > 0) {
            scale = half / MAX_COORDINATE;
        } else if (scale == 0) {
            // All vertices lie on one point, which the bias alone holds, so the scale only has to
            // be a valid divisor.
            scale = 1;
        }
    }
    const auto drawnPositions = morphedVB->getPositions(std::nullopt);
    // The buffer must carry the same scale and bias that the loop below encodes with, or the
    // positions would decode wrongly.
    morphedVB->setPositions(drawnPositions, scale, bias);
    const auto out = drawnPositions->getShortValues();
    for (size_t i = 0; i < fPositions.size(); ++i) {
        out[i] = toShort((fPositions[i] - bias[i % 3]) / scale);
    }
    if (normals) {
        const auto outNormals = morphedVB->getNormals()->getShortValues();
        for (size_t i = 0; i < fNormals.size(); ++i) {
            // This reverses the mapping in baseNormal: 1 becomes 32767 and -1 becomes -32768.
            outNormals[i] = toShort(std::round(fNormals[i] * 32767.5f - 0.5f));
        }
    }
    tempTransform = getTransformToCamera();
    // The flag is cleared last, so a call that throws leaves the mesh dirty and the next one tries
    // again.
    dirtyState = false;
}

void SkinnedMesh::updateVB() {
    const VertexBuffer& base = *getVertexBuffer();
    const int32_t n = base.getVertexCount();
    if (n == 0) {
        return;
    }
    std::array<float, 4> scaleBias{};
    base.getPositions(scaleBias);
    const std::span<const float> bias = std::span<const float>(scaleBias).subspan(1);
    // The buffer is rebuilt only when the vertex count changes. fPositions is resized with it,
    // since morph writes three floats per vertex without checking.
    if (!morphedVB || morphedVB->getVertexCount() != n) {
        morphedVB = std::make_shared<VertexBuffer>();
        morphedVB->setPositions(std::make_shared<VertexArray>(n, 3, 2), scaleBias[0], bias);
        fPositions.assign(static_cast<size_t>(3 * n), 0.0f);
    } else {
        // The drawn positions are encoded with the base's scale and bias, so
        // they must also be decoded with them when the base changes either.
        std::array<float, 4> drawnScaleBias{};
        const auto drawnPositions = morphedVB->getPositions(drawnScaleBias);
        if (drawnScaleBias != scaleBias) {
            morphedVB->setPositions(drawnPositions, scaleBias[0], bias);
        }
    }
    if (!base.getNormals()) {
        morphedVB->setNormals(nullptr);
    } else if (!morphedVB->getNormals()) {
        // Only the storage is made here, with three 16-bit components per vertex; morph fills in
        // the values.
        morphedVB->setNormals(std::make_shared<VertexArray>(n, 3, 2));
    }
    // Skinning does not alter colours or texture coordinates, so the base's own arrays are passed
    // on and reset on each call in case the base has changed them.
    morphedVB->setColors(base.getColors());
    morphedVB->setDefaultColor(base.getDefaultColor());
    for (int32_t unit = 0; unit < VertexBuffer::NUM_TEXTURE_UNITS; ++unit) {
        std::array<float, 4> texCoordScaleBias{};
        const auto coords = base.getTexCoords(unit, texCoordScaleBias);
        if (coords) {
            // The scale is entry 0 and the bias follows, one entry per component, so two-component
            // coordinates pass entries 1 and 2.
            morphedVB->setTexCoords(
                unit, coords, texCoordScaleBias[0],
                std::span<const float>(texCoordScaleBias)
                    .subspan(1, static_cast<size_t>(coords->getNumComponents())));
        } else {
            morphedVB->setTexCoords(unit, nullptr);
        }
    }
}

bool SkinnedMesh::ownsSkeleton() const {
    return true;
}

}  // namespace m3g
