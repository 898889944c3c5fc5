/*
 * Keeps a private copy of the base vertex buffer and fills it with a weighted blend of the base
 * and the morph targets, which is what gets drawn and picked. Changing the weights or starting a
 * render walk only sets dirtyState; morph() does the work when drawing or picking next needs the
 * result. It checks every attribute of the targets against the base first, then blends array by
 * array and finally the default color. weights and sumWeights, the base's share, must change
 * together, since the blend uses both as they stand.
 */
#include "m3g/MorphingMesh.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Util.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

namespace m3g {

namespace {

std::shared_ptr<VertexArray> positionsOf(const VertexBuffer& b) {
    return b.getPositions(std::nullopt);
}
std::shared_ptr<VertexArray> normalsOf(const VertexBuffer& b) {
    return b.getNormals();
}
std::shared_ptr<VertexArray> colorsOf(const VertexBuffer& b) {
    return b.getColors();
}
// The unit is captured by value because the returned getter outlives this call.
auto texCoordsOf(int32_t unit) {
    return [unit](const VertexBuffer& b) { return b.getTexCoords(unit, std::nullopt); };
}

}  // namespace

MorphingMesh::MorphingMesh(const std::shared_ptr<VertexBuffer>& base, Targets t,
                           const std::shared_ptr<IndexBuffer>& ib,
                           const std::shared_ptr<Appearance>& a)
    : Mesh(base, ib, a) {
    initTargets(t);
}

MorphingMesh::MorphingMesh(const std::shared_ptr<VertexBuffer>& base, Targets t,
                           std::optional<std::span<const std::shared_ptr<IndexBuffer>>> ibs,
                           std::optional<std::span<const std::shared_ptr<Appearance>>> as)
    : Mesh(base, ibs, as) {
    initTargets(t);
}

void MorphingMesh::initTargets(Targets t) {
    if (!t) {
        throw base::NullPointerException("morph targets are null");
    }
    if (t->empty()) {
        throw base::IllegalArgumentException("a morphing mesh needs a target");
    }
    // Refusing null entries here lets the blend and animation code dereference targets without
    // checking.
    if (std::any_of(t->begin(), t->end(), [](const auto& b) { return !b; })) {
        throw base::NullPointerException("a morph target is null");
    }
    targets.assign(t->begin(), t->end());
    numTargets = static_cast<int32_t>(targets.size());
    weights.assign(targets.size(), 0.0f);
    targetVertices.resize(targets.size());
    // The blend needs arrays of its own, so the base's data is cloned. The handles taken below
    // point into that clone, and morph() writes through them in place.
    morphed = getVertexBuffer()->cloneData();
    morphedVertices = morphed->getPositions(std::nullopt);
    morphedNormals = morphed->getNormals();
    morphedColors = morphed->getColors();
    for (int32_t unit = 0; unit < 2; ++unit) {
        morphedTexCoords[static_cast<size_t>(unit)] = morphed->getTexCoords(unit, std::nullopt);
    }
}

int32_t MorphingMesh::applyAnimation(int32_t worldTime) {
    int32_t validity = Mesh::applyAnimation(worldTime);
    for (const auto& target : targets) {
        // The result holds only as long as its shortest-lived part: 40 from the mesh and 25 from a
        // target give 25.
        validity = std::min(validity, target->applyAnimation(worldTime));
    }
    return validity;
}

std::shared_ptr<Object3D> MorphingMesh::createClone() const {
    // The clone shares the base, targets, index buffers and appearances, but its constructor makes
    // it a blend buffer of its own. It starts dirty, so the weights copied below take effect at
    // its first draw or pick.
    auto clone = std::make_shared<MorphingMesh>(
        getVertexBuffer(), std::span<const std::shared_ptr<VertexBuffer>>(targets),
        std::span<const std::shared_ptr<IndexBuffer>>(getIndexBuffers()),
        std::span<const std::shared_ptr<Appearance>>(getAppearances()));
    clone->weights = weights;
    clone->sumWeights = sumWeights;
    return finishClone(clone);
}

int32_t MorphingMesh::doGetReferences(References* refs) const {
    const int32_t count = Mesh::doGetReferences(refs);
    if (refs != nullptr) {
        // Targets follow the references Mesh has stored, so refs must already have room for both
        // groups.
        std::copy(targets.begin(), targets.end(), refs->begin() + count);
    }
    return count + numTargets;
}

bool MorphingMesh::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::MORPH_WEIGHTS || Mesh::isCompatible(track);
}

bool MorphingMesh::rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                                const Transform& t) {
    morph();
    return Mesh::rayIntersect(morphed.get(), scopeMask, ray, ri, t);
}

void MorphingMesh::doRender(Graphics3D& g3d, int32_t submeshIndex) {
    morph();
    drawSubmesh(g3d, submeshIndex, *morphed, getTransformToCamera());
}

void MorphingMesh::setupRender(RenderQueue& queue, Node* from, const Transform& t) {
    // Edits to the base or target buffers do not reach this mesh as a notice, so each render walk
    // forces a new blend. The first submesh drawn then pays for it and the following ones reuse
    // it.
    dirtyState = true;
    Mesh::setupRender(queue, from, t);
}

void MorphingMesh::updateProperty(int32_t property, std::span<const float> value) {
    if (property != AnimationTrack::MORPH_WEIGHTS) {
        Mesh::updateProperty(property, value);
        return;
    }
    float sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Values beyond the number of targets are ignored.
        weights[i] = i < value.size() ? value[i] : 0.0f;
        sum += weights[i];
    }
    // The base gets what the weights leave: 0.25 and 0.5 leave it 0.25. Weights adding up to more
    // than 1 give it a negative share, which the blend formula allows.
    sumWeights = 1 - sum;
    dirtyState = true;
}

