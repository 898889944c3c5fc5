/*
 * Draws and picks a set of submeshes that share one vertex buffer, each submesh being an index
 * buffer paired with an optional appearance. The two vectors keep equal length from construction
 * on, so one checked index serves both, and a null appearance leaves its submesh undrawn and
 * unpickable. Rendering takes two steps: setupRender validates indices, stores the camera
 * transform and alpha factor and queues the submeshes, then doRender draws one of them from that
 * stored state. Picking moves the ray into model space, tests triangle after triangle and hands
 * accepted hits to recordHit, which interpolates normal and texture coordinates.
 */
#include "m3g/Mesh.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/Errors.h"
#include "base/Text.h"
#include "m3g/Appearance.h"
#include "m3g/Debug.h"
#include "m3g/Graphics3D.h"
#include "m3g/IndexBuffer.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Texture2D.h"
#include "m3g/Util.h"
#include "m3g/VertexBuffer.h"

namespace m3g {

namespace {

void trace(const std::string& text) {
    Debug::println(u"Mesh", base::fromUtf8(text));
}

// Weights the corners by 1 - u - v, u and v: u = 0.25 and v = 0.5 give a quarter of a, a quarter
// of b and half of c. The result has w = 0, so a matrix treats it as a direction.
Vec4f blend(const Vec4f& a, const Vec4f& b, const Vec4f& c, float u, float v) {
    const float w = 1 - u - v;
    return Vec4f(w * a.x + u * b.x + v * c.x, w * a.y + u * b.y + v * c.y,
                 w * a.z + u * b.z + v * c.z, 0);
}

}  // namespace

Mesh::Mesh(const std::shared_ptr<VertexBuffer>& vb, const std::shared_ptr<IndexBuffer>& ib,
           const std::shared_ptr<Appearance>& a) {
    // The appearance may be null; only the buffers are mandatory.
    if (!vb || !ib) {
        throw base::NullPointerException("a mesh needs a vertex buffer and an index buffer");
    }
    vertexBuffer = vb;
    indexBuffers.push_back(ib);
    appearances.push_back(a);
}

Mesh::Mesh(const std::shared_ptr<VertexBuffer>& vb,
           std::optional<std::span<const std::shared_ptr<IndexBuffer>>> ibs,
           std::optional<std::span<const std::shared_ptr<Appearance>>> as) {
    if (!vb || !ibs || std::any_of(ibs->begin(), ibs->end(), [](const auto& ib) { return !ib; })) {
        throw base::NullPointerException("a mesh needs a vertex buffer and index buffers");
    }
    // More appearances than index buffers are accepted and the surplus is dropped below; fewer are
    // refused. Without an appearance list, every slot starts null.
    if (ibs->empty() || (as && as->size() < ibs->size())) {
        throw base::IllegalArgumentException("a mesh needs an appearance slot per index buffer");
    }
    vertexBuffer = vb;
    indexBuffers.assign(ibs->begin(), ibs->end());
    if (as) {
        appearances.assign(as->begin(), as->begin() + static_cast<std::ptrdiff_t>(ibs->size()));
    } else {
        appearances.resize(ibs->size());
    }
}

// Returns the shortest validity among the node, its appearances and the vertex buffer: 500, 200
// and 300 give 200.
int32_t Mesh::applyAnimation(int32_t worldTime) {
    int32_t validity = Node::applyAnimation(worldTime);
    for (const auto& a : appearances) {
        if (a) {
            validity = std::min(validity, a->applyAnimation(worldTime));
        }
    }
    return std::min(validity, vertexBuffer->applyAnimation(worldTime));
}

// The clone gets vectors of its own but shares the buffers and appearances they point to, so
// replacing an appearance in one mesh leaves the other alone, while editing a shared one shows in
// both.
std::shared_ptr<Object3D> Mesh::createClone() const {
    return finishClone(std::make_shared<Mesh>(
        vertexBuffer, std::span<const std::shared_ptr<IndexBuffer>>(indexBuffers),
        std::span<const std::shared_ptr<Appearance>>(appearances)));
}

// With null refs this only counts. Otherwise slots are assigned by index, following those of Node.
// If Node reports 2 and the second of two submeshes has no appearance, the vertex buffer takes
// slot 2, the first submesh 3 and 4, the second 5, and the result is 6.
int32_t Mesh::doGetReferences(References* refs) const {
    int32_t count = Node::doGetReferences(refs);
    const auto add = [&](const std::shared_ptr<Object3D>& o) {
        if (refs != nullptr) {
            (*refs)[static_cast<size_t>(count)] = o;
        }
        ++count;
    };
    add(vertexBuffer);
    for (size_t i = 0; i < indexBuffers.size(); ++i) {
        add(indexBuffers[i]);
        if (appearances[i]) {
            add(appearances[i]);
        }
    }
    return count;
}

bool Mesh::rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                        const Transform& t) {
    return rayIntersect(vertexBuffer.get(), scopeMask, ray, ri, t);
}

