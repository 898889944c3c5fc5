/*
 * Builds the demo scene through one SceneWriter and returns the finished bytes. The header object
 * gets a section of its own, and everything else goes into a second one. Objects are added from
 * the leaves up, because a reference is the index that add returned for an object already written:
 * arrays and strip first, then each square's appearance, vertex buffer and mesh, then camera,
 * light and background, and the World last. The three squares share one set of positions and one
 * strip, and differ by transform, colour and material.
 */
#include "tools/scene-writer/DemoScene.h"

namespace scenewriter {

namespace {

using Body = SceneWriter::Body;

// Type numbers that add writes as the first byte of an object's frame.
constexpr uint8_t APPEARANCE = 3;
constexpr uint8_t BACKGROUND = 4;
constexpr uint8_t CAMERA = 5;
constexpr uint8_t TRIANGLE_STRIP_ARRAY = 11;
constexpr uint8_t LIGHT = 12;
constexpr uint8_t MATERIAL = 13;
constexpr uint8_t MESH = 14;
constexpr uint8_t VERTEX_ARRAY = 20;
constexpr uint8_t VERTEX_BUFFER = 21;
constexpr uint8_t WORLD = 22;

constexpr uint32_t PERSPECTIVE = 50;
constexpr uint32_t DIRECTIONAL = 129;
constexpr uint32_t BORDER = 32;

// Four vertices of 16-bit components, one strip of them.
uint32_t addArray(SceneWriter& w, int size, const std::vector<int32_t>& xyz) {
    // The vertex count is fixed at 4 with three components each, so xyz must hold 12 values.
    Body b;
    b.object3D().byte(static_cast<uint32_t>(size)).byte(3).byte(0).u16(4);
    for (const int32_t v : xyz) {
        // Negative coordinates survive the cast: -1 becomes 0xFFFFFFFF, and u16 keeps its low
        // half, FF FF.
        size == 1 ? b.byte(static_cast<uint32_t>(v)) : b.u16(static_cast<uint32_t>(v));
    }
    return w.add(VERTEX_ARRAY, b);
}

// The shared positions run from -1 to 1, so halfSide works directly as the scale: 1.5 gives a
// square 3 units wide.
struct Square {
    int32_t userID;
    uint32_t argb;
    bool lit;
    float x, y, z, halfSide;
};

}  // namespace

std::vector<int8_t> writeDemoScene(SceneWriter::Compression compression) {
    SceneWriter w;
    w.header();
    // Closing here keeps the header section uncompressed whatever the caller asks for; the
    // compression argument reaches the second section alone.
    w.endSection();

    // Counter-clockwise seen from +z, so the front faces the camera.
    const uint32_t positions = addArray(w, 2, {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0});
    const uint32_t normals = addArray(w, 1, {0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127});
    // An implicit strip: it starts at vertex 0 and has one length, 4, which makes two triangles.
    // The vertex order in positions must therefore stay a zigzag.
    const uint32_t strip =
        w.add(TRIANGLE_STRIP_ARRAY, Body().object3D().byte(0).u32(0).u32(1).u32(4));

    std::vector<uint32_t> meshes;
    // Dividing by depth shows the overlap. Red's right edge is at 0.7 / 6 = 0.12 and green's left
    // edge at -0.4 / 4 = -0.1, so green covers that corner.
    for (const Square& s : {Square{10, 0xFFD02020, false, -0.8f, 0.3f, -6, 1.5f},
                            Square{20, 0xFF20B040, false, 0.6f, -0.5f, -4, 1.0f},
                            Square{30, 0xFF3060FF, true, 2.5f, 1.5f, -8, 1.2f}}) {
        // Index 0 means no material, which leaves the square unlit and drawn in its vertex
        // buffer's default colour.
        uint32_t material = 0;
        if (s.lit) {
            material =
                w.add(MATERIAL,
                      Body().object3D().rgb(0).rgba(s.argb).rgb(0).rgb(0).f32(1).boolean(false));
        }
        const uint32_t appearance =
            w.add(APPEARANCE, Body().object3D().byte(0).ref(0).ref(0).ref(0).ref(material).u32(0));
        // Bias 0 and scale 1 leave the stored positions unchanged. Normals are referenced just for
        // the lit square.
        const uint32_t buffer = w.add(VERTEX_BUFFER, Body()
                                                         .object3D()
                                                         .rgba(s.argb)
                                                         .ref(positions)
                                                         .floats({0, 0, 0})
                                                         .f32(1)
                                                         .ref(s.lit ? normals : 0)
                                                         .ref(0)
                                                         .u32(0));
        meshes.push_back(w.add(
            MESH,
            Body()
                .object3D(s.userID)
                .transformable({s.x, s.y, s.z}, {s.halfSide, s.halfSide, s.halfSide}, 0, {0, 0, 1})
                .node()
                .ref(buffer)
                .u32(1)
                .ref(strip)
                .ref(appearance)));
    }
    const uint32_t camera = w.add(CAMERA, Body()
                                              .object3D(1)
                                              .transformable()
                                              .node()
                                              .byte(PERSPECTIVE)
                                              .floats({60, 320.0f / 240, 0.1f, 100}));
    // Attenuation and spot values have no effect on a directional light, but the fixed field
    // layout still needs them.
    const uint32_t light = w.add(LIGHT, Body()
                                            .object3D(2)
                                            .transformable()
                                            .node()
                                            .floats({1, 0, 0})
                                            .rgb(0xFFFFFF)
                                            .byte(DIRECTIONAL)
                                            .floats({1, 45, 0}));
    const uint32_t background = w.add(BACKGROUND, Body()
                                                      .object3D(3)
                                                      .rgba(0xFF203040)
                                                      .ref(0)
                                                      .byte(BORDER)
                                                      .byte(BORDER)
                                                      .i32(0)
                                                      .i32(0)
                                                      .i32(0)
                                                      .i32(0)
                                                      .boolean(true)
                                                      .boolean(true));
    Body world;
    // The child count is 3 meshes plus camera and light, 5 in all. The second camera reference and
    // the background follow the child list as the active camera and background, so they are not
    // counted.
    world.object3D(4).transformable().node().u32(static_cast<uint32_t>(meshes.size() + 2));
    for (const uint32_t mesh : meshes) world.ref(mesh);
    world.ref(camera).ref(light).ref(camera).ref(background);
    w.add(WORLD, world);
    w.endSection(compression);
    return w.file();
}

}  // namespace scenewriter
