#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/IndexBuffer.h"

namespace m3g {

// Triangle strips, either implicit (consecutive vertices from firstIndex) or
// explicit (a list of vertex indices). Missing arrays are std::nullopt.
class TriangleStripArray : public IndexBuffer {
  public:
    TriangleStripArray(int32_t firstIndex, std::optional<std::span<const int32_t>> stripLengths);
    TriangleStripArray(std::optional<std::span<const int32_t>> indices,
                       std::optional<std::span<const int32_t>> stripLengths);

    std::shared_ptr<Object3D> createClone() const override;
    using IndexBuffer::draw;
    void draw(std::vector<StripDraw>& out) override;
    // No winding swap on odd triangles.
    bool getIndices(int32_t triangle, std::span<int32_t> out) override;
    int32_t getMaxIndex() override;

  private:
    TriangleStripArray() = default;
    // Recomputes stripIndices and maxIndex.
    void validate();

    // Held at full width: an explicit strip may be longer than 65535.
    std::vector<int32_t> stripLengths;
    // Empty for implicit strips.
    std::vector<uint16_t> indices;
    int32_t firstIndex = 0;
    int32_t maxIndex = -1;
    int32_t numTriangles = 0;
    std::vector<std::vector<uint16_t>> stripIndices;
    bool dirtyState = true;
};

}  // namespace m3g