// Relies on the transform and alpha factor left by the last setupRender that found the mesh
// visible.
void Mesh::doRender(Graphics3D& g3d, int32_t submeshIndex) {
    drawSubmesh(g3d, submeshIndex, *vertexBuffer, transformToCamera);
}

// Takes buffer and transform as parameters, so the submeshes can be drawn with vertices other than
// the mesh's own.
void Mesh::drawSubmesh(Graphics3D& g3d, int32_t submeshIndex, VertexBuffer& buffer,
                       const Transform& modelToCamera) {
    checkIndex(submeshIndex);
    const auto k = static_cast<size_t>(submeshIndex);
    if (indexBuffers[k] && appearances[k]) {
        g3d.render(buffer, *indexBuffers[k], *appearances[k], &modelToCamera, getScope(),
                   getTotalAlphaFactor());
    }
}

void Mesh::setupRender(RenderQueue& queue, Node*, const Transform& t) {
    Node* const root = queue.getRoot();
    if (!isVisible(root)) {
        return;
    }
    const int32_t vertexCount = vertexBuffer->getVertexCount();
    // Checked before any state changes or anything is queued, so a throw leaves no half-queued
    // mesh. With 4 vertices a highest index of 3 passes and 4 throws. Submeshes without an
    // appearance are not checked, as they are not queued.
    for (size_t i = 0; i < indexBuffers.size(); ++i) {
        if (appearances[i] && indexBuffers[i]->getMaxIndex() >= vertexCount) {
            throw base::IllegalStateException("submesh " + std::to_string(i) +
                                              " indexes past the vertex buffer");
        }
    }
    setupTotalAlphaFactor(root);
    transformToCamera = t;
    for (size_t i = 0; i < indexBuffers.size(); ++i) {
        if (appearances[i]) {
            queue.insert(this, static_cast<int32_t>(i), appearances[i]->getSortKey());
        }
    }
}

void Mesh::checkIndex(int32_t index) const {
    if (index < 0 || index >= getSubmeshCount()) {
        throw base::IndexOutOfBoundsException("submesh index " + std::to_string(index));
    }
}

std::shared_ptr<Appearance> Mesh::getAppearance(int32_t index) const {
    checkIndex(index);
    return appearances[static_cast<size_t>(index)];
}

const std::vector<std::shared_ptr<Appearance>>& Mesh::getAppearances() const {
    return appearances;
}

std::shared_ptr<IndexBuffer> Mesh::getIndexBuffer(int32_t index) const {
    checkIndex(index);
    return indexBuffers[static_cast<size_t>(index)];
}

const std::vector<std::shared_ptr<IndexBuffer>>& Mesh::getIndexBuffers() const {
    return indexBuffers;
}

int32_t Mesh::getSubmeshCount() const {
    return static_cast<int32_t>(indexBuffers.size());
}

const Transform& Mesh::getTransformToCamera() const {
    return transformToCamera;
}

std::shared_ptr<VertexBuffer> Mesh::getVertexBuffer() const {
    return vertexBuffer;
}

