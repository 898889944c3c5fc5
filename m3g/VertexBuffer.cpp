/*
 * Holds the vertex arrays of a submesh, keeps their vertex counts in agreement and turns them into
 * client arrays for a draw. Setters validate the layout, then go through updateArray before
 * replacing the pointer, so that vertexCount, arrayCount and arrayMask match the arrays present;
 * load depends on this bookkeeping. Scale and bias leave the stored values alone: getVertex and
 * getTexVertex apply them to one vertex, applyScaleBias folds them into matrices, and load hands
 * out unscaled values. Arrays are shared with whoever set them and with createClone results,
 * whereas cloneData makes separate ones.
 */
#include "m3g/VertexBuffer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Util.h"
#include "m3g/VertexArray.h"

namespace m3g {

namespace {

// The rounding term is added before truncation: alpha 255 at factor 0.5 is 127.5, which gives 127
// with rounding 0 and 128 with rounding 0.5.
uint8_t scaledAlpha(uint32_t alpha, float factor, float rounding) {
    // Node alpha factors lie in 0..1; the clamp only guards the byte.
    return static_cast<uint8_t>(
        Util::clamp(Util::toInt(static_cast<float>(alpha) * factor + rounding), 0, 255));
}

// Callers run this before writing their first entry, so a span that is too short is left
// unchanged.
void requireScaleBias(std::span<float> scaleBias, size_t length) {
    if (scaleBias.size() < length) {
        throw base::IllegalArgumentException("scale and bias need " + std::to_string(length) +
                                             " entries, got " + std::to_string(scaleBias.size()));
    }
}

}  // namespace

std::shared_ptr<Object3D> VertexBuffer::createClone() const {
    // The clone points at the same vertex arrays, so a change of values made through one buffer
    // shows in the other; replacing an array in one does not affect the other.
    auto clone = std::make_shared<VertexBuffer>();
    clone->copy(*this);
    copyState(*clone);
    return clone;
}

int32_t VertexBuffer::doGetReferences(References* refs) const {
    // Numbering continues after the references of the base class. With null refs the walk only
    // counts, so it gives the same total as a filling call. An array used in two places is listed
    // twice.
    int32_t count = Object3D::doGetReferences(refs);
    const auto add = [&](const std::shared_ptr<VertexArray>& array) {
        if (array) {
            if (refs != nullptr) {
                (*refs)[static_cast<size_t>(count)] = array;
            }
            ++count;
        }
    };
    add(vertices);
    add(normals);
    add(colors);
    for (const auto& unit : texCoords) {
        add(unit);
    }
    return count;
}

bool VertexBuffer::isCompatible(const AnimationTrack& track) const {
    const int32_t p = track.getTargetProperty();
    return p == AnimationTrack::ALPHA || p == AnimationTrack::COLOR;
}

void VertexBuffer::updateProperty(int32_t property, std::span<const float> value) {
    // Working unsigned keeps the masks and the top alpha byte free of sign effects.
    const auto color = static_cast<uint32_t>(defaultColor);
    switch (property) {
        case AnimationTrack::ALPHA:
            defaultColor = static_cast<int32_t>(
                (color & 0x00FFFFFFu) |
                (static_cast<uint32_t>(Util::getIntColor(value)) & 0xFF000000u));
            break;
        case AnimationTrack::COLOR:
            // Each case masks both sides, so the channels not animated survive: a default of
            // 0x80FFFFFF animated to pure red becomes 0x80FF0000.
            defaultColor = static_cast<int32_t>(
                (color & 0xFF000000u) |
                (static_cast<uint32_t>(Util::getIntColor(value)) & 0x00FFFFFFu));
            break;
        default:
            Object3D::updateProperty(property, value);
    }
}

void VertexBuffer::applyScaleBias(Transform& modelView,
                                  std::span<Transform> textureMatrices) const {
    // Checked before the first matrix is touched, so a refused call changes nothing. The span must
    // cover every unit, even those without coordinates, whose matrices are then skipped.
    if (textureMatrices.size() < static_cast<size_t>(NUM_TEXTURE_UNITS)) {
        throw base::IllegalArgumentException("one texture matrix per texture unit needed");
    }
    for (size_t unit = 0; unit < texCoords.size(); ++unit) {
        if (!texCoords[unit]) {
            continue;
        }
        const std::vector<float>& bias = texBias[unit];
        // Bias is multiplied in before scale because the factor applied last acts on the
        // coordinate first: a stored 10 with scale 0.5 and bias 3 becomes 10 * 0.5 + 3 = 8. The
        // reverse order would scale the bias as well.
        if (!bias.empty()) {
            textureMatrices[unit].postTranslate(bias[0], bias[1], bias.size() > 2 ? bias[2] : 0);
        }
        const float s = texScale[unit];
        textureMatrices[unit].postScale(s, s, s);
    }
    if (vertexBias) {
        modelView.postTranslate((*vertexBias)[0], (*vertexBias)[1], (*vertexBias)[2]);
    }
    modelView.postScale(vertexScale, vertexScale, vertexScale);
}

std::shared_ptr<VertexBuffer> VertexBuffer::cloneData() const {
    auto clone = std::make_shared<VertexBuffer>();
    // This first shares the arrays, then each pointer is replaced by its own copy. The setters can
    // be bypassed since the copies have the same shape, so the count and mask taken over remain
    // right.
    copyState(*clone);
    const auto copyOf = [](std::shared_ptr<VertexArray>& array) {
        if (array) {
            array = array->cloneData();
        }
    };
    copyOf(clone->vertices);
    copyOf(clone->normals);
    copyOf(clone->colors);
    for (auto& unit : clone->texCoords) {
        copyOf(unit);
    }
    return clone;
}

std::shared_ptr<VertexArray> VertexBuffer::getColors() const {
    return colors;
}

int32_t VertexBuffer::getDefaultColor() const {
    return defaultColor;
}

// An index out of range is not reported as false: getValue throws for it when normals are present.
bool VertexBuffer::getNormalVertex(int32_t index, Vec4f& out) const {
    if (!normals) {
        return false;
    }
    normals->getValue(index, out);
    out.w = 1;
    return true;
}

std::shared_ptr<VertexArray> VertexBuffer::getNormals() const {
    return normals;
}

int32_t VertexBuffer::getNumVertices() const {
    return vertexCount;
}

std::shared_ptr<VertexArray> VertexBuffer::getPositions(
    std::optional<std::span<float>> scaleBias) const {
    if (scaleBias) {
        // The layout is scale, then x, y and z bias. It is filled even when there are no positions
        // and null is returned.
        requireScaleBias(*scaleBias, 4);
        (*scaleBias)[0] = vertexScale;
        for (size_t i = 0; i < 3; ++i) {
            (*scaleBias)[i + 1] = vertexBias ? (*vertexBias)[i] : 0.0f;
        }
    }
    return vertices;
}

std::shared_ptr<VertexArray> VertexBuffer::getTexCoords(
    int32_t index, std::optional<std::span<float>> scaleBias) const {
    checkUnit(index);
    const auto unit = static_cast<size_t>(index);
    if (scaleBias) {
        const std::vector<float>& bias = texBias[unit];
        std::span<float> out = *scaleBias;
        // Without a bias three entries suffice even for three components. The fill below then
        // stops at the end of the span: min(3, 3 - 1) = 2 zeros.
        requireScaleBias(out, bias.empty() ? 3 : bias.size() + 1);
        out[0] = texScale[unit];
        if (!bias.empty()) {
            std::copy(bias.begin(), bias.end(), out.begin() + 1);
        } else {
            // Zero bias for every component that fits, so none is left stale.
            const auto components =
                texCoords[unit] ? static_cast<size_t>(texCoords[unit]->getNumComponents()) : 2;
            std::fill_n(out.begin() + 1, std::min(components, out.size() - 1), 0.0f);
        }
    }
    return texCoords[unit];
}

bool VertexBuffer::getTexVertex(int32_t index, int32_t unit, Vec4f& out) const {
    checkUnit(unit);
    const auto u = static_cast<size_t>(unit);
    if (!texCoords[u]) {
        return false;
    }
    texCoords[u]->getValue(index, out);
    const std::vector<float>& bias = texBias[u];
    // Scaling comes before the bias, as in applyScaleBias: a stored 32 with scale 0.25 and bias 1
    // gives 9. The bias holds at least two values whenever it is not empty.
    out.x = out.x * texScale[u] + (bias.empty() ? 0.0f : bias[0]);
    out.y = out.y * texScale[u] + (bias.empty() ? 0.0f : bias[1]);
    out.z = 0;
    out.w = 1;
    return true;
}

void VertexBuffer::getVertex(int32_t index, Vec4f& out) const {
    // Missing positions are an error here, while the normal and texture coordinate readers return
    // false.
    if (!vertices) {
        throw base::IllegalStateException("vertex buffer has no positions");
    }
    vertices->getValue(index, out);
    // The same order as in applyScaleBias: a stored 100 with scale 0.5 and bias -10 gives 40, so
    // picking or measuring with these values agrees with the transformed geometry.
    out.x *= vertexScale;
    out.y *= vertexScale;
    out.z *= vertexScale;
    if (vertexBias) {
        out.x += (*vertexBias)[0];
        out.y += (*vertexBias)[1];
        out.z += (*vertexBias)[2];
    }
    out.w = 1;
}

int32_t VertexBuffer::getVertexCount() const {
    return vertexCount;
}

VertexBuffer::ClientArrays VertexBuffer::load(int32_t requiredMask, float alphaFactor) {
    ClientArrays out;
    load(requiredMask, alphaFactor, out);
    return out;
}

void VertexBuffer::load(int32_t requiredMask, float alphaFactor, ClientArrays& out) {
    // Positions are needed whatever the mask asks for. With positions and colours present the mask
    // is 5, so a required 3 leaves 5 & 3 = 1 and throws. Nothing in out has changed by then.
    if (!vertices || (arrayMask & requiredMask) != requiredMask) {
        throw base::IllegalStateException("required mask " + std::to_string(requiredMask) +
                                          ", got " + std::to_string(arrayMask));
    }
    out.positionSize = vertices->getNumComponents();
    makeIntBuffer(*vertices, out.positions);
    if (normals) {
        makeIntBuffer(*normals, out.normals);
    } else {
        // out may come from an earlier draw, so an absent array has to be emptied or its old
        // values would be drawn; clear keeps the capacity for reuse.
        out.normals.clear();
    }
    for (size_t unit = 0; unit < texCoords.size(); ++unit) {
        TexCoordArray& coords = out.texCoords[unit];
        if (texCoords[unit]) {
            const VertexArray& array = *texCoords[unit];
            coords.size = array.getNumComponents();
            // getFloatValues fills a span and cannot grow it, so the vector needs its full length
            // first.
            coords.values.resize(static_cast<size_t>(array.length()));
            array.getFloatValues(coords.values);
        } else {
            coords.size = 0;
            coords.values.clear();
        }
    }
    // loadColors sets either the current colour or the colour array, so both are reset to keep the
    // unused one from carrying over.
    out.colors = {};
    out.colorSize = 0;
    out.currentColor = {};
    loadColors(out, alphaFactor);
}

void VertexBuffer::loadColors(ClientArrays& out, float alphaFactor) {
    if (!colors) {
        // ARGB is taken apart into RGBA order. The alpha is truncated here, whereas the per-vertex
        // path below rounds it.
        const auto argb = static_cast<uint32_t>(defaultColor);
        out.currentColor = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                            static_cast<uint8_t>(argb), scaledAlpha(argb >> 24, alphaFactor, 0)};
        return;
    }
    // At a factor of exactly 1 the stored bytes serve as they are, without a copy, so colorSize is
    // the array's own 3 or 4.
    if (alphaFactor == 1.0f) {
        const std::span<const int8_t> bytes = std::as_const(*colors).getByteValues();
        out.colors = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
        out.colorSize = colors->getNumComponents();
        return;
    }
    const auto needed = static_cast<size_t>(vertexCount) * 4;
    // Growing may move the storage, which ends the validity of colour views from earlier loads.
    // vertexCount equals the colour array's entry count, so the indices in the loop are all in
    // range.
    if (colorCache.size() < needed) {
        colorCache.resize(needed);
    }
    for (int32_t i = 0; i < vertexCount; ++i) {
        // getColorValue supplies alpha 255 for three-component colours, so this path can write
        // four bytes per vertex for both layouts.
        const auto argb = static_cast<uint32_t>(colors->getColorValue(i));
        uint8_t* rgba = colorCache.data() + static_cast<size_t>(i) * 4;
        rgba[0] = static_cast<uint8_t>(argb >> 16);
        rgba[1] = static_cast<uint8_t>(argb >> 8);
        rgba[2] = static_cast<uint8_t>(argb);
        rgba[3] = scaledAlpha(argb >> 24, alphaFactor, 0.5f);
    }
    // The view covers only this draw's bytes, since the cache may be longer after a larger array.
    out.colors = {colorCache.data(), needed};
    out.colorSize = 4;
}

