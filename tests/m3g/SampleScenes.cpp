/*
 * Builds two binary M3G scenes in memory for tests that load files. Each object is assembled as a
 * Body whose calls append fields in file order, so moving one call changes the meaning of all
 * bytes after it. Adding a Body under its numeric object type returns an index, which later bodies
 * pass to ref(), with 0 as the null reference. Objects are therefore added before whatever refers
 * to them, which leaves the world for last. The larger scene also covers alternative encodings of
 * the same object type, including some objects that nothing refers to.
 */
#include "SampleScenes.h"

#include "tools/scene-writer/SceneWriter.h"

namespace m3gtest {

// Four vertices of three components. The step in x from 32767 to -32768 is -65535, more than 16
// bits can hold; it is stored as 1, and a reader gets the right value only if its addition wraps
// as well.
const std::vector<int16_t> DELTA_POSITIONS{32767, 0, 0, -32768, 5, 0, 0, -5, 7, 10, 10, -7};
// Four vertices of four components with the same kind of jump in 8 bits: 127 to -128 is -255,
// stored as 1.
const std::vector<int8_t> DELTA_COLORS{127, -128, 0, 1, -128, 127, 5, 2, 0, 0, 0, 0, -1, -1, 9, 3};

namespace {

using scenewriter::SceneWriter;
using Body = SceneWriter::Body;

// Each value as its difference from the same component of the previous
// vertex, wrapped at the width of the type.
template <class T>
std::vector<uint32_t> deltas(const std::vector<T>& values, size_t components) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < values.size(); ++i) {
        // The first vertex has no predecessor, so its values are taken as differences from 0 and
        // come out unchanged.
        const int32_t previous = i >= components ? values[i - components] : 0;
        // For the 8-bit and 16-bit types used here the subtraction is done in 32 bits and cannot
        // overflow. The result still has all its bits; the wrap happens when the caller writes
        // only the low byte or the low 16 bits.
        out.push_back(static_cast<uint32_t>(values[i] - previous));
    }
    return out;
}

// Starts a triangle strip array up to its encoding byte. The caller adds the rest, because its
// layout depends on that byte: 0, 1 and 2 take a single start index of 32, 8 or 16 bits, while
// 128, 129 and 130 take a counted list of indices in those widths. The strip count and lengths
// follow in both cases.
Body strips(uint8_t encoding) {
    Body b;
    b.object3D().byte(encoding);
    return b;
}

}  // namespace