// The ray holds six floats, origin then direction, in the space that t maps the model into.
bool Mesh::rayIntersect(VertexBuffer* buffer, int32_t, std::span<const float> ray,
                        RayIntersection& ri, const Transform& t) {
    if (buffer == nullptr || appearances.empty() || indexBuffers.empty()) {
        return false;
    }
    if (!buffer->getPositions(std::nullopt)) {
        throw base::IllegalStateException("a picked mesh needs positions");
    }
    Transform toModel = t;
    toModel.invert();
    Vec4f origin(ray[0], ray[1], ray[2], 1);
    // Transforming two points and subtracting keeps the ray parameter unchanged under an affine t.
    // For a ray from z = 5 along -1 and a model scaled by 2, the origin becomes 2.5 and the
    // direction -0.5, so the plane z = 0 is still met at 5. Normalizing the direction would break
    // comparison with hits on other meshes.
    Vec4f far(ray[0] + ray[3], ray[1] + ray[4], ray[2] + ray[5], 1);
    toModel.transform(origin);
    toModel.transform(far);
    const Vec4f direction(far.x - origin.x, far.y - origin.y, far.z - origin.z, 0);
    const int32_t vertexCount = buffer->getVertexCount();
    bool hit = false;
    std::array<int32_t, 3> tri{};
    std::array<Vec4f, 3> p;
    for (size_t s = 0; s < indexBuffers.size(); ++s) {
        if (!appearances[s]) {
            continue;
        }
        for (int32_t k = 0; indexBuffers[s]->getIndices(k, tri); ++k) {
            for (size_t j = 0; j < 3; ++j) {
                // Must precede getVertex, which is given the index as it stands.
                if (tri[j] < 0 || tri[j] >= vertexCount) {
                    throw base::IllegalStateException("triangle index " + std::to_string(tri[j]) +
                                                      " outside the vertex buffer");
                }
                buffer->getVertex(tri[j], p[j]);
            }
            Vec4f tuv;
            if (Util::intersectTriangle(origin, direction, p[0], p[1], p[2], tuv) &&
                ri.test(tuv.x)) {
                // recordHit stands left of || so that it runs even after an earlier hit; swapped,
                // short-circuiting would drop later accepted triangles.
                hit = recordHit(*buffer, static_cast<int32_t>(s), tri, tuv, ri) || hit;
            }
        }
    }
    return hit;
}

// tuv carries the ray parameter in x and the barycentric weights of the second and third corners
// in y and z. The submesh must have an appearance, which rayIntersect ensures by skipping those
// without.
bool Mesh::recordHit(VertexBuffer& buffer, int32_t submesh, std::span<const int32_t, 3> tri,
                     const Vec4f& tuv, RayIntersection& ri) {
    trace("rayIntersect t: " + Util::formatFloat(tuv.x));
    trace("rayIntersect u: " + Util::formatFloat(tuv.y));
    trace("rayIntersect v: " + Util::formatFloat(tuv.z));
    const float u = tuv.y;
    const float v = tuv.z;
    std::array<Vec4f, 3> q;
    // Stays empty unless all three corners supply a normal.
    std::optional<std::array<float, 3>> normal;
    if (buffer.getNormalVertex(tri[0], q[0]) && buffer.getNormalVertex(tri[1], q[1]) &&
        buffer.getNormalVertex(tri[2], q[2])) {
        const Vec4f n = blend(q[0], q[1], q[2], u, v);
        normal = std::array<float, 3>{n.x, n.y, n.z};
    }
    // Units lacking coordinates at any corner keep 0 in both arrays.
    std::array<float, VertexBuffer::NUM_TEXTURE_UNITS> s{};
    std::array<float, VertexBuffer::NUM_TEXTURE_UNITS> tc{};
    for (int32_t unit = 0; unit < VertexBuffer::NUM_TEXTURE_UNITS; ++unit) {
        bool present = true;
        for (size_t j = 0; j < 3; ++j) {
            present = buffer.getTexVertex(tri[j], unit, q[j]) && present;
        }
        if (!present) {
            continue;
        }
        // Multiplied as a direction: the texture transform's translation is dropped.
        Vec4f c = blend(q[0], q[1], q[2], u, v);
        // Without a texture in this unit, the interpolated coordinates are reported untransformed.
        if (const auto texture = appearances[static_cast<size_t>(submesh)]->getTexture(unit)) {
            Transform m;
            texture->getCompositeTransform(&m);
            m.transform(c);
        }
        s[static_cast<size_t>(unit)] = c.x;
        tc[static_cast<size_t>(unit)] = c.y;
    }
    return ri.fill(tuv.x, s, tc, submesh, this, tuv.x,
                   normal ? std::optional<std::span<const float>>(*normal) : std::nullopt);
}

// Null is allowed and switches the submesh off for drawing and picking.
void Mesh::setAppearance(int32_t index, const std::shared_ptr<Appearance>& appearance) {
    checkIndex(index);
    appearances[static_cast<size_t>(index)] = appearance;
}

}  // namespace m3g
