#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "m3g/Object3D.h"

namespace m3g {

// The triangles of a submesh as indices into its vertex buffer.
class IndexBuffer : public Object3D {
  public:
    // One triangle-strip draw: count vertices from first (indices empty), or
    // the listed vertices.
    struct StripDraw {
        int32_t first = 0;
        int32_t count = 0;
        std::vector<uint16_t> indices;
    };

    // The strip draws that cover every triangle, in order.
    virtual std::vector<StripDraw> draw();
    // The same into out, reusing its storage: no allocation once it has grown.
    virtual void draw(std::vector<StripDraw>& out) = 0;
    // The three vertex indices of triangle into out; false past the last triangle.
    virtual bool getIndices(int32_t triangle, std::span<int32_t> out) = 0;
    // The largest vertex index referenced.
    virtual int32_t getMaxIndex() = 0;

  protected:
    IndexBuffer() = default;
};

}  // namespace m3g
