#pragma once

#include <cstdint>
#include <memory>

namespace m3g {
class Camera;
class Light;
class Mesh;
class Texture2D;
class World;
}  // namespace m3g

namespace m3gtest {

// Small scenes the renderer's tests and benchmarks draw.
struct QuadSpec {
    // Corners in scene units on the plane z.
    float x0 = -1;
    float y0 = -1;
    float x1 = 1;
    float y1 = 1;
    float z = 0;
    int32_t argb = static_cast<int32_t>(0xFFFFFFFFu);
    // A white material, so that lights decide the colour.
    bool lit = false;
    std::shared_ptr<m3g::Texture2D> texture = nullptr;
    int32_t layer = 0;
};

// One strip of two triangles facing +z, with normals and, when textured,
// texture coordinates (0, 0) at the top left to (1, 1) at the bottom right.
std::shared_ptr<m3g::Mesh> makeQuad(const QuadSpec& spec);

// A grid of rows x columns cells covering -1..1 in x and y at z 0: one
// shared vertex per grid point with texture coordinates over 0..1, one
// strip per row of cells.
std::shared_ptr<m3g::Mesh> makeGrid(int32_t rows, int32_t columns, bool lit);

// A perspective camera at (0, 0, distance) looking down -z, 60 degrees, aspect 1.
std::shared_ptr<m3g::Camera> makeCamera(float distance);

// A world with that camera active and, when lit, one directional light.
std::shared_ptr<m3g::World> makeWorld(const std::shared_ptr<m3g::Camera>& camera, bool lit);

}  // namespace m3gtest
