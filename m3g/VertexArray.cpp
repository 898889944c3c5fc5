/*
 * Stores the components of all vertices interleaved in one of two vectors and converts them to
 * floats, packed colours or morphed values. The constructor fills exactly one vector, and because
 * it demands at least one vertex that vector is never empty, so the other methods take an empty
 * one as the sign of the other width. Morphing overwrites the stored values, yet reads its base
 * from floats the caller passes in, which getFloatValues or getColorFloatValues can supply
 * beforehand. Bytes are signed in storage; the colour methods reinterpret them as 0..255.
 */
#include "m3g/VertexArray.h"

#include <algorithm>
#include <string>

#include "base/Errors.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

constexpr int32_t MAX_VERTICES = 65535;

// Rounds half away from zero.
int32_t roundToInt(float v) {
    // toInt truncates toward zero, so the half must carry the sign of v: -2.5 becomes -3.0 and
    // then -3, while adding +0.5 would end at -2.
    return Util::toInt(v >= 0 ? v + 0.5f : v - 0.5f);
}

}  // namespace

VertexArray::VertexArray(int32_t numVertices, int32_t components, int32_t componentSize)
    : numEntries(numVertices), numComponents(components) {
    // The lower bound matters beyond plain validation: with no vertices both vectors would be
    // empty and the component width could no longer be told.
    if (numVertices < 1 || numVertices > MAX_VERTICES) {
        throw base::IllegalArgumentException("vertex count " + std::to_string(numVertices) +
                                             " outside 1..65535");
    }
    if (components < 2 || components > 4) {
        throw base::IllegalArgumentException("component count " + std::to_string(components) +
                                             " outside 2..4");
    }
    if (componentSize != 1 && componentSize != 2) {
        throw base::IllegalArgumentException("component size " + std::to_string(componentSize) +
                                             " is neither 1 nor 2");
    }
    // The checks above limit this to 65535 * 4 = 262140, so the 32-bit products in length() and in
    // the index arithmetic cannot overflow.
    const auto size = static_cast<size_t>(numVertices) * static_cast<size_t>(components);
    if (componentSize == 1) {
        byteValues.assign(size, 0);
    } else {
        shortValues.assign(size, 0);
    }
}

std::shared_ptr<Object3D> VertexArray::createClone() const {
    // The clone gets its own values, so writing to either array leaves the other as it was.
    auto clone = cloneData();
    clone->copy(*this);
    return clone;
}

std::shared_ptr<VertexArray> VertexArray::cloneData() const {
    // The width is recovered from the vector in use. Shapes then agree by construction, so the
    // check in copyData passes.
    auto clone =
        std::make_shared<VertexArray>(numEntries, numComponents, byteValues.empty() ? 2 : 1);
    clone->copyData(*this);
    return clone;
}

void VertexArray::copyData(const VertexArray& source) {
    // A differing shape has to be refused, because assigning the vectors would leave their sizes
    // out of step with numEntries and numComponents, which this method does not change.
    if (!isCompatible(&source)) {
        throw base::IllegalArgumentException("vertex arrays differ in shape");
    }
    byteValues = source.byteValues;
    shortValues = source.shortValues;
}

std::span<int8_t> VertexArray::getByteValues() {
    return byteValues;
}

std::span<const int8_t> VertexArray::getByteValues() const {
    return byteValues;
}

void VertexArray::getColorFloatValues(std::span<float> out) const {
    // A 16-bit array has no byte values, so out stays untouched and no exception is thrown.
    if (out.size() < byteValues.size()) {
        throw base::IllegalArgumentException("colour value array too short");
    }
    for (size_t i = 0; i < byteValues.size(); ++i) {
        // Going through uint8_t drops the sign: a stored -1 comes out as 255.
        out[i] = static_cast<float>(static_cast<uint8_t>(byteValues[i]));
    }
}

