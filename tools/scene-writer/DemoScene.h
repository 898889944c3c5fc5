#pragma once

#include <cstdint>
#include <vector>

#include "tools/scene-writer/SceneWriter.h"

namespace scenewriter {

// The built-in archive's demo scene: a World with a perspective camera at the
// origin looking down -z, a directional light along -z, a dark blue-grey
// background and three square meshes facing the camera. A red one (user id
// 10) at depth 6, a green one (20) at depth 4 covering the red one's lower
// right corner, and a lit blue one (30) at depth 8 to the upper right, partly
// behind the green one. Red and green are unlit, so their pixels are exact.
std::vector<int8_t> writeDemoScene(SceneWriter::Compression compression);

}  // namespace scenewriter