void VertexBuffer::setColors(const std::shared_ptr<VertexArray>& array) {
    // No byte values means 16-bit components. Null passes the test and removes the colours, which
    // makes the default colour apply again.
    if (array && (array->getByteValues().empty() || array->getNumComponents() < 3)) {
        throw base::IllegalArgumentException("colours need 3 or 4 8-bit components");
    }
    // updateArray needs the old pointer and may throw, so it has to run before the assignment.
    updateArray(colors.get(), array.get(), COLOR);
    colors = array;
}

void VertexBuffer::setDefaultColor(int32_t argb) {
    defaultColor = argb;
}

void VertexBuffer::setNormals(const std::shared_ptr<VertexArray>& array) {
    if (array && array->getNumComponents() != 3) {
        throw base::IllegalArgumentException("normals need 3 components");
    }
    updateArray(normals.get(), array.get(), NORMAL);
    normals = array;
}

void VertexBuffer::setPositions(const std::shared_ptr<VertexArray>& array) {
    if (array && array->getNumComponents() != 3) {
        throw base::IllegalArgumentException("positions need 3 components");
    }
    updateArray(vertices.get(), array.get(), POSITION);
    vertices = array;
}

void VertexBuffer::setPositions(const std::shared_ptr<VertexArray>& array, float scale,
                                std::optional<std::span<const float>> bias) {
    // Tested before setPositions, which may itself throw on a vertex count, so scale and bias
    // change only once the array has been accepted.
    if (array && bias && bias->size() < 3) {
        throw base::IllegalArgumentException("position bias needs 3 values");
    }
    setPositions(array);
    vertexScale = scale;
    if (array && bias) {
        vertexBias = std::array<float, 3>{(*bias)[0], (*bias)[1], (*bias)[2]};
    } else {
        // Without an array a given bias is dropped, though the scale is still stored.
        vertexBias.reset();
    }
}

