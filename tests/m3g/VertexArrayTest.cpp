/*
 * Checks the vertex array's construction limits, range-checked writes, reads as vectors and
 * colours, morphing and copying. Small helpers build an 8-bit or 16-bit array from a flat list of
 * values and read the whole contents back, so a test can compare everything at once. The refusal
 * tests fill an array first and read it again after the exception, which would expose a partial
 * write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "m3g/VertexArray.h"

using m3g::Vec4f;
using m3g::VertexArray;

namespace {

using Bytes = std::vector<int8_t>;
using Shorts = std::vector<int16_t>;
using Targets = std::vector<std::shared_ptr<VertexArray>>;

// The vertex count is the list length divided by the component count, rounded down: six values at
// 3 components give 2 vertices. The list should therefore hold whole vertices.
std::shared_ptr<VertexArray> bytes(int32_t components, const Bytes& values) {
    auto a = std::make_shared<VertexArray>(static_cast<int32_t>(values.size()) / components,
                                           components, 1);
    a->set(0, a->getNumEntries(), values);
    return a;
}

std::shared_ptr<VertexArray> shorts(int32_t components, const Shorts& values) {
    auto a = std::make_shared<VertexArray>(static_cast<int32_t>(values.size()) / components,
                                           components, 2);
    a->set(0, a->getNumEntries(), values);
    return a;
}

// The caller supplies the storage, so the vector is sized to the full length first. This works for
// both component sizes and reads bytes as signed.
std::vector<float> floatsOf(const VertexArray& a) {
    std::vector<float> v(static_cast<size_t>(a.length()));
    a.getFloatValues(v);
    return v;
}

// Copying the values out gives a snapshot that later writes to the array cannot change, which the
// before-and-after comparisons depend on.
Shorts shortsOf(const VertexArray& a) {
    const auto s = a.getShortValues();
    return {s.begin(), s.end()};
}

Bytes bytesOf(const VertexArray& a) {
    const auto s = a.getByteValues();
    return {s.begin(), s.end()};
}

}  // namespace

TEST(VertexArrayTest, ShapesAndComponentSizes) {
    struct Case {
        int32_t vertices, components, size;
        bool valid;
    };
    // The table brackets each limit: 65535 vertices pass while 0 and 65536 fail, 2 to 4 components
    // pass while 1 and 5 fail, and only sizes 1 and 2 are accepted.
    const Case cases[] = {
        {1, 2, 1, true},      {65535, 4, 2, true}, {7, 3, 2, true},  {0, 3, 1, false},
        {65536, 3, 1, false}, {-1, 3, 1, false},   {4, 1, 1, false}, {4, 5, 2, false},
        {4, 3, 0, false},     {4, 3, 3, false},    {4, 3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertices) + " x " + std::to_string(c.components) + " size " +
                     std::to_string(c.size));
        if (!c.valid) {
            EXPECT_THROW(VertexArray(c.vertices, c.components, c.size),
                         base::IllegalArgumentException);
            continue;
        }
        const VertexArray a(c.vertices, c.components, c.size);
        EXPECT_EQ(c.vertices, a.getNumEntries());
        EXPECT_EQ(c.components, a.getNumComponents());
        EXPECT_EQ(c.vertices * c.components, a.length());
        // Exactly one storage array, of the full length, starting at zero.
        const size_t n = static_cast<size_t>(a.length());
        EXPECT_EQ(c.size == 1 ? n : 0, a.getByteValues().size());
        EXPECT_EQ(c.size == 2 ? n : 0, a.getShortValues().size());
        for (const float v : floatsOf(a)) {
            // An assertion stops at the first non-zero value; the largest case has 65535 * 4 =
            // 262140 values, which could otherwise each report a failure.
            ASSERT_EQ(0.0f, v);
        }
    }
}

TEST(VertexArrayTest, SetWritesOnlyTheGivenVertices) {
    VertexArray a(4, 2, 2);
    // Starting at vertex 1 with 2 components per vertex, two vertices cover elements 2 to 5. The
    // two 99s are surplus: a list longer than needed is accepted and its tail ignored.
    a.set(1, 2, Shorts{-32768, 32767, 5, -6, 99, 99});
    EXPECT_EQ((Shorts{0, 0, -32768, 32767, 5, -6, 0, 0}), shortsOf(a));
    // A count of zero at the very end is in range and writes nothing.
    a.set(4, 0, Shorts{});
    EXPECT_EQ((Shorts{0, 0, -32768, 32767, 5, -6, 0, 0}), shortsOf(a));

    VertexArray b(2, 3, 1);
    b.set(0, 2, Bytes{-128, 127, -1, 1, 2, 3});
    EXPECT_EQ((std::vector<float>{-128, 127, -1, 1, 2, 3}), floatsOf(b));
}

TEST(VertexArrayTest, RefusedSetLeavesTheValuesAlone) {
    using Set = std::function<void(VertexArray&)>;
    struct Case {
        const char* name;
        Set call;
        const char* expected;
    };
    // Six values are enough for one vertex of 4 components, so the case with a negative first
    // vertex cannot fail for being too short.
    const Shorts six(6, 7);
    // Turns the exception into a word so that the table can hold the expected kind. A type not
    // caught here escapes and fails the test.
    const auto throwsAs = [](const Set& call, VertexArray& a) -> std::string {
        try {
            call(a);
        } catch (const base::IllegalStateException&) {
            return "state";
        } catch (const base::NullPointerException&) {
            return "null";
        } catch (const base::IllegalArgumentException&) {
            return "argument";
        } catch (const base::IndexOutOfBoundsException&) {
            return "index";
        }
        return "none";
    };
    // Some cases break several rules at once to fix the order of the checks: component size, then
    // null, then count and length, then range. The huge count also runs past the end, yet must be
    // reported as an argument error. The last case supplies all 8 values it needs, so only its
    // range, 2 + 2 > 3, is wrong.
    const Case cases[] = {
        // The component size is checked before anything else.
        {"8-bit values into 16-bit", [](VertexArray& a) { a.set(-1, -1, Bytes{1}); }, "state"},
        {"null 8-bit values",
         [](VertexArray& a) { a.set(0, 1, std::optional<std::span<const int8_t>>{}); }, "state"},
        {"null values",
         [](VertexArray& a) { a.set(0, 1, std::optional<std::span<const int16_t>>{}); }, "null"},
        {"negative count", [&](VertexArray& a) { a.set(0, -1, six); }, "argument"},
        {"values too short", [](VertexArray& a) { a.set(0, 2, Shorts(5, 7)); }, "argument"},
        // 0x40000000 vertices of 4 components would wrap a 32-bit product to 0.
        {"count overflowing", [](VertexArray& a) { a.set(0, 0x40000000, Shorts{}); }, "argument"},
        {"negative first", [&](VertexArray& a) { a.set(-1, 1, six); }, "index"},
        {"past the end", [&](VertexArray& a) { a.set(2, 2, Shorts(8, 7)); }, "index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexArray a(3, 4, 2);
        a.set(0, 3, Shorts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        const Shorts before = shortsOf(a);
        EXPECT_EQ(c.expected, throwsAs(c.call, a));
        EXPECT_EQ(before, shortsOf(a));
    }
}

TEST(VertexArrayTest, ValuesAsVectorsAndColours) {
    Vec4f v;
    // Components that the array lacks are filled in, z with 0 and w with 1, so a two-component
    // entry reads as a point.
    shorts(2, {-3, 4, 5, 6})->getValue(1, v);
    EXPECT_EQ((std::vector<float>{5, 6, 0, 1}), (std::vector<float>{v.x, v.y, v.z, v.w}));
    bytes(3, {1, 2, 3, -4, -5, -6})->getValue(1, v);
    EXPECT_EQ((std::vector<float>{-4, -5, -6, 1}), (std::vector<float>{v.x, v.y, v.z, v.w}));
    bytes(4, {1, 2, 3, 4})->getValue(0, v);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), (std::vector<float>{v.x, v.y, v.z, v.w}));
    EXPECT_THROW(bytes(2, {1, 2})->getValue(1, v), base::IndexOutOfBoundsException);

    // Colour bytes are unsigned; three components make an opaque colour.
    const auto rgb = bytes(3, {-1, 0x12, -128});
    // The packed form is alpha, red, green, blue from the top byte down: -1, 0x12 and -128 become
    // FF, 12 and 80 under an alpha of FF.
    EXPECT_EQ(static_cast<int32_t>(0xFFFF1280u), rgb->getColorValue(0));
    const auto rgba = bytes(4, {0x10, 0x20, 0x30, 0x40, -1, -2, -3, 0});
    EXPECT_EQ(0x40102030, rgba->getColorValue(0));
    // Alpha is the last stored component but the top byte of the result, so the final 0 gives the
    // leading 00.
    EXPECT_EQ(0x00FFFEFD, rgba->getColorValue(1));
    std::vector<float> colours(8);
    rgba->getColorFloatValues(colours);
    EXPECT_EQ((std::vector<float>{16, 32, 48, 64, 255, 254, 253, 0}), colours);
    // The same bytes read through the plain float getter stay signed, so 255 here is -1 again.
    EXPECT_EQ((std::vector<float>{16, 32, 48, 64, -1, -2, -3, 0}), floatsOf(*rgba));
    EXPECT_THROW(shorts(3, {1, 2, 3})->getColorValue(0), base::RuntimeException);
}

TEST(VertexArrayTest, Compatibility) {
    const auto array = shorts(3, {1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(array->isCompatible(shorts(3, {0, 0, 0, 9, 9, 9}).get()));
    EXPECT_FALSE(array->isCompatible(nullptr));
    EXPECT_FALSE(array->isCompatible(bytes(3, {1, 2, 3, 4, 5, 6}).get()));
    // Six values at 2 components make 3 vertices, so this array differs in both respects; the next
    // one differs in vertex count alone.
    EXPECT_FALSE(array->isCompatible(shorts(2, {1, 2, 3, 4, 5, 6}).get()));
    EXPECT_FALSE(array->isCompatible(shorts(3, {1, 2, 3}).get()));
}

TEST(VertexArrayTest, MorphRoundsAwayFromZeroAndWraps) {
    // Each result is 10 * baseWeight + target * weight, rounded with halves going away from zero
    // and then cut to the component width. The first case gives 5 + 10 = 15; 10 * 4000 = 40000
    // does not fit 16 bits and wraps to -25536.
    struct Case {
        const char* name;
        int32_t size;
        float baseWeight;
        float weight;
        float target;
        int32_t expected;
    };
    // The base value is 10 throughout.
    const Case cases[] = {
        {"weighted sum", 2, 0.5f, 0.25f, 40, 15},
        {"half up", 2, 0.25f, 0, 0, 3},      // 2.5
        {"half down", 2, -0.25f, 0, 0, -3},  // -2.5
        {"wraps 16 bits", 2, 4000, 0, 0, 40000 - 65536},
        {"wraps 8 bits", 1, 20, 0, 0, 200 - 256},
        {"signed target", 1, 0, 1, -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = std::make_shared<VertexArray>(1, 2, c.size);
        auto array = std::make_shared<VertexArray>(1, 2, c.size);
        const std::vector<float> start{10, 10};
        const float weights[] = {c.weight};
        if (c.size == 1) {
            target->set(0, 1, Bytes(2, static_cast<int8_t>(c.target)));
        } else {
            target->set(0, 1, Shorts(2, static_cast<int16_t>(c.target)));
        }
        // The array starts out as zeros, so the expected values can only come from the separate
        // start values and the target, not from its old contents.
        array->morph(Targets{target}, weights, start, c.baseWeight);
        EXPECT_EQ((std::vector<float>(2, static_cast<float>(c.expected))), floatsOf(*array));
    }
}

TEST(VertexArrayTest, MorphColorsClampsUnsignedBytes) {
    // Target bytes are unsigned: 0xFF counts 255, not -1.
    const auto target = bytes(3, {-1, 1, -56});
    const std::vector<float> start{0, 100, 100};
    // Each call morphs a fresh array, so one weight's result cannot leak into the next.
    const auto morphed = [&](float weight) {
        const auto rgb = bytes(3, {0, 0, 0});
        const float weights[] = {weight};
        rgb->morphColors(Targets{target}, weights, start, 1);
        std::vector<float> v(3);
        rgb->getColorFloatValues(v);
        return v;
    };
    // The byte -56 counts as 200, so the sums are 0 + 255, 100 + 1 and 100 + 200, the last clamped
    // from 300 to 255.
    EXPECT_EQ((std::vector<float>{255, 101, 255}), morphed(1));
    // With the weight negated the sums are -255, 99 and -100, and both negative ones clamp to 0.
    EXPECT_EQ((std::vector<float>{0, 99, 0}), morphed(-1));

    struct Case {
        float sum;
        float expected;
    };
    for (const Case& c : {Case{300, 255}, Case{-3, 0}, Case{127.5f, 128}, Case{127.4f, 127}}) {
        SCOPED_TRACE(c.sum);
        const auto one = bytes(2, {0, 0});
        const std::vector<float> values{c.sum, c.sum};
        // Without targets the result is just the start values times the base weight, which lets
        // the table choose the exact sum to be rounded or clamped.
        one->morphColors(Targets{}, {}, values, 1);
        std::vector<float> v(2);
        one->getColorFloatValues(v);
        EXPECT_EQ(std::vector<float>(2, c.expected), v);
    }

    // 16-bit arrays are not colours: nothing changes.
    const auto wide = shorts(3, {1, 2, 3});
    wide->morphColors(Targets{}, {}, std::vector<float>{50, 50, 50}, 1);
    EXPECT_EQ((Shorts{1, 2, 3}), shortsOf(*wide));
}

TEST(VertexArrayTest, MorphRefusesMismatchedTargetsUnchanged) {
    const std::vector<float> start{1, 2, 3, 4, 5, 6};
    const float weights[] = {1.0f};
    // The targets are, in turn, null, of another component size, of another component count, and
    // one vertex long instead of two.
    for (const auto& target : {std::shared_ptr<VertexArray>(), bytes(3, {1, 2, 3, 4, 5, 6}),
                               shorts(2, {1, 2, 3, 4, 5, 6}), shorts(3, {1, 2, 3})}) {
        const auto array = shorts(3, {9, 9, 9, 9, 9, 9});
        EXPECT_THROW(array->morph(Targets{target}, weights, start, 1), base::IllegalStateException);
        EXPECT_EQ(Shorts(6, 9), shortsOf(*array));
    }
    const auto colours = bytes(3, {9, 9, 9});
    // The start list is longer than the three values needed here; the mismatch under test is the
    // target's fourth component.
    EXPECT_THROW(colours->morphColors(Targets{bytes(4, {1, 2, 3, 4})}, weights, start, 1),
                 base::IllegalStateException);
    EXPECT_EQ(Bytes(3, 9), bytesOf(*colours));
}

TEST(VertexArrayTest, DuplicateOwnsItsValues) {
    const auto original = shorts(2, {1, -2, 3, -4});
    original->setUserID(42);
    const auto copy = std::dynamic_pointer_cast<VertexArray>(original->duplicate());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(42, copy->getUserID());
    EXPECT_TRUE(copy->isCompatible(original.get()));
    // Writing to the original after duplicating would show up in the copy if the two shared
    // storage.
    original->set(0, 1, Shorts{100, 100});
    EXPECT_EQ((Shorts{1, -2, 3, -4}), shortsOf(*copy));

    // This clone is taken after the write, so it holds the 100s. Unlike a duplicate, it does not
    // carry the user ID over.
    const auto data = original->cloneData();
    EXPECT_EQ(0, data->getUserID());
    EXPECT_EQ((Shorts{100, 100, 3, -4}), shortsOf(*data));
    data->copyData(*copy);
    EXPECT_EQ((Shorts{1, -2, 3, -4}), shortsOf(*data));
    // Vertex and component counts agree here; the 8-bit component size alone makes the source
    // unacceptable.
    EXPECT_THROW(data->copyData(*bytes(2, {1, 2, 3, 4})), base::IllegalArgumentException);
}
