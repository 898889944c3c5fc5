/*
 * Builds two small scenes in memory by adding object bodies to a SceneWriter and closing sections.
 * Objects go in bottom up, because a later body refers to earlier ones by the index that add
 * returned, and a reference of 0 stands for no object. One builder compresses its second section
 * and then takes that section's framing apart again, so a caller gets the file and the deflated
 * bytes side by side. The other hands back just the file, with geometry shared by its squares and
 * a picture for each.
 */
#include "WriterScenes.h"

#include <cmath>

#include "tools/scene-writer/SceneWriter.h"

namespace m3gtest {

using scenewriter::SceneWriter;
using Body = SceneWriter::Body;

WrittenScene writeMeshScene(int32_t vertices) {
    SceneWriter w;
    w.header();
    w.endSection();
    // Writes one vertex array and returns its index. The size is in bytes per component, and value
    // is asked vertex by vertex, component by component, which is the order the data is stored in.
    // The vertex count goes out as 16 bits, so it must stay below 65536.
    const auto array = [&](int components, int size, auto value) {
        Body b;
        b.object3D().byte(static_cast<uint32_t>(size)).byte(static_cast<uint32_t>(components));
        b.byte(0).u16(static_cast<uint32_t>(vertices));
        for (int32_t v = 0; v < vertices; ++v) {
            for (int c = 0; c < components; ++c) {
                const uint32_t x = value(v, c);
                size == 1 ? b.byte(x) : b.u16(x);
            }
        }
        return w.add(20, b);
    };
    const auto wave = [](int32_t v, int c) {
        // The cast goes through int32_t because turning a negative double straight into an
        // unsigned type is undefined. This way -1 becomes 0xFFFFFFFF, whose low 16 bits still read
        // as -1. For v = 0 and c = 1 the result is 841.
        return static_cast<uint32_t>(static_cast<int32_t>(1000 * std::sin(v * 0.1 + c)));
    };
    const uint32_t positions = array(3, 2, wave);
    const uint32_t normals = array(3, 1, [](int32_t v, int c) { return uint32_t(v * 7 + c * 31); });
    const uint32_t colors = array(4, 1, [](int32_t v, int c) { return uint32_t(v + c * 64); });
    const uint32_t texCoords = array(2, 2, [](int32_t v, int c) { return uint32_t(v * (c + 1)); });
    // The scale of 0.01 brings stored positions of up to 1000 either way down to about 10 units.
    const uint32_t buffer = w.add(21, Body()
                                          .object3D()
                                          .rgba(0xFFFFFFFF)
                                          .ref(positions)
                                          .floats({0, 0, 0})
                                          .f32(0.01f)
                                          .ref(normals)
                                          .ref(colors)
                                          .u32(1)
                                          .ref(texCoords)
                                          .floats({0, 0, 0})
                                          .f32(1.0f / 1024));
    // A single strip starting at vertex 0 and running through the whole buffer, so n vertices give
    // n - 2 triangles.
    const uint32_t strip =
        w.add(11, Body().object3D().byte(0).u32(0).u32(1).u32(static_cast<uint32_t>(vertices)));
    const uint32_t material = w.add(
        13, Body().object3D().rgb(0x333333).rgba(0xFFCCCCCC).rgb(0).rgb(0).f32(10).boolean(false));
    const uint32_t appearance =
        w.add(3, Body().object3D().byte(0).ref(0).ref(0).ref(0).ref(material).u32(0));
    const uint32_t mesh = w.add(
        14, Body().object3D().transformable().node().ref(buffer).u32(1).ref(strip).ref(appearance));
    const uint32_t camera =
        w.add(5, Body().object3D().transformable().node().byte(50).floats({60, 1.33f, 0.1f, 100}));
    const uint32_t light = w.add(
        12,
        Body().object3D().transformable().node().floats({1, 0, 0}).rgb(0xFFFFFF).byte(129).floats(
            {1, 45, 0}));
    // The count of 3 covers the mesh, camera and light. The camera is then named a second time as
    // the active one, and the closing 0 leaves the World without a background.
    w.add(22, Body()
                  .object3D()
                  .transformable()
                  .node()
                  .u32(3)
                  .ref(mesh)
                  .ref(camera)
                  .ref(light)
                  .ref(camera)
                  .ref(0));
    w.endSection(SceneWriter::Compression::ZLIB);

    WrittenScene scene;
    scene.file = w.file();
    // The end of the header section is where the compressed section begins.
    const size_t start = w.sectionEnds().at(0);
    // The file holds signed bytes. Without this cast a byte of 0x80 or more would widen to a
    // negative number and set all the higher bits in get32.
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(scene.file[i]); };
    // Reads a little-endian number: the bytes 10 01 00 00 in hex give 0x110, or 272. Widening
    // before the shift keeps a high top byte out of the sign bit of an int.
    const auto get32 = [&](size_t at) {
        return uint32_t{byteAt(at)} | (uint32_t{byteAt(at + 1)} << 8) |
               (uint32_t{byteAt(at + 2)} << 16) | (uint32_t{byteAt(at + 3)} << 24);
    };
    // A section opens with one byte for its compression, then its total length and its inflated
    // length, four bytes each, which puts the payload at offset 9.
    const uint32_t total = get32(start + 1);
    scene.inflatedLength = get32(start + 5);
    // The total length counts the framing too, and the last four bytes are the checksum. A section
    // of 50 bytes therefore has a payload of 50 - 9 - 4 = 37.
    for (size_t i = start + 9; i < start + total - 4; ++i) {
        scene.payload.push_back(byteAt(i));
    }
    return scene;
}