void VertexBuffer::setTexCoords(int32_t index, const std::shared_ptr<VertexArray>& array) {
    checkTexCoords(index, array);
    const auto unit = static_cast<size_t>(index);
    // The shift gives 8 for unit 0 and 16 for unit 1, matching the named mask bits.
    updateArray(texCoords[unit].get(), array.get(), TEXCOORD0 << index);
    texCoords[unit] = array;
}

void VertexBuffer::setTexCoords(int32_t index, const std::shared_ptr<VertexArray>& array,
                                float scale, std::optional<std::span<const float>> bias) {
    // The one-array overload repeats this check, but the layout must be known here before the bias
    // length is judged against it.
    checkTexCoords(index, array);
    const auto components = array ? static_cast<size_t>(array->getNumComponents()) : 0;
    if (array && bias && bias->size() < components) {
        throw base::IllegalArgumentException("texture coordinate bias needs " +
                                             std::to_string(components) + " values");
    }
    setTexCoords(index, array);
    const auto unit = static_cast<size_t>(index);
    texScale[unit] = scale;
    if (array && bias) {
        // Surplus values are cut off, so a three-value bias for two-component coordinates keeps
        // two. The stored length then tells getTexCoords how many to return.
        texBias[unit].assign(bias->begin(),
                             bias->begin() + static_cast<std::ptrdiff_t>(components));
    } else {
        texBias[unit].clear();
    }
}