std::shared_ptr<VertexBuffer> MorphingMesh::getMorphTarget(int32_t index) const {
    if (index < 0 || index >= numTargets) {
        throw base::IndexOutOfBoundsException("morph target " + std::to_string(index));
    }
    return targets[static_cast<size_t>(index)];
}

int32_t MorphingMesh::getMorphTargetCount() const {
    return numTargets;
}

std::shared_ptr<VertexBuffer> MorphingMesh::getMorphedBuffer() const {
    return morphed;
}

void MorphingMesh::getWeights(std::span<float> out) const {
    if (out.size() < weights.size()) {
        throw base::IllegalArgumentException("weights array is shorter than the target count");
    }
    std::copy(weights.begin(), weights.end(), out.begin());
}

void MorphingMesh::setWeights(std::span<const float> w) {
    // A longer array is accepted and only its first numTargets values are read. The check comes
    // before any write, so a refused call leaves the weights as they were.
    if (w.size() < weights.size()) {
        throw base::IllegalArgumentException("weights array is shorter than the target count");
    }
    std::copy(w.begin(), w.begin() + numTargets, weights.begin());
    sumWeights = 1 - std::accumulate(weights.begin(), weights.end(), 0.0f);
    dirtyState = true;
}

template <class Getter>
void MorphingMesh::checkArray(Getter getter) const {
    // An attribute must be present in all targets or in none. With three targets of which two have
    // normals, having ends at 2 and the mesh is refused. A base array that no target has is fine.
    const auto base = getter(*getVertexBuffer());
    size_t having = 0;
    for (const auto& target : targets) {
        const auto array = getter(*target);
        if (!array) {
            continue;
        }
        ++having;
        if (!base) {
            throw base::IllegalStateException("a morph target has an array its base lacks");
        }
        if (!base->isCompatible(array.get())) {
            throw base::IllegalStateException("a morph target array does not match its base");
        }
    }
    if (having != 0 && having != targets.size()) {
        throw base::IllegalStateException("only some morph targets have an array");
    }
}

template <class Getter>
void MorphingMesh::morphArray(VertexArray* morphedArray, Getter getter, bool colors) {
    const auto base = getter(*getVertexBuffer());
    // Without a base array there is nothing to blend, and leaving here also keeps morphedArray,
    // which may be null, from being used.
    if (!base) {
        return;
    }
    // targetVertices and targetBase are scratch space reused for each attribute, so their contents
    // mean nothing between calls.
    for (size_t i = 0; i < targets.size(); ++i) {
        targetVertices[i] = getter(*targets[i]);
    }
    // checkArray has ruled out a partial set, so a missing first entry means that no target has
    // this attribute. The base values are then taken over unweighted, whatever sumWeights is.
    if (!targetVertices[0]) {
        morphedArray->copyData(*base);
        return;
    }
    targetBase.resize(static_cast<size_t>(base->length()));
    if (colors) {
        base->getColorFloatValues(targetBase);
        morphedArray->morphColors(targetVertices, weights, targetBase, sumWeights);
    } else {
        base->getFloatValues(targetBase);
        morphedArray->morph(targetVertices, weights, targetBase, sumWeights);
    }
}

void MorphingMesh::morph() {
    if (!dirtyState) {
        return;
    }
    // All checks run before the first write. A mismatch therefore leaves the previous blend whole,
    // and dirtyState stays set so that the next call checks again.
    checkArray(positionsOf);
    checkArray(normalsOf);
    checkArray(colorsOf);
    for (int32_t unit = 0; unit < 2; ++unit) {
        checkArray(texCoordsOf(unit));
    }
    morphArray(morphedVertices.get(), positionsOf, false);
    morphArray(morphedNormals.get(), normalsOf, false);
    morphArray(morphedColors.get(), colorsOf, true);
    for (int32_t unit = 0; unit < 2; ++unit) {
        morphArray(morphedTexCoords[static_cast<size_t>(unit)].get(), texCoordsOf(unit), false);
    }
    const auto channel = [](int32_t argb, int32_t shift) {
        return static_cast<float>((static_cast<uint32_t>(argb) >> shift) & 0xFF);
    };
    uint32_t color = 0;
    // Blends the default color one 8-bit channel at a time, from the top byte down. With one
    // target at weight 0.5, a base channel of 200 and a target channel of 100 give 0.5 * 200 + 0.5
    // * 100 = 150.
    for (int32_t shift = 24; shift >= 0; shift -= 8) {
        float c = sumWeights * channel(getVertexBuffer()->getDefaultColor(), shift);
        for (size_t i = 0; i < targets.size(); ++i) {
            c += weights[i] * channel(targets[i]->getDefaultColor(), shift);
        }
        // Weights outside 0 to 1 can push a channel out of its byte: weight 2 with base 100 and
        // target 255 gives -100 + 510 = 410. Without the clamp the excess would spill into the
        // neighboring channel.
        color |= static_cast<uint32_t>(Util::clamp(Util::toInt(c), 0, 255)) << shift;
    }
    morphed->setDefaultColor(static_cast<int32_t>(color));
    // Cleared last, so an exception on the way leaves the blend marked as stale.
    dirtyState = false;
}

}  // namespace m3g