std::vector<int8_t> writeTexturedScene(int32_t quads) {
    SceneWriter w;
    w.header();
    w.endSection();
    // Corners of a unit square in strip order, with texture coordinates to match.
    Body positions;
    positions.object3D().byte(2).byte(3).byte(0).u16(4);
    for (const uint32_t v : {0u, 1u, 0u, 0u, 0u, 0u, 1u, 1u, 0u, 1u, 0u, 0u}) positions.u16(v);
    Body coordinates;
    coordinates.object3D().byte(2).byte(2).byte(0).u16(4);
    // The second coordinate grows downwards while y grows upwards, so the corner (0, 1, 0) gets
    // (0, 0) and the picture stands upright.
    for (const uint32_t v : {0u, 0u, 0u, 1u, 1u, 0u, 1u, 1u}) coordinates.u16(v);
    const uint32_t positionArray = w.add(20, positions);
    const uint32_t coordinateArray = w.add(20, coordinates);
    // The bias of -0.5 centres the square on its mesh's origin: stored 0 and 1 become -0.5 and
    // 0.5.
    const uint32_t buffer = w.add(21, Body()
                                          .object3D()
                                          .rgba(0xFFFFFFFF)
                                          .ref(positionArray)
                                          .floats({-0.5f, -0.5f, 0})
                                          .f32(1)
                                          .ref(0)
                                          .ref(0)
                                          .u32(1)
                                          .ref(coordinateArray)
                                          .floats({0, 0, 0})
                                          .f32(1));
    const uint32_t strip = w.add(11, Body().object3D().byte(0).u32(0).u32(1).u32(4));
    std::vector<uint32_t> meshes;
    // Buffer and strip are shared by all squares; image, texture, appearance and mesh are made
    // anew for each. With no quads the World holds the camera alone.
    for (int32_t q = 0; q < quads; ++q) {
        std::vector<uint8_t> pixels(8 * 8 * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // One channel of three is bright, chosen by q % 3, so neighbours differ in colour and
            // square 3 looks like square 0 again.
            pixels[i] = static_cast<uint8_t>((i % 3 == static_cast<size_t>(q % 3)) ? 255 : 40);
        }
        const uint32_t image = w.add(
            10,
            Body().object3D().byte(99).boolean(false).u32(8).u32(8).u32(0).u32(192).raw(pixels));
        // Replace, no wrapping, base level, nearest.
        const uint32_t texture = w.add(17, Body()
                                               .object3D()
                                               .transformable()
                                               .ref(image)
                                               .rgb(0)
                                               .byte(228)
                                               .byte(240)
                                               .byte(240)
                                               .byte(208)
                                               .byte(210));
        const uint32_t appearance =
            w.add(3, Body().object3D().byte(0).ref(0).ref(0).ref(0).ref(0).u32(1).ref(texture));
        // Centres the row on x = 0 with a gap of 0.2 between unit squares. Three squares land at
        // -1.2, 0 and 1.2. Halving as a float matters for even counts: two squares land at -0.6
        // and 0.6.
        const float x = 1.2f * (static_cast<float>(q) - static_cast<float>(quads - 1) / 2);
        meshes.push_back(w.add(14, Body()
                                       .object3D()
                                       .transformable({x, 0, -4}, {1, 1, 1}, 0, {0, 0, 1})
                                       .node()
                                       .ref(buffer)
                                       .u32(1)
                                       .ref(strip)
                                       .ref(appearance)));
    }
    const uint32_t camera =
        w.add(5, Body().object3D().transformable().node().byte(50).floats({60, 1, 0.1f, 100}));
    Body world;
    // The child count must equal the references that follow it: the meshes and one camera. The two
    // references after those are the active camera and the absent background.
    world.object3D().transformable().node().u32(static_cast<uint32_t>(meshes.size() + 1));
    for (const uint32_t mesh : meshes) world.ref(mesh);
    world.ref(camera).ref(camera).ref(0);
    w.add(22, world);
    return w.file();
}

}  // namespace m3gtest
