#pragma once

#include <cstdint>
#include <vector>

namespace m3gtest {

// Vertex values written delta-encoded by the scene of every object type.
extern const std::vector<int16_t> DELTA_POSITIONS;
extern const std::vector<int8_t> DELTA_COLORS;

// Every object type of the format, cross-referenced, in a header section,
// an uncompressed section and a compressed one. Its roots are the objects
// with indices 3, 4, 8, 21, 22, 25 and the World, 42.
std::vector<int8_t> everyObjectScene();

// A World holding a Camera, which is also its active camera.
std::vector<int8_t> worldWithCamera();

}  // namespace m3gtest