int32_t VertexArray::getColorValue(int32_t index) const {
    if (byteValues.empty()) {
        throw base::RuntimeException("colours need 8-bit components");
    }
    checkIndex(index);
    // The cast to uint8_t comes first so that a negative byte is not sign-extended over the other
    // channels when the parts are combined.
    const auto at = [&](int32_t c) {
        return static_cast<uint32_t>(
            static_cast<uint8_t>(byteValues[static_cast<size_t>(index * numComponents + c)]));
    };
    // With three components, stored bytes (-1, 0, 127) give 0xFFFF007F.
    const uint32_t alpha = numComponents >= 4 ? at(3) : 0xFF;
    return static_cast<int32_t>((alpha << 24) | (at(0) << 16) | (at(1) << 8) | at(2));
}

void VertexArray::getFloatValues(std::span<float> out) const {
    // A longer span is accepted, and its entries past length() keep their contents.
    if (out.size() < static_cast<size_t>(length())) {
        throw base::IllegalArgumentException("value array too short");
    }
    for (size_t i = 0; i < static_cast<size_t>(length()); ++i) {
        out[i] = rawValue(i);
    }
}

int32_t VertexArray::getNumComponents() const {
    return numComponents;
}

int32_t VertexArray::getNumEntries() const {
    return numEntries;
}

std::span<int16_t> VertexArray::getShortValues() {
    return shortValues;
}

std::span<const int16_t> VertexArray::getShortValues() const {
    return shortValues;
}

void VertexArray::getValue(int32_t index, Vec4f& out) const {
    checkIndex(index);
    // Vertices lie one after another: in a three-component array vertex 2 starts at value 6.
    const auto base = static_cast<size_t>(index * numComponents);
    out.x = rawValue(base);
    out.y = rawValue(base + 1);
    out.z = numComponents >= 3 ? rawValue(base + 2) : 0.0f;
    out.w = numComponents >= 4 ? rawValue(base + 3) : 1.0f;
}

bool VertexArray::isCompatible(const VertexArray* other) const {
    // Null counts as incompatible, so checkMorphArguments can pass a target's raw pointer without
    // testing it first.
    return other != nullptr && other->byteValues.empty() == byteValues.empty() &&
           other->numComponents == numComponents && other->numEntries == numEntries;
}

int32_t VertexArray::length() const {
    return numEntries * numComponents;
}

void VertexArray::morph(std::span<const std::shared_ptr<VertexArray>> targets,
                        std::span<const float> weights, std::span<const float> baseValues,
                        float baseWeight) {
    // All arguments are checked before the first write, so a refused call leaves the stored values
    // as they were; blend relies on this check too, since it dereferences targets without testing
    // them.
    checkMorphArguments(targets, weights, baseValues);
    for (size_t i = 0; i < static_cast<size_t>(length()); ++i) {
        const int32_t v =
            roundToInt(blend(i, targets, weights, baseValues, baseWeight, Reading::SIGNED));
        // Only the low bits are kept: out-of-range results wrap.
        if (byteValues.empty()) {
            shortValues[i] = static_cast<int16_t>(v);
        } else {
            // A blend of 130, for example, is stored as -126.
            byteValues[i] = static_cast<int8_t>(v);
        }
    }
}

void VertexArray::morphColors(std::span<const std::shared_ptr<VertexArray>> targets,
                              std::span<const float> weights, std::span<const float> baseValues,
                              float baseWeight) {
    // This return precedes the argument check, so a 16-bit array also ignores mismatched targets
    // or short spans without an exception.
    if (byteValues.empty()) {
        return;
    }
    checkMorphArguments(targets, weights, baseValues);
    for (size_t i = 0; i < byteValues.size(); ++i) {
        const float v = blend(i, targets, weights, baseValues, baseWeight, Reading::UNSIGNED);
        // Adding half before truncation rounds to nearest, and the clamp handles both ends: 99.6
        // gives 99.6 + 0.5 = 100.1 and so 100, while 300 gives 255. A result of 200 is stored as
        // the byte -56, which getColorValue reads back as 200.
        byteValues[i] = static_cast<int8_t>(Util::clamp(Util::toInt(v + 0.5f), 0, 255));
    }
}

