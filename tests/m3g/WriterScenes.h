#pragma once

#include <cstdint>
#include <vector>

namespace m3gtest {

// A scene of the size handset scenes have: a lit, textured, coloured mesh of
// `vertices` vertices in one strip, a camera and a light in a World, all in
// one compressed section after the header, written by SceneWriter.
struct WrittenScene {
    std::vector<int8_t> file;
    // The compressed objects and the length they inflate to.
    std::vector<uint8_t> payload;
    uint32_t inflatedLength = 0;
};

WrittenScene writeMeshScene(int32_t vertices);

// A World of `quads` textured squares in a row before its camera, each with
// a texture and an 8 x 8 picture of its own, in one uncompressed section.
std::vector<int8_t> writeTexturedScene(int32_t quads);

}  // namespace m3gtest
