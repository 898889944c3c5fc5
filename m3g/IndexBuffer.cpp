/*
 * Wraps the filling overload of draw to return a fresh vector.
 */
#include "m3g/IndexBuffer.h"

namespace m3g {

std::vector<IndexBuffer::StripDraw> IndexBuffer::draw() {
    std::vector<StripDraw> out;
    draw(out);
    return out;
}

}  // namespace m3g