void VertexArray::set(int32_t firstVertex, int32_t numVertices,
                      std::optional<std::span<const int8_t>> values) {
    // The width is tested before the values, so a missing span given to the wrong overload reports
    // the state, not the null.
    if (byteValues.empty()) {
        throw base::IllegalStateException("array holds 16-bit components");
    }
    setValues(byteValues, firstVertex, numVertices, values);
}

void VertexArray::set(int32_t firstVertex, int32_t numVertices,
                      std::optional<std::span<const int16_t>> values) {
    if (shortValues.empty()) {
        throw base::IllegalStateException("array holds 8-bit components");
    }
    setValues(shortValues, firstVertex, numVertices, values);
}

template <class T>
void VertexArray::setValues(std::vector<T>& storage, int32_t firstVertex, int32_t numVertices,
                            std::optional<std::span<const T>> values) {
    // This comes first because the size is read from the span below.
    if (!values) {
        throw base::NullPointerException("values are null");
    }
    // 64-bit products: a huge count must not wrap into a small one.
    const int64_t needed = int64_t{numVertices} * numComponents;
    // A negative count makes needed negative and would pass the size comparison, hence its own
    // test; after it, the cast to size_t for the copy is sound.
    if (numVertices < 0 || static_cast<int64_t>(values->size()) < needed) {
        throw base::IllegalArgumentException("values hold " + std::to_string(values->size()) +
                                             " of " + std::to_string(needed));
    }
    // The sum is 64-bit for the same reason as the product. A count of zero is accepted even at
    // firstVertex == numEntries and copies nothing.
    if (firstVertex < 0 || int64_t{firstVertex} + numVertices > numEntries) {
        throw base::IndexOutOfBoundsException("vertices " + std::to_string(firstVertex) + " + " +
                                              std::to_string(numVertices) + " of " +
                                              std::to_string(numEntries));
    }
    std::copy_n(values->begin(), static_cast<size_t>(needed),
                storage.begin() + int64_t{firstVertex} * numComponents);
}

float VertexArray::blend(size_t i, std::span<const std::shared_ptr<VertexArray>> targets,
                         std::span<const float> weights, std::span<const float> baseValues,
                         float baseWeight, Reading reading) const {
    // The base is taken from baseValues, not from the stored values, so repeated morphs do not add
    // up on earlier results. Base 10 at weight 0.5 with one target value 20 at weight 0.25 gives 5
    // + 5 = 10.
    float v = baseWeight * baseValues[i];
    for (size_t j = 0; j < targets.size(); ++j) {
        const VertexArray& t = *targets[j];
        // The unsigned reading indexes byteValues directly. That holds because morphColors alone
        // asks for it, after ruling out 16-bit storage here and having every target matched to
        // this array.
        const float value = reading == Reading::UNSIGNED
                                ? static_cast<float>(static_cast<uint8_t>(t.byteValues[i]))
                                : t.rawValue(i);
        v += value * weights[j];
    }
    return v;
}

void VertexArray::checkMorphArguments(std::span<const std::shared_ptr<VertexArray>> targets,
                                      std::span<const float> weights,
                                      std::span<const float> baseValues) const {
    for (const auto& target : targets) {
        if (!isCompatible(target.get())) {
            throw base::IllegalStateException("morph target does not match the base array");
        }
    }
    // Surplus weights or base values are allowed and ignored; with no targets the weights may be
    // empty and the result is the weighted base alone.
    if (weights.size() < targets.size() || baseValues.size() < static_cast<size_t>(length())) {
        throw base::IllegalArgumentException("too few morph weights or base values");
    }
}

float VertexArray::rawValue(size_t i) const {
    return byteValues.empty() ? static_cast<float>(shortValues[i])
                              : static_cast<float>(byteValues[i]);
}

void VertexArray::checkIndex(int32_t index) const {
    // Callers multiply the index by numComponents only after this check, which keeps the product
    // inside the vector.
    if (index < 0 || index >= numEntries) {
        throw base::IndexOutOfBoundsException("vertex " + std::to_string(index) + " of " +
                                              std::to_string(numEntries));
    }
}

}  // namespace m3g
