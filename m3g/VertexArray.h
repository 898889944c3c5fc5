#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Object3D.h"
#include "m3g/Vec4f.h"

namespace m3g {

// One per-vertex attribute: numEntries vertices of 2 to 4 signed 8-bit or
// 16-bit components. The component size is told by which array is in use.
class VertexArray : public Object3D {
  public:
    using Object3D::isCompatible;

    // componentSize in bytes: 1 or 2.
    VertexArray(int32_t numVertices, int32_t numComponents, int32_t componentSize);

    std::shared_ptr<Object3D> createClone() const override;

    // A new array of the same shape holding a copy of the values.
    virtual std::shared_ptr<VertexArray> cloneData() const;
    // The values of source, which must have the same shape.
    virtual void copyData(const VertexArray& source);
    // The stored values; empty when the array holds the other component size.
    virtual std::span<int8_t> getByteValues();
    virtual std::span<const int8_t> getByteValues() const;
    // Every 8-bit value read unsigned, 0..255.
    virtual void getColorFloatValues(std::span<float> out) const;
    // 0xAARRGGBB of an 8-bit colour; three components give an opaque colour.
    virtual int32_t getColorValue(int32_t index) const;
    // Every value read signed.
    virtual void getFloatValues(std::span<float> out) const;
    virtual int32_t getNumComponents() const;
    virtual int32_t getNumEntries() const;
    virtual std::span<int16_t> getShortValues();
    virtual std::span<const int16_t> getShortValues() const;
    // Vertex index as (c0, c1, c2 or 0, c3 or 1).
    virtual void getValue(int32_t index, Vec4f& out) const;
    // Same component size, component count and vertex count.
    virtual bool isCompatible(const VertexArray* other) const;
    // numEntries x numComponents
    virtual int32_t length() const;
    // values = baseWeight * baseValues + sum of weights[j] * targets[j], rounded
    // half away from zero and wrapped to the component width.
    virtual void morph(std::span<const std::shared_ptr<VertexArray>> targets,
                       std::span<const float> weights, std::span<const float> baseValues,
                       float baseWeight);
    // The same on unsigned 8-bit colours, clamped to 0..255; 16-bit arrays are left alone.
    virtual void morphColors(std::span<const std::shared_ptr<VertexArray>> targets,
                             std::span<const float> weights, std::span<const float> baseValues,
                             float baseWeight);
    // Vertices first .. first + count - 1; a missing values array is std::nullopt.
    virtual void set(int32_t firstVertex, int32_t numVertices,
                     std::optional<std::span<const int8_t>> values);
    virtual void set(int32_t firstVertex, int32_t numVertices,
                     std::optional<std::span<const int16_t>> values);

  private:
    // How target values are read when blending.
    enum class Reading { SIGNED, UNSIGNED };

    template <class T>
    void setValues(std::vector<T>& storage, int32_t firstVertex, int32_t numVertices,
                   std::optional<std::span<const T>> values);
    // Weighted sum of value i over the base and the targets.
    float blend(size_t i, std::span<const std::shared_ptr<VertexArray>> targets,
                std::span<const float> weights, std::span<const float> baseValues, float baseWeight,
                Reading reading) const;
    void checkMorphArguments(std::span<const std::shared_ptr<VertexArray>> targets,
                             std::span<const float> weights,
                             std::span<const float> baseValues) const;
    float rawValue(size_t i) const;
    void checkIndex(int32_t index) const;

    int32_t numEntries;
    int32_t numComponents;
    std::vector<int8_t> byteValues;
    std::vector<int16_t> shortValues;
};

}  // namespace m3g