void VertexBuffer::updateArray(const VertexArray* oldArray, const VertexArray* newArray,
                               int32_t bit) {
    if (newArray != nullptr) {
        // Replacing the sole array of 4 vertices by one of 6 moves the count to 6; adding normals
        // for 6 beside positions for 4 throws. The throw comes before any field changes.
        const int32_t count = newArray->getNumEntries();
        // The only array present may change the count; others must match it.
        const bool alone = arrayCount == 0 || (arrayCount == 1 && oldArray != nullptr);
        if (!alone && count != vertexCount) {
            throw base::IllegalArgumentException("vertex count " + std::to_string(count) +
                                                 " differs from " + std::to_string(vertexCount));
        }
        vertexCount = count;
        // A replacement fills a place already counted, so only a newly filled one alters the count
        // and mask.
        if (oldArray == nullptr) {
            ++arrayCount;
            arrayMask |= bit;
        }
    } else if (oldArray != nullptr) {
        arrayMask &= ~bit;
        // Once the last array is gone the count returns to 0 and the next array may set any. Null
        // in place of null changes nothing.
        if (--arrayCount == 0) {
            vertexCount = 0;
        }
    }
}

std::vector<int32_t> VertexBuffer::makeIntBufferByte(std::span<const int8_t> values) {
    // The iterator pair selects the range constructor; values keep their sign, so a byte of -1
    // becomes the integer -1.
    return {values.begin(), values.end()};
}

