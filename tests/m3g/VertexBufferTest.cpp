/*
 * Exercises the vertex buffer by attaching small arrays and then checking its vertex count, array
 * mask, scale and bias, loaded draw data, default colour animation and copies. The mask is read by
 * asking a load for every bit and parsing the refusal, so those checks depend on the exact wording
 * of the message. Scale and bias are read into storage prefilled with -9, which reveals the
 * elements a getter left alone. Where a call is refused, the tests go on to check that the earlier
 * state survived.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Transform.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

using m3g::AnimationController;
using m3g::AnimationTrack;
using m3g::KeyframeSequence;
using m3g::Object3D;
using m3g::Transform;
using m3g::Vec4f;
using m3g::VertexArray;
using m3g::VertexBuffer;

namespace {

using Floats = std::vector<float>;
using Array = std::shared_ptr<VertexArray>;

// The defaults make a zero-filled 16-bit array of three components, which suits positions and
// normals. Colours must ask for size 1, since 16-bit ones are refused.
Array array(int32_t vertices, int32_t components = 3, int32_t size = 2) {
    return std::make_shared<VertexArray>(vertices, components, size);
}

// Derives the vertex count from the list, so the number of values should be a multiple of the
// component count.
Array bytes(int32_t components, const std::vector<int8_t>& values) {
    auto a = array(static_cast<int32_t>(values.size()) / components, components, 1);
    a->set(0, a->getNumEntries(), values);
    return a;
}

Array shorts(int32_t components, const std::vector<int16_t>& values) {
    auto a = array(static_cast<int32_t>(values.size()) / components, components, 2);
    a->set(0, a->getNumEntries(), values);
    return a;
}

// The array mask, as the refusal of a load that requires every bit reports it.
int32_t maskOf(VertexBuffer& vb) {
    // A required mask of -1 has all 32 bits set, which the five array bits can never satisfy, so
    // the load is expected to throw and report what it found.
    try {
        vb.load(-1, 1);
    } catch (const base::IllegalStateException& e) {
        const std::string prefix = "required mask -1, got ";
        // The number is cut out by position, so the message has to begin with exactly this prefix
        // for the parse to mean anything.
        EXPECT_EQ(0u, e.getMessage().find(prefix)) << e.getMessage();
        return std::stoi(e.getMessage().substr(prefix.size()));
    }
    // Reached only when the load returned normally. The -1 below matches no mask that a test
    // expects, so the caller's comparison fails as well.
    ADD_FAILURE() << "load requiring every bit succeeded";
    return -1;
}

Floats asFloats(const Vec4f& v) {
    return {v.x, v.y, v.z, v.w};
}

Floats positionScaleBias(const VertexBuffer& vb) {
    // The result is the scale followed by the x, y and z bias. A -9 left in it means the getter
    // did not write that element.
    Floats out(4, -9);
    vb.getPositions(std::span<float>(out));
    return out;
}

// Two-component coordinates fill only three elements, so with the default length of 4 the last one
// keeps its -9.
Floats texScaleBias(const VertexBuffer& vb, int32_t unit, size_t length = 4) {
    Floats out(length, -9);
    vb.getTexCoords(unit, std::span<float>(out));
    return out;
}

// Takes the vector by const reference and transforms a copy, because the transform works in place.
// The tolerance allows for float rounding in the matrix product.
void expectPoint(const Floats& expected, const Transform& t, const Vec4f& in) {
    Vec4f v = in;
    t.transform(v);
    const Floats actual = asFloats(v);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "component " << i;
    }
}

}  // namespace

TEST(VertexBufferTest, NewBufferIsEmptyWhite) {
    VertexBuffer vb;
    EXPECT_EQ(0, vb.getVertexCount());
    EXPECT_EQ(static_cast<int32_t>(0xFFFFFFFFu), vb.getDefaultColor());
    EXPECT_EQ(0, maskOf(vb));
    EXPECT_EQ(Floats({1, 0, 0, 0}), positionScaleBias(vb));
    // An unused texture unit still reports a scale of 1 and two zero biases; the fourth element is
    // not touched.
    EXPECT_EQ(Floats({1, 0, 0, -9}), texScaleBias(vb, 1));

    // Removing what is not there changes nothing.
    vb.setNormals(nullptr);
    vb.setTexCoords(1, nullptr, 2, std::nullopt);
    EXPECT_EQ(0, maskOf(vb));
    EXPECT_EQ(0, vb.getVertexCount());
}

TEST(VertexBufferTest, ArrayBookkeeping) {
    using Step = std::function<void(VertexBuffer&)>;
    // All steps but the last must succeed; the last one is refused when refusedLast is set. The
    // mask adds 1 for positions, 2 for normals, 4 for colours, 8 for texture unit 0 and 16 for
    // unit 1, so all five give 31.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool refusedLast;
        int32_t count;
        int32_t mask;
    };
    const auto positions = [](int32_t n) {
        return [n](VertexBuffer& vb) { vb.setPositions(array(n), 1, std::nullopt); };
    };
    // A count of 0 passes a null array, which removes the normals. The colour and texture helpers
    // follow the same convention, while removing positions has a step of its own.
    const auto normals = [](int32_t n) {
        return [n](VertexBuffer& vb) { vb.setNormals(n ? array(n) : nullptr); };
    };
    const auto colors = [](int32_t n) {
        return [n](VertexBuffer& vb) { vb.setColors(n ? array(n, 4, 1) : nullptr); };
    };
    const auto tex = [](int32_t unit, int32_t n) {
        return [unit, n](VertexBuffer& vb) { vb.setTexCoords(unit, n ? array(n, 2) : nullptr); };
    };
    const Step noPositions = [](VertexBuffer& vb) { vb.setPositions(nullptr); };
    // The count is fixed by whichever arrays are attached. A lone array may be swapped for one of
    // another length, but with normals of 4 still present, positions of 6 are refused. Once the
    // last array is gone the count drops to 0 and any length is welcome again.
    const Case cases[] = {
        {"first array sets the count", {positions(4)}, false, 4, 1},
        {"the only array may change it", {positions(4), positions(6)}, false, 6, 1},
        {"replacing one of two must match", {positions(4), normals(4), positions(6)}, true, 4, 3},
        {"adding must match", {normals(4), colors(5)}, true, 4, 2},
        {"every kind", {positions(3), normals(3), colors(3), tex(0, 3), tex(1, 3)}, false, 3, 31},
        {"removing keeps the others' count", {positions(4), normals(4), noPositions}, false, 4, 2},
        {"removing the last clears it", {tex(1, 4), tex(1, 0)}, false, 0, 0},
        {"emptied buffer takes a new count", {colors(4), colors(0), normals(9)}, false, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexBuffer vb;
        for (size_t i = 0; i + 1 < c.steps.size(); ++i) {
            c.steps[i](vb);
        }
        if (c.refusedLast) {
            EXPECT_THROW(c.steps.back()(vb), base::IllegalArgumentException);
        } else {
            c.steps.back()(vb);
        }
        // For a refused last step these are the values that the earlier steps left: positions and
        // normals of 4 still give count 4 and mask 3.
        EXPECT_EQ(c.count, vb.getVertexCount());
        EXPECT_EQ(c.count, vb.getNumVertices());
        EXPECT_EQ(c.mask, maskOf(vb));
    }
}

TEST(VertexBufferTest, RefusedSettersChangeNothing) {
    using Call = std::function<void(VertexBuffer&)>;
    struct Case {
        const char* name;
        Call call;
        bool index;  // else an illegal argument
    };
    // Two bias values are too few for three components, which is the fault in both cases that use
    // this list.
    const Floats two{1, 2};
    // Each call breaks one rule while the rest of it fits the buffer; arrays have 4 vertices
    // unless the count itself is under test. The call for unit -1 passes null, showing that the
    // unit is checked even when there is nothing to attach.
    const Case cases[] = {
        {"two-component positions",
         [](VertexBuffer& vb) { vb.setPositions(array(4, 2), 1, std::nullopt); }, false},
        {"short position bias", [&](VertexBuffer& vb) { vb.setPositions(array(4), 5, two); },
         false},
        {"positions of another count", [](VertexBuffer& vb) { vb.setPositions(array(5)); }, false},
        {"two-component normals", [](VertexBuffer& vb) { vb.setNormals(array(4, 2)); }, false},
        {"16-bit colours", [](VertexBuffer& vb) { vb.setColors(array(4, 3, 2)); }, false},
        {"two-component colours", [](VertexBuffer& vb) { vb.setColors(array(4, 2, 1)); }, false},
        {"texture unit 2",
         [](VertexBuffer& vb) { vb.setTexCoords(2, array(4, 2), 1, std::nullopt); }, true},
        {"texture unit -1", [](VertexBuffer& vb) { vb.setTexCoords(-1, nullptr); }, true},
        {"four texture components",
         [](VertexBuffer& vb) { vb.setTexCoords(0, array(4, 4), 1, std::nullopt); }, false},
        {"texture bias shorter than the components",
         [&](VertexBuffer& vb) { vb.setTexCoords(1, array(4, 3), 5, two); }, false},
    };
    const Floats bias{7, 8, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexBuffer vb;
        const Array positions = array(4);
        const Array coords = array(4, 3);
        // The scales 2 and 3 differ from the 1 and 5 that the refused calls pass, so a scale
        // stored before the refusal would be noticed below.
        vb.setPositions(positions, 2, bias);
        vb.setTexCoords(1, coords, 3, bias);
        if (c.index) {
            EXPECT_THROW(c.call(vb), base::IndexOutOfBoundsException);
        } else {
            EXPECT_THROW(c.call(vb), base::IllegalArgumentException);
        }
        // Shared pointers compare by address, so this demands the very same array and not merely
        // an equal one. Passing an empty optional fetches the array without asking for scale and
        // bias.
        EXPECT_EQ(positions, vb.getPositions(std::nullopt));
        EXPECT_EQ(coords, vb.getTexCoords(1, std::nullopt));
        EXPECT_EQ(nullptr, vb.getNormals());
        EXPECT_EQ(nullptr, vb.getColors());
        EXPECT_EQ(nullptr, vb.getTexCoords(0, std::nullopt));
        EXPECT_EQ(Floats({2, 7, 8, 9}), positionScaleBias(vb));
        EXPECT_EQ(Floats({3, 7, 8, 9}), texScaleBias(vb, 1));
        EXPECT_EQ(VertexBuffer::POSITION | VertexBuffer::TEXCOORD1, maskOf(vb));
        EXPECT_EQ(4, vb.getVertexCount());
    }
}

TEST(VertexBufferTest, PositionScaleAndBias) {
    VertexBuffer vb;
    const Array positions = shorts(3, {1, 2, 3, -4, 5, -6});
    // Only the first three bias values are used; the 99 is surplus and does not appear in the
    // result.
    vb.setPositions(positions, 0.5f, Floats{10, 20, 30, 99});
    EXPECT_EQ(Floats({0.5f, 10, 20, 30}), positionScaleBias(vb));
    Vec4f v;
    vb.getVertex(1, v);
    // Each component is raw * scale + bias: -4 * 0.5 + 10 = 8, 5 * 0.5 + 20 = 22.5 and -6 * 0.5 +
    // 30 = 27.
    EXPECT_EQ(Floats({8, 22.5f, 27, 1}), asFloats(v));

    // The short form keeps the scale and bias; a missing bias is zero.
    vb.setPositions(shorts(3, {2, 2, 2, 4, 4, 4}));
    vb.getVertex(1, v);
    // The new array's 4s go through the earlier settings: 4 * 0.5 + 10 = 12, and likewise 22 and
    // 32.
    EXPECT_EQ(Floats({12, 22, 32, 1}), asFloats(v));
    vb.setPositions(positions, 3, std::nullopt);
    vb.getVertex(0, v);
    EXPECT_EQ(Floats({3, 6, 9, 1}), asFloats(v));
    EXPECT_EQ(Floats({3, 0, 0, 0}), positionScaleBias(vb));

    // Taking the positions away drops the bias with them.
    vb.setPositions(positions, 1, Floats{1, 1, 1});
    // The scale of 4 is still stored although there is no array, while the bias passed in the same
    // call is discarded.
    vb.setPositions(nullptr, 4, Floats{1, 1, 1});
    EXPECT_EQ(Floats({4, 0, 0, 0}), positionScaleBias(vb));
    EXPECT_THROW(vb.getVertex(0, v), base::IllegalStateException);

    Floats three(3);
    // The scale and three biases need four elements, and a shorter span is refused even though no
    // positions are attached.
    EXPECT_THROW(vb.getPositions(std::span<float>(three)), base::IllegalArgumentException);
    EXPECT_EQ(nullptr, vb.getPositions(std::nullopt));
}

TEST(VertexBufferTest, TextureCoordinateScaleAndBias) {
    struct Case {
        const char* name;
        int32_t components;
        std::optional<Floats> bias;
        size_t shortest;   // the smallest scaleBias array accepted
        Floats scaleBias;  // written into an array of 4 prefilled with -9
        Floats vertex;     // getTexVertex of vertex 1, raw (4, -6[, 8])
    };
    // Vertex 1 holds 4 and -6, so a scale of 2 and a bias of 0.5 and 0.25 give 8.5 and -11.75. The
    // third component is not returned: z is 0 even where the raw value is 8. The accepted length
    // is one for the scale plus the bias values, but without a bias three elements suffice for
    // either component count.
    const Case cases[] = {
        {"two components, bias",
         2,
         Floats{0.5f, 0.25f, 7},
         3,
         {2, 0.5f, 0.25f, -9},
         {8.5f, -11.75f, 0, 1}},
        {"three components, bias", 3, Floats{1, 2, 3}, 4, {2, 1, 2, 3}, {9, -10, 0, 1}},
        {"two components, no bias", 2, std::nullopt, 3, {2, 0, 0, -9}, {8, -12, 0, 1}},
        // Every component's zero bias is written when it fits.
        {"three components, no bias", 3, std::nullopt, 3, {2, 0, 0, 0}, {8, -12, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexBuffer vb;
        const std::vector<int16_t> raw = c.components == 2
                                             ? std::vector<int16_t>{1, 1, 4, -6}
                                             : std::vector<int16_t>{1, 1, 1, 4, -6, 8};
        // The span only views the vector held in the case, which outlives the call. Left empty, it
        // stands for no bias.
        std::optional<std::span<const float>> bias;
        if (c.bias) {
            bias = *c.bias;
        }
        vb.setTexCoords(0, shorts(c.components, raw), 2, bias);
        EXPECT_EQ(c.scaleBias, texScaleBias(vb, 0));
        Floats shortest(c.shortest);
        EXPECT_NO_THROW(vb.getTexCoords(0, std::span<float>(shortest)));
        // One element below the accepted minimum must be refused, which shows that the length in
        // the table is the exact limit.
        Floats tooShort(c.shortest - 1);
        EXPECT_THROW(vb.getTexCoords(0, std::span<float>(tooShort)),
                     base::IllegalArgumentException);
        Vec4f v;
        ASSERT_TRUE(vb.getTexVertex(1, 0, v));
        EXPECT_EQ(c.vertex, asFloats(v));
        // Asking for a unit without coordinates returns false and does not throw.
        EXPECT_FALSE(vb.getTexVertex(1, 1, v));
    }

    VertexBuffer vb;
    // Unit 1 is used here so that keeping the scale and bias is also checked outside unit 0, which
    // the table covers.
    vb.setTexCoords(1, array(2, 2), 5, Floats{1, 2});
    // The short form keeps the unit's scale and bias.
    vb.setTexCoords(1, array(2, 2));
    EXPECT_EQ(Floats({5, 1, 2, -9}), texScaleBias(vb, 1));
    EXPECT_THROW(vb.getTexCoords(2, std::nullopt), base::IndexOutOfBoundsException);
    EXPECT_THROW(vb.getTexCoords(-1, std::nullopt), base::IndexOutOfBoundsException);
}

TEST(VertexBufferTest, NormalsAreReadRaw) {
    VertexBuffer vb;
    Vec4f v;
    // Missing normals are reported by the return value, whereas reading a missing position throws.
    EXPECT_FALSE(vb.getNormalVertex(0, v));
    // A position scale of 10 and a bias of 5 are set so that any use of them on the normals would
    // change the result.
    vb.setPositions(shorts(3, {1, 1, 1, 1, 1, 1}), 10, Floats{5, 5, 5});
    vb.setNormals(bytes(3, {0, 0, 127, -128, 64, 0}));
    ASSERT_TRUE(vb.getNormalVertex(1, v));
    // The stored bytes come back signed and unscaled, not normalised to unit length, with w filled
    // in as 1.
    EXPECT_EQ(Floats({-128, 64, 0, 1}), asFloats(v));
}

TEST(VertexBufferTest, ScaleAndBiasGoIntoTheMatrices) {
    VertexBuffer vb;
    vb.setPositions(array(2), 2, Floats{1, 2, 3});
    vb.setTexCoords(0, array(2, 2), 4, Floats{0.5f, 0.25f});
    Transform modelView;
    // The existing translation shows that scale and bias are multiplied onto the matrix rather
    // than replacing it.
    modelView.postTranslate(100, 0, 0);
    std::array<Transform, 2> textures;
    // Unit 1 gets no coordinates, so this scale of 7 must still be there afterwards; an identity
    // matrix could not show a reset.
    textures[1].postScale(7, 7, 7);

    vb.applyScaleBias(modelView, textures);
    // Bias after scale: M' = M * T(bias) * S(scale).
    expectPoint({103, 4, 5, 1}, modelView, Vec4f(1, 1, 1, 1));
    // For the point (1, 1, 1) the sums are 4 + 0.5, 4 + 0.25 and 4 + 0. The scale reaches the
    // third coordinate even though the array has only two components.
    expectPoint({4.5f, 4.25f, 4, 1}, textures[0], Vec4f(1, 1, 1, 1));
    // A unit without coordinates keeps its matrix.
    expectPoint({7, 7, 7, 1}, textures[1], Vec4f(1, 1, 1, 1));

    // Without bias only the scale applies; a three-component bias moves r too.
    VertexBuffer plain;
    plain.setTexCoords(1, array(2, 3), 3, Floats{1, 2, 3});
    Transform identity;
    std::array<Transform, 2> fresh;
    plain.applyScaleBias(identity, fresh);
    // This buffer has no positions, so the model-view matrix must remain the identity.
    expectPoint({1, 1, 1, 1}, identity, Vec4f(1, 1, 1, 1));
    expectPoint({4, 5, 6, 1}, fresh[1], Vec4f(1, 1, 1, 1));
    expectPoint({1, 1, 1, 1}, fresh[0], Vec4f(1, 1, 1, 1));

    std::array<Transform, 1> tooFew;
    // The coordinates sit in unit 1, whose matrix would lie beyond a span of one, so the call must
    // refuse it.
    EXPECT_THROW(plain.applyScaleBias(identity, tooFew), base::IllegalArgumentException);
}

TEST(VertexBufferTest, LoadChecksTheRequiredArrays) {
    struct Case {
        const char* name;
        bool positions;
        int32_t required;
        const char* message;  // nullptr: accepted
    };
    // Positions contribute 1 and normals 2, giving the 3 in the message, against a required 1 + 4
    // = 5. The last case requires nothing and still fails, because a buffer without positions
    // cannot be loaded.
    const Case cases[] = {
        {"positions only", true, VertexBuffer::POSITION, nullptr},
        {"nothing required", true, 0, nullptr},
        {"missing colours", true, VertexBuffer::POSITION | VertexBuffer::COLOR,
         "required mask 5, got 3"},
        {"no positions", false, 0, "required mask 0, got 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexBuffer vb;
        if (c.positions) {
            vb.setPositions(array(2), 1, std::nullopt);
        }
        // Normals are attached in every case although no case requires them, so the accepted loads
        // also show that extra arrays do no harm.
        vb.setNormals(array(2));
        if (c.message == nullptr) {
            EXPECT_NO_THROW(vb.load(c.required, 1));
            continue;
        }
        // The message is compared as well as the type, since the mask helper parses this same
        // text.
        try {
            vb.load(c.required, 1);
            ADD_FAILURE() << "accepted";
        } catch (const base::IllegalStateException& e) {
            EXPECT_EQ(c.message, e.getMessage());
        }
    }
}

TEST(VertexBufferTest, LoadHandsOverIntegersFloatsAndBytes) {
    VertexBuffer vb;
    // The values include both ends of the signed byte range; the scale of 9 and the bias would be
    // obvious in the output if they were applied to it.
    vb.setPositions(bytes(3, {-5, 6, 127, 0, -128, 1}), 9, Floats{1, 1, 1});
    vb.setNormals(shorts(3, {-32768, 0, 32767, 1, 2, 3}));
    vb.setTexCoords(1, shorts(2, {-300, 4, 5, 6}), 2, std::nullopt);
    // Normals are left out of the required mask but are handed over all the same: the mask demands
    // arrays and does not select them.
    const auto arrays = vb.load(VertexBuffer::POSITION | VertexBuffer::TEXCOORD1, 1);

    // Raw values: scale and bias travel in the matrices.
    EXPECT_EQ(3, arrays.positionSize);
    EXPECT_EQ((std::vector<int32_t>{-5, 6, 127, 0, -128, 1}), arrays.positions);
    EXPECT_EQ((std::vector<int32_t>{-32768, 0, 32767, 1, 2, 3}), arrays.normals);
    // A unit without coordinates yields an empty value list, which is how it is told apart from a
    // loaded one.
    EXPECT_TRUE(arrays.texCoords[0].values.empty());
    EXPECT_EQ(2, arrays.texCoords[1].size);
    EXPECT_EQ(Floats({-300, 4, 5, 6}), arrays.texCoords[1].values);
}

TEST(VertexBufferTest, LoadColoursWithAlphaFactor) {
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* name;
        std::vector<int8_t> colours;  // empty: no colour array
        int32_t components;
        float alpha;
        int32_t size;    // colour components passed
        Bytes expected;  // colour bytes, or the current colour
    };
    // Stored alpha is rounded: 255 * 0.5 = 127.5 becomes 128, and 0x40 gives 32. Three-component
    // colours pass through at factor 1 but grow a fourth byte at 0.5, starting from full alpha.
    // The default colour truncates instead, so the same 127.5 ends as 127.
    const Case cases[] = {
        {"stored bytes as they are",
         {-1, 0x10, 0x20, 0x30, 1, 2},
         3,
         1.0f,
         3,
         {0xFF, 0x10, 0x20, 0x30, 1, 2}},
        {"alpha rounded", {1, 2, 3, -1, 4, 5, 6, 0x40}, 4, 0.5f, 4, {1, 2, 3, 128, 4, 5, 6, 32}},
        {"three components are opaque",
         {1, 2, 3, 4, 5, 6},
         3,
         0.5f,
         4,
         {1, 2, 3, 128, 4, 5, 6, 128}},
        {"default colour, alpha truncated", {}, 0, 0.5f, 0, {0x11, 0x22, 0x33, 127}},
        {"default colour unchanged at 1", {}, 0, 1.0f, 0, {0x11, 0x22, 0x33, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexBuffer vb;
        vb.setPositions(array(2), 1, std::nullopt);
        // The integer holds alpha in its top byte, whereas the current colour lists red, green,
        // blue and then alpha.
        vb.setDefaultColor(static_cast<int32_t>(0xFF112233u));
        if (!c.colours.empty()) {
            vb.setColors(bytes(c.components, c.colours));
        }
        const auto arrays = vb.load(0, c.alpha);
        // A size of 0 means that no colour array was passed and the current colour applies.
        EXPECT_EQ(c.size, arrays.colorSize);
        if (c.colours.empty()) {
            EXPECT_TRUE(arrays.colors.empty());
            EXPECT_EQ(c.expected, Bytes(arrays.currentColor.begin(), arrays.currentColor.end()));
        } else {
            EXPECT_EQ(c.expected, Bytes(arrays.colors.begin(), arrays.colors.end()));
        }
    }

    // The cache is refilled for each draw.
    VertexBuffer vb;
    vb.setColors(bytes(4, {1, 2, 3, 100, 4, 5, 6, 100}));
    vb.setPositions(array(2), 1, std::nullopt);
    EXPECT_EQ((Bytes{1, 2, 3, 25, 4, 5, 6, 25}), [&] {
        const auto a = vb.load(0, 0.25f);
        return Bytes(a.colors.begin(), a.colors.end());
    }());
    // Going from 25 to 50 shows that each load starts from the stored alpha of 100. Scaling the
    // previous result again would give 25 * 0.5, about 13.
    EXPECT_EQ((Bytes{1, 2, 3, 50, 4, 5, 6, 50}), [&] {
        const auto a = vb.load(0, 0.5f);
        return Bytes(a.colors.begin(), a.colors.end());
    }());
}

TEST(VertexBufferTest, AnimatesTheDefaultColour) {
    VertexBuffer vb;
    // Builds a track whose sequence has one keyframe of n components. The count has to suit the
    // property: 1 for alpha and 3 for a colour.
    const auto trackOf = [](int32_t property, size_t n) {
        return std::make_shared<AnimationTrack>(
            std::make_shared<KeyframeSequence>(1, static_cast<int32_t>(n),
                                               KeyframeSequence::LINEAR),
            property);
    };
    EXPECT_TRUE(vb.isCompatible(*trackOf(AnimationTrack::ALPHA, 1)));
    EXPECT_TRUE(vb.isCompatible(*trackOf(AnimationTrack::COLOR, 3)));
    // A material colour also has three components, so the refusal must come from the property and
    // not from the component count.
    EXPECT_FALSE(vb.isCompatible(*trackOf(AnimationTrack::DIFFUSE_COLOR, 3)));
    EXPECT_FALSE(vb.isCompatible(*trackOf(AnimationTrack::TRANSLATION, 3)));

    struct Case {
        int32_t property;
        Floats value;
        uint32_t expected;  // from 0x80445566
    };
    // Floats are scaled by 255 and rounded: 0.5 gives 127.5 and so 0x80, and 0.25 gives 63.75 and
    // so 0x40. Longer value lists are accepted, with only the first three used for colour and the
    // first one for alpha.
    const Case cases[] = {
        {AnimationTrack::COLOR, {1, 0, 0.5f}, 0x80FF0080},
        {AnimationTrack::COLOR, {2, -1, 0, 0}, 0x80FF0000},  // clamped; alpha kept
        {AnimationTrack::ALPHA, {0.25f}, 0x40445566},
        {AnimationTrack::ALPHA, {1, 1, 1}, 0xFF445566},
    };
    for (const Case& c : cases) {
        // Each case starts from the same colour, so the bytes that the property does not own can
        // be checked as unchanged.
        vb.setDefaultColor(static_cast<int32_t>(0x80445566u));
        vb.updateProperty(c.property, c.value);
        EXPECT_EQ(c.expected, static_cast<uint32_t>(vb.getDefaultColor())) << c.property;
    }
    // A colour needs three values; both lists are shorter and must be refused.
    for (const Floats& bad : {Floats{}, Floats{1, 1}}) {
        EXPECT_THROW(vb.updateProperty(AnimationTrack::COLOR, bad),
                     base::IndexOutOfBoundsException);
    }
    try {
        vb.updateProperty(AnimationTrack::INTENSITY, Floats{1});
        FAIL();
    } catch (const base::RuntimeException& e) {
        EXPECT_EQ("Invalid animation target property!", e.getMessage());
    }

    // Through a track: an active controller drives the alpha byte.
    auto sequence = std::make_shared<KeyframeSequence>(1, 1, KeyframeSequence::LINEAR);
    sequence->setKeyframe(0, 0, Floats{0.5f});
    sequence->setDuration(10);
    auto track = std::make_shared<AnimationTrack>(sequence, AnimationTrack::ALPHA);
    track->setController(std::make_shared<AnimationController>());
    vb.addAnimationTrack(track);
    // The alpha byte starts at 0, so the 0x80 seen after animating must come from the keyframe
    // value of 0.5, while the other three bytes stay put.
    vb.setDefaultColor(0x00123456);
    vb.animate(0);
    EXPECT_EQ(static_cast<int32_t>(0x80123456u), vb.getDefaultColor());
}

TEST(VertexBufferTest, ReferencesInArrayOrder) {
    auto vb = std::make_shared<VertexBuffer>();
    const Array positions = array(2);
    const Array colours = array(2, 3, 1);
    const Array tex1 = array(2, 2);
    // The arrays are attached in the reverse of the expected order, so the result cannot merely
    // echo the order of the calls.
    vb->setTexCoords(1, tex1);
    vb->setColors(colours);
    vb->setPositions(positions);
    auto sequence = std::make_shared<KeyframeSequence>(1, 3, KeyframeSequence::LINEAR);
    auto track = std::make_shared<AnimationTrack>(sequence, AnimationTrack::COLOR);
    vb->addAnimationTrack(track);

    // The list is sized beforehand for the track and three arrays, and the returned count is
    // asserted before the contents are compared.
    Object3D::References refs(4);
    ASSERT_EQ(4, vb->getReferences(&refs));
    EXPECT_EQ((Object3D::References{track, positions, colours, tex1}), refs);
    tex1->setUserID(5);
    // The user ID sits on an attached array and not on the buffer, so the search has to follow the
    // references.
    EXPECT_EQ(tex1, vb->find(5));
}

TEST(VertexBufferTest, DuplicateSharesArraysButOwnsItsTables) {
    VertexBuffer vb;
    const Array positions = array(2);
    const Array coords = array(2, 2);
    vb.setPositions(positions, 2, Floats{1, 2, 3});
    vb.setTexCoords(0, coords, 3, Floats{4, 5});
    vb.setDefaultColor(0x12345678);
    vb.setUserID(11);
    const auto copy = std::dynamic_pointer_cast<VertexBuffer>(vb.duplicate());
    ASSERT_NE(nullptr, copy);

    EXPECT_EQ(11, copy->getUserID());
    EXPECT_EQ(positions, copy->getPositions(std::nullopt));
    EXPECT_EQ(coords, copy->getTexCoords(0, std::nullopt));
    EXPECT_EQ(0x12345678, copy->getDefaultColor());
    EXPECT_EQ(2, copy->getVertexCount());
    // Mask 9 is positions, 1, plus texture unit 0, 8.
    EXPECT_EQ(9, maskOf(*copy));

    // Later changes to the original stay out of the copy.
    vb.setPositions(positions, 5, Floats{7, 7, 7});
    // Removing one array and adding another on the original changes its mask from 9 to 17, so the
    // copy would show it if the slots were shared.
    vb.setTexCoords(0, nullptr, 6, std::nullopt);
    vb.setTexCoords(1, array(2, 2));
    // The original now has a scale of 5 and a bias of 7, so the old numbers prove that the copy
    // holds its own scale and bias.
    EXPECT_EQ(Floats({2, 1, 2, 3}), positionScaleBias(*copy));
    EXPECT_EQ(Floats({3, 4, 5, -9}), texScaleBias(*copy, 0));
    EXPECT_EQ(nullptr, copy->getTexCoords(1, std::nullopt));
    EXPECT_EQ(9, maskOf(*copy));

    // cloneData copies the arrays themselves.
    const auto data = copy->cloneData();
    EXPECT_EQ(0, data->getUserID());
    ASSERT_NE(nullptr, data->getPositions(std::nullopt));
    // The clone must hold a different array object, while the next check confirms that it has the
    // same shape. The duplicate above, by contrast, returned the same pointer.
    EXPECT_NE(positions, data->getPositions(std::nullopt));
    EXPECT_TRUE(positions->isCompatible(data->getPositions(std::nullopt).get()));
    EXPECT_NE(coords, data->getTexCoords(0, std::nullopt));
    EXPECT_EQ(Floats({2, 1, 2, 3}), positionScaleBias(*data));
    EXPECT_EQ(9, maskOf(*data));
}
