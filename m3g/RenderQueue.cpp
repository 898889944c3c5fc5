/*
 * Sorts submeshes for drawing as they arrive, using three parallel tables that share one index.
 * The cycle is begin, insert, commit, clear: commit leaves the entries in place and begin refuses
 * to start while there are some, so clear must come between two walks. Nodes are held by plain
 * pointer and must stay alive until then. Lights skip the tables and go straight to the target.
 */
#include "m3g/RenderQueue.h"

#include <algorithm>
#include <memory>

#include "base/Errors.h"
#include "base/Text.h"
#include "m3g/Debug.h"
#include "m3g/Graphics3D.h"
#include "m3g/Light.h"
#include "m3g/Node.h"

namespace m3g {

// The tables are filled to full size up front, so numMeshes and not their size tells how many
// entries are in use.
RenderQueue::RenderQueue() : subMeshIndexes(MAX_MESHES), sortKeys(MAX_MESHES), meshes(MAX_MESHES) {}

void RenderQueue::begin(Node* newRoot, Graphics3D* target) {
    if (numMeshes != 0) {
        throw base::RuntimeException("RenderQueue not flushed");
    }
    if (!newRoot) {
        throw base::RuntimeException("null root node");
    }
    root = newRoot;
    lightTarget = target;
}

void RenderQueue::clear() {
    // The tables keep the size they have grown to; only the used pointers are reset.
    std::fill(meshes.begin(), meshes.begin() + numMeshes, nullptr);
    numMeshes = 0;
    root = nullptr;
    lightTarget = nullptr;
}

void RenderQueue::commit(Graphics3D& g3d) {
    for (int32_t i = 0; i < numMeshes; ++i) {
        const auto k = static_cast<size_t>(i);
        meshes[k]->doRender(g3d, subMeshIndexes[k]);
    }
}

Node* RenderQueue::getRoot() const {
    return root;
}

void RenderQueue::insert(Node* node, int32_t submeshIndex, int32_t sortKey) {
    // All three tables must grow together, 8 to 16 to 32, because the shift below writes at index
    // numMeshes in each.
    if (static_cast<size_t>(numMeshes) == meshes.size()) {
        Debug::println(u"RenderQueue", u"Doubling the mesh, index and key tables");
        const size_t doubled = meshes.size() * 2;
        meshes.resize(doubled);
        subMeshIndexes.resize(doubled);
        sortKeys.resize(doubled);
    }
    int32_t pos = 0;
    // Stepping past equal keys keeps their queue order: a new 3 among 1, 3, 3, 5 lands at index 3.
    while (pos < numMeshes && sortKeys[static_cast<size_t>(pos)] <= sortKey) {
        ++pos;
    }
    // Runs from the end downwards so that each entry is copied before its slot is overwritten.
    for (int32_t i = numMeshes; i > pos; --i) {
        const auto k = static_cast<size_t>(i);
        meshes[k] = meshes[k - 1];
        subMeshIndexes[k] = subMeshIndexes[k - 1];
        sortKeys[k] = sortKeys[k - 1];
    }
    const auto k = static_cast<size_t>(pos);
    meshes[k] = node;
    subMeshIndexes[k] = submeshIndex;
    sortKeys[k] = sortKey;
    ++numMeshes;
    if (Debug::isEnabled(u"RenderQueue")) {
        Debug::println(u"RenderQueue", u"Added mesh to index:" + base::toU16(pos));
    }
}

void RenderQueue::insertLight(Light* light, const Transform& t) {
    if (lightTarget) {
        // shared_from_this requires that a shared_ptr already owns the light.
        lightTarget->addLight(std::static_pointer_cast<Light>(light->shared_from_this()), &t);
    }
}

int32_t RenderQueue::getSize() const {
    return numMeshes;
}

int32_t RenderQueue::getCapacity() const {
    return static_cast<int32_t>(meshes.size());
}

}  // namespace m3g