std::vector<int32_t> VertexBuffer::makeIntBufferShort(std::span<const int16_t> values) {
    return {values.begin(), values.end()};
}

// createClone and cloneData both depend on this list, so a field added to the class must be added
// here or their results keep its default.
void VertexBuffer::copyState(VertexBuffer& to) const {
    // The arrays are shared; the tables and biases become the target's own copies.
    to.vertexCount = vertexCount;
    to.arrayCount = arrayCount;
    to.arrayMask = arrayMask;
    to.vertices = vertices;
    to.normals = normals;
    to.colors = colors;
    to.texCoords = texCoords;
    to.vertexScale = vertexScale;
    to.vertexBias = vertexBias;
    to.texScale = texScale;
    to.texBias = texBias;
    to.defaultColor = defaultColor;
}

void VertexBuffer::checkUnit(int32_t index) {
    // Negative numbers must be caught here because callers cast the index to size_t afterwards.
    if (index < 0 || index >= NUM_TEXTURE_UNITS) {
        throw base::IndexOutOfBoundsException("texture unit " + std::to_string(index));
    }
}

void VertexBuffer::checkTexCoords(int32_t index, const std::shared_ptr<VertexArray>& array) const {
    checkUnit(index);
    // Only the upper limit needs a test, as a VertexArray has at least two components.
    if (array && array->getNumComponents() > 3) {
        throw base::IllegalArgumentException("texture coordinates need 2 or 3 components");
    }
}

void VertexBuffer::makeIntBuffer(const VertexArray& array, std::vector<int32_t>& out) {
    const auto bytes = array.getByteValues();
    // An array always has values of one width, so empty bytes mean 16-bit storage. assign reuses
    // the capacity out already has.
    if (!bytes.empty()) {
        out.assign(bytes.begin(), bytes.end());
        return;
    }
    const auto shorts = array.getShortValues();
    out.assign(shorts.begin(), shorts.end());
}

}  // namespace m3g