std::vector<int8_t> everyObjectScene() {
    SceneWriter w;
    w.header();
    // The header gets a section to itself, apart from the objects that follow.
    w.endSection();

    Body b;
    // A 2 x 2 RGB image: the palette length is 0, so the 12 bytes are the pixels themselves, 2 * 2
    // * 3. It also carries a user parameter with ID 7 and two bytes of data.
    const uint32_t rgbImage = w.add(10, Body()
                                            .object3D(10, {}, {{7, {'h', 'i'}}})
                                            .byte(99)
                                            .boolean(false)
                                            .u32(2)
                                            .u32(2)
                                            .u32(0)
                                            .u32(12)
                                            .raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // A palette image: 8 bytes hold two RGBA entries, and the two pixels of the 2 x 1 image are
    // the indices 1 and 0 into them.
    w.add(10, Body()
                  .object3D()
                  .byte(100)
                  .boolean(false)
                  .u32(2)
                  .u32(1)
                  .u32(8)
                  .raw({1, 2, 3, 4, 5, 6, 7, 8})
                  .u32(2)
                  .raw({1, 0}));
    // A mutable image ends after its width and height, with no palette and no pixels.
    w.add(10, Body().object3D().byte(96).boolean(true).u32(8).u32(8));
    // The two wrapping modes differ, as do the two filters, so a reader that mixed up either pair
    // would give a wrong result.
    const uint32_t texture = w.add(17, Body()
                                           .object3D(5)
                                           .transformable({1, 2, 3}, {2, 2, 2}, 0, {0, 0, 1})
                                           .ref(rgbImage)
                                           .rgb(0x112233)
                                           .byte(224)
                                           .byte(240)
                                           .byte(241)
                                           .byte(209)
                                           .byte(210));
    // The four flags alternate so that exchanging two neighbours shows. The alpha threshold is a
    // byte, so 128 means 128 / 255, just over one half.
    const uint32_t compositing = w.add(6, Body()
                                              .object3D()
                                              .boolean(false)
                                              .boolean(true)
                                              .boolean(false)
                                              .boolean(true)
                                              .byte(64)
                                              .byte(128)
                                              .f32(1.5f)
                                              .f32(-2));
    // What follows the mode byte depends on it: exponential fog (80) has only a density, while
    // linear fog (81) below has near and far distances.
    const uint32_t fog = w.add(7, Body().object3D().rgb(0x445566).byte(80).f32(0.25f));
    w.add(7, Body().object3D().rgb(0x010101).byte(81).f32(1).f32(10));
    const uint32_t polygon = w.add(
        8,
        Body().object3D().byte(162).byte(164).byte(169).boolean(true).boolean(false).boolean(true));
    // The order is ambient, diffuse, emissive, specular. Only the diffuse colour is written with
    // an alpha byte.
    const uint32_t material = w.add(13, Body()
                                            .object3D()
                                            .rgb(0x102030)
                                            .rgba(0x80405060)
                                            .rgb(0x010203)
                                            .rgb(0x0A0B0C)
                                            .f32(20)
                                            .boolean(true));
    // The layer is a signed byte, so -2 is written as 254. The four state references follow, then
    // the texture count with one reference per texture.
    const uint32_t appearance = w.add(3, Body()
                                             .object3D()
                                             .byte(static_cast<uint8_t>(-2))
                                             .ref(compositing)
                                             .ref(fog)
                                             .ref(polygon)
                                             .ref(material)
                                             .u32(1)
                                             .ref(texture));

    b = Body();
    // Two bytes per component, three components, delta encoding (1) and four vertices. The vertex
    // count must match the number of values written after it, here 12 / 3.
    b.object3D().byte(2).byte(3).byte(1).u16(4);
    for (uint32_t d : deltas(DELTA_POSITIONS, 3)) {
        b.u16(d);
    }
    const uint32_t positions = w.add(20, b);
    // These are plain signed bytes, encoding 0. 0x81 is -127, which makes the fourth normal point
    // along -x.
    const uint32_t normals = w.add(20, Body().object3D().byte(1).byte(3).byte(0).u16(4).raw(
                                           {0, 0, 127, 0, 127, 0, 127, 0, 0, 0x81, 0, 0}));
    b = Body();
    b.object3D().byte(1).byte(4).byte(1).u16(4);
    for (uint32_t d : deltas(DELTA_COLORS, 4)) {
        b.byte(d);
    }
    const uint32_t colors = w.add(20, b);
    b = Body();
    b.object3D().byte(2).byte(2).byte(0).u16(4);
    for (uint32_t v : {0, 0, 1, 0, 0, 1, 1, 1}) {
        b.u16(v);
    }
    const uint32_t texCoords = w.add(20, b);
    // All arrays used here have four vertices, as they describe the same points. Positions are
    // followed by a bias of three floats and a scale; the texture coordinates also take three bias
    // floats although they have only two components.
    const uint32_t vertexBuffer = w.add(21, Body()
                                                .object3D()
                                                .rgba(0x7F112233)
                                                .ref(positions)
                                                .floats({1, 2, 3})
                                                .f32(0.5f)
                                                .ref(normals)
                                                .ref(colors)
                                                .u32(1)
                                                .ref(texCoords)
                                                .floats({0.5f, 0.25f, 0})
                                                .f32(2));
    // An implicit strip from vertex 1 with length 3 uses vertices 1, 2 and 3, the last one that
    // the four-vertex buffers have.
    const uint32_t strip0 = w.add(11, strips(0).u32(1).u32(1).u32(3));
    const uint32_t strip1 = w.add(11, strips(1).byte(0).u32(1).u32(4));
    const uint32_t strip2 = w.add(11, strips(2).u16(0).u32(1).u32(3));
    // In the explicit form the first 4 counts the indices, the 1 counts the strips and the last 4
    // is the strip's length. The lengths have to add up to no more than the indices given.
    const uint32_t strip128 =
        w.add(11, strips(128).u32(4).u32(0).u32(1).u32(2).u32(3).u32(1).u32(4));
    w.add(11, strips(129).u32(3).byte(3).byte(2).byte(1).u32(1).u32(3));
    w.add(11, strips(130).u32(4).u16(0).u16(2).u16(1).u16(3).u32(1).u32(4));

    // Float keyframes, encoding 0: a duration of 100, a valid range from keyframe 0 to 1, three
    // components and two keyframes at times 0 and 50. Three components are what the translation
    // track needs.
    const uint32_t linear = w.add(19, Body()
                                          .object3D()
                                          .byte(176)
                                          .byte(192)
                                          .byte(0)
                                          .u32(100)
                                          .u32(0)
                                          .u32(1)
                                          .u32(3)
                                          .u32(2)
                                          .u32(0)
                                          .floats({1, 2, 3})
                                          .u32(50)
                                          .floats({4, 5, 6}));
    // Byte keyframes, encoding 1, are preceded by a bias and a scale for each component. A value
    // is byte / 255 * scale + bias, so with -1 and 2 the byte 0 means -1 and 255 means 1.
    const uint32_t step = w.add(19, Body()
                                        .object3D()
                                        .byte(180)
                                        .byte(193)
                                        .byte(1)
                                        .u32(40)
                                        .u32(0)
                                        .u32(1)
                                        .u32(1)
                                        .u32(2)
                                        .f32(-1)
                                        .f32(2)
                                        .u32(0)
                                        .byte(0)
                                        .u32(20)
                                        .byte(255));
    // The 16-bit form, encoding 2, divides by 65535 instead. With bias 0 and scale 1 its single
    // keyframe decodes to (0, 0, 0, 1), the identity quaternion for spherical interpolation.
    w.add(19, Body()
                  .object3D()
                  .byte(177)
                  .byte(192)
                  .byte(2)
                  .u32(10)
                  .u32(0)
                  .u32(0)
                  .u32(4)
                  .u32(1)
                  .floats({0, 0, 0, 0})
                  .floats({1, 1, 1, 1})
                  .u32(0)
                  .u16(0)
                  .u16(0)
                  .u16(0)
                  .u16(65535));
    // Floats and integers are mixed here: speed, weight, the active interval 10 to 20, then the
    // reference sequence time as a float and the reference world time as an integer.
    const uint32_t controller =
        w.add(1, Body().object3D().f32(2).f32(0.5f).i32(10).i32(20).f32(3).i32(5));
    const uint32_t translationTrack =
        w.add(2, Body().object3D().ref(linear).ref(controller).u32(275));
    // A track may have no controller, which the null reference covers. The world at the end uses
    // this track.
    const uint32_t alphaTrack = w.add(2, Body().object3D().ref(step).ref(0).u32(256));

    // Two submeshes, each an index buffer followed by its appearance. The second has a null
    // appearance, which is legal and has to survive loading.
    const uint32_t mesh = w.add(14, Body()
                                        .object3D(29, {translationTrack})
                                        .transformable({1, 2, 3}, {1, 1, 1}, 90, {0, 0, 1})
                                        .node()
                                        .ref(vertexBuffer)
                                        .u32(2)
                                        .ref(strip0)
                                        .ref(appearance)
                                        .ref(strip1)
                                        .ref(0));
    // The morph target shares the base mesh's positions, bias and scale, and leaves normals,
    // colours and texture coordinates out.
    const uint32_t target = w.add(21, Body()
                                          .object3D()
                                          .rgba(0xFFFFFFFF)
                                          .ref(positions)
                                          .floats({1, 2, 3})
                                          .f32(0.5f)
                                          .ref(0)
                                          .ref(0)
                                          .u32(0));
    const uint32_t morphing = w.add(15, Body()
                                            .object3D(31)
                                            .transformable()
                                            .node()
                                            .ref(vertexBuffer)
                                            .u32(1)
                                            .ref(strip2)
                                            .ref(appearance)
                                            .u32(1)
                                            .ref(target)
                                            .f32(0.25f));
    // The bone comes before the skeleton that holds it, because a group refers to its children by
    // index.
    const uint32_t bone = w.add(9, Body().object3D(32).transformable().node().u32(0));
    const uint32_t skeleton = w.add(9, Body().object3D(33).transformable().node().u32(1).ref(bone));
    // After the ordinary mesh fields come the skeleton and one bone entry: the bone moves 2
    // vertices from vertex 0 on, with an integer weight of 3. The bone has to be a descendant of
    // the skeleton.
    const uint32_t skinned = w.add(16, Body()
                                           .object3D(34)
                                           .transformable()
                                           .node()
                                           .ref(vertexBuffer)
                                           .u32(1)
                                           .ref(strip128)
                                           .ref(appearance)
                                           .ref(skeleton)
                                           .u32(1)
                                           .ref(bone)
                                           .u32(0)
                                           .u32(2)
                                           .i32(3));
    const uint32_t perspective =
        w.add(5, Body().object3D(35).transformable().node().byte(50).floats({60, 1.5f, 1, 100}));
    // A generic camera stores a whole 4 x 4 matrix in place of the four parameters. The values 1
    // to 16 are all different, so a transposed or shifted read would show.
    b = Body();
    b.object3D(36).transformable().node().byte(48);
    for (int i = 0; i < 16; ++i) {
        b.f32(static_cast<float>(i + 1));
    }
    const uint32_t generic = w.add(5, b);
    const uint32_t parallel =
        w.add(5, Body().object3D(37).transformable().node().byte(49).floats({4, 2, -5, 5}));
    // The node fields are written out one by one to include an alignment. The true flag announces
    // two target bytes and two references: the first axis refers to the perspective camera, and
    // the second has a null reference. The light's own fields start with the attenuation floats.
    const uint32_t light = w.add(12, Body()
                                         .object3D(38)
                                         .transformable()
                                         .boolean(false)
                                         .boolean(false)
                                         .byte(128)
                                         .i32(5)
                                         .boolean(true)
                                         .byte(145)
                                         .byte(144)
                                         .ref(perspective)
                                         .ref(0)
                                         .floats({1, 0.5f, 0.25f})
                                         .rgb(0xFFAA00)
                                         .byte(131)
                                         .floats({2, 30, 10}));
    // The crop starts at (1, 0) and is 1 wide and 2 high, so it stays inside the 2 x 2 image.
    const uint32_t background = w.add(4, Body()
                                             .object3D(39)
                                             .rgba(0x80102030)
                                             .ref(rgbImage)
                                             .byte(33)
                                             .byte(32)
                                             .i32(1)
                                             .i32(0)
                                             .i32(1)
                                             .i32(2)
                                             .boolean(false)
                                             .boolean(true));
    // The crop width is negative, which mirrors the sprite horizontally; its size is still the
    // image's 2 pixels.
    const uint32_t sprite = w.add(18, Body()
                                          .object3D(40)
                                          .transformable()
                                          .node()
                                          .ref(rgbImage)
                                          .ref(appearance)
                                          .boolean(true)
                                          .i32(0)
                                          .i32(0)
                                          .i32(-2)
                                          .i32(2));
    b = Body();
    // The first flag says that no translation, scale and rotation follow; the second says that a
    // full matrix does. Only the matrix may therefore come next.
    b.object3D(41).boolean(false).boolean(true);
    // A translation by (4, 5, 6), row by row.
    b.floats({1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1});
    // The child count must equal the number of references that the loop below writes.
    b.node().u32(8);
    for (uint32_t child :
         {mesh, morphing, skinned, perspective, generic, parallel, light, sprite}) {
        b.ref(child);
    }
    const uint32_t group = w.add(9, b);
    w.endSection();

    // The active camera is also a child of the group, so it lies within the world's own tree. The
    // references reach back into the section before, since object indices run on across sections.
    w.add(22, Body()
                  .object3D(42, {alphaTrack})
                  .transformable()
                  .node()
                  .u32(1)
                  .ref(group)
                  .ref(perspective)
                  .ref(background));
    // Only this last section is compressed, so a reader meets both plain and ZLIB sections in one
    // file.
    w.endSection(SceneWriter::Compression::ZLIB);
    return w.file();
}

std::vector<int8_t> worldWithCamera() {
    SceneWriter w;
    w.header();
    w.endSection();
    const uint32_t camera =
        w.add(5, Body().object3D(1).transformable().node().byte(49).floats({2, 1, -1, 1}));
    // The camera is named twice, as the only child and as the active camera, and the background is
    // null. User IDs 1 and 2 let a test find both objects.
    w.add(22, Body().object3D(2).transformable().node().u32(1).ref(camera).ref(camera).ref(0));
    return w.file();
}

}  // namespace m3gtest
