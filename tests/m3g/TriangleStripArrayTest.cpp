/*
 * Checks how triangle strips are validated, split into triangles and listed for drawing. Strips
 * come in two forms: implicit ones number their vertices upward from a first vertex, explicit ones
 * cut an index list into pieces by their lengths. The helpers trianglesOf and describe turn the
 * results into values that are easy to compare. Constructor failures pass through failureOf, which
 * maps the exception type to an enum so that the cases fit in a table.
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
#include "m3g/TriangleStripArray.h"

using m3g::IndexBuffer;
using m3g::TriangleStripArray;

namespace {

using Ints = std::vector<int32_t>;
using Triangle = std::array<int32_t, 3>;

// Every triangle getIndices gives, up to the first refusal.
std::vector<Triangle> trianglesOf(TriangleStripArray& strips) {
    std::vector<Triangle> out;
    Triangle t{};
    // The number of triangles collected so far is also the number of the next one to ask for. The
    // array t is reused, since push_back copies it.
    while (strips.getIndices(static_cast<int32_t>(out.size()), t)) {
        out.push_back(t);
    }
    return out;
}

// Writes a draw as [first+count], followed by its indices if it has some: [10+3] is implicit, [0+3
// 0 65535 2] explicit.
std::string describe(const std::vector<IndexBuffer::StripDraw>& draws) {
    std::string s;
    for (const auto& d : draws) {
        s += "[" + std::to_string(d.first) + "+" + std::to_string(d.count);
        for (const auto i : d.indices) {
            s += " " + std::to_string(i);
        }
        s += "]";
    }
    return s;
}

enum class Failure { NONE, NULL_REFERENCE, ARGUMENT, INDEX };

// An exception of another type is not caught here and escapes to the test.
Failure failureOf(const std::function<void()>& build) {
    try {
        build();
    } catch (const base::NullPointerException&) {
        return Failure::NULL_REFERENCE;
    } catch (const base::IllegalArgumentException&) {
        return Failure::ARGUMENT;
    } catch (const base::IndexOutOfBoundsException&) {
        return Failure::INDEX;
    }
    return Failure::NONE;
}

}  // namespace

TEST(TriangleStripArrayTest, ImplicitStrips) {
    TriangleStripArray strips(10, Ints{3, 4});
    // The strips cover vertices 10 to 12 and 13 to 16. A strip of n vertices gives n - 2
    // triangles, and none spans two strips. The corners stay in strip order; every second triangle
    // is not swapped.
    EXPECT_EQ((std::vector<Triangle>{{10, 11, 12}, {13, 14, 15}, {14, 15, 16}}),
              trianglesOf(strips));
    EXPECT_EQ(16, strips.getMaxIndex());
    EXPECT_EQ("[10+3][13+4]", describe(strips.draw()));

    Triangle t{-1, -1, -1};
    // A triangle number out of range is answered with false and an untouched array, but an array
    // of fewer than three entries throws.
    EXPECT_FALSE(strips.getIndices(-1, t));
    EXPECT_EQ((Triangle{-1, -1, -1}), t);
    std::array<int32_t, 2> small{};
    EXPECT_THROW(strips.getIndices(0, small), base::IllegalArgumentException);
}

TEST(TriangleStripArrayTest, ExplicitStripsReadIndicesUnsigned) {
    // The trailing 9 is beyond the strips and unused.
    TriangleStripArray strips(Ints{0, 65535, 2, 5, 6, 7, 8, 9}, Ints{3, 4});
    // Read as a signed 16-bit value, 65535 would come back as -1.
    EXPECT_EQ((std::vector<Triangle>{{0, 65535, 2}, {5, 6, 7}, {6, 7, 8}}), trianglesOf(strips));
    EXPECT_EQ(65535, strips.getMaxIndex());
    EXPECT_EQ("[0+3 0 65535 2][0+4 5 6 7 8]", describe(strips.draw()));

    TriangleStripArray small(Ints{4, 1, 3}, Ints{3});
    // The largest index stands first, so taking the last one would not do.
    EXPECT_EQ(4, small.getMaxIndex());
}

TEST(TriangleStripArrayTest, ImplicitConstructionFailures) {
    struct Case {
        const char* name;
        int32_t first;
        std::optional<Ints> lengths;
        Failure expected;
    };
    // Several cases hold two faults, and the expected failure fixes which check runs first. The
    // last vertex is first + sum - 1 and may be at most 65534: 65532 + 3 - 1 just fits, 65533 + 3
    // - 1 does not. Starting at 65530, lengths 3 and 3 pass the limit before the short strip of 2
    // is looked at.
    const Case cases[] = {
        {"no lengths", 0, std::nullopt, Failure::NULL_REFERENCE},
        {"empty lengths before a bad start", -1, Ints{}, Failure::ARGUMENT},
        {"negative start", -1, Ints{3}, Failure::INDEX},
        {"short strip", 0, Ints{3, 2}, Failure::ARGUMENT},
        {"overlong strip", 0, Ints{65536}, Failure::ARGUMENT},
        {"last vertex 65534", 65532, Ints{3}, Failure::NONE},
        {"one vertex too far", 65533, Ints{3}, Failure::INDEX},
        // The sum is checked strip by strip: the overflow comes before the short strip.
        {"overflow before a short strip", 65530, Ints{3, 3, 2}, Failure::INDEX},
        {"short strip before an overflow", 65530, Ints{2, 3, 3}, Failure::ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional plays the part of a null array, which must be told apart from an array
        // without entries. The span only views the vector in the case table.
        std::optional<std::span<const int32_t>> lengths;
        if (c.lengths) {
            lengths = *c.lengths;
        }
        EXPECT_EQ(c.expected, failureOf([&] { TriangleStripArray(c.first, lengths); }));
    }
}

TEST(TriangleStripArrayTest, ExplicitConstructionFailures) {
    struct Case {
        const char* name;
        std::optional<Ints> indices;
        std::optional<Ints> lengths;
        Failure expected;
    };
    const Ints three{0, 1, 2};
    // Unlike the implicit form, explicit indices may reach 65535. In the wrapping case the lengths
    // add up to 2^32 + 2, which 32 bits would cut to 2 and so seem to fit the four indices.
    const Case cases[] = {
        {"no indices", std::nullopt, Ints{3}, Failure::NULL_REFERENCE},
        {"no lengths", three, std::nullopt, Failure::NULL_REFERENCE},
        {"empty lengths", three, Ints{}, Failure::ARGUMENT},
        {"two indices", Ints{0, 1}, Ints{3}, Failure::ARGUMENT},
        {"negative index", Ints{0, -1, 2}, Ints{3}, Failure::INDEX},
        {"index 65536", Ints{0, 65536, 2}, Ints{3}, Failure::INDEX},
        {"short strip", Ints{0, 1, 2, 3, 4}, Ints{3, 2}, Failure::ARGUMENT},
        {"strips longer than the indices", Ints{0, 1, 2, 3}, Ints{5}, Failure::ARGUMENT},
        // The lengths' sum must not wrap into a small number.
        {"wrapping sum", Ints{0, 1, 2, 3}, Ints{0x7FFFFFFF, 0x7FFFFFFF, 4}, Failure::ARGUMENT},
        {"more indices than needed", Ints{0, 1, 2, 3}, Ints{3}, Failure::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::span<const int32_t>> indices;
        std::optional<std::span<const int32_t>> lengths;
        if (c.indices) {
            indices = *c.indices;
        }
        if (c.lengths) {
            lengths = *c.lengths;
        }
        EXPECT_EQ(c.expected, failureOf([&] { TriangleStripArray(indices, lengths); }));
    }
}

TEST(TriangleStripArrayTest, StripsLongerThanSixteenBits) {
    // One explicit strip of 70000 indices: its length must not be cut to 16 bits.
    Ints indices(70000);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<int32_t>(i % 3);
    }
    // Marks the very end, as the other indices are 0 to 2. The maximum is 7 only if the whole
    // strip is read.
    indices.back() = 7;
    TriangleStripArray strips(indices, Ints{70000});
    Triangle t{};
    // A strip of 70000 has 69998 triangles, numbered from 0, so 69997 is the last.
    EXPECT_TRUE(strips.getIndices(69997, t));
    EXPECT_EQ((Triangle{indices[69997], indices[69998], 7}), t);
    EXPECT_FALSE(strips.getIndices(69998, t));
    EXPECT_EQ(7, strips.getMaxIndex());
    const auto draws = strips.draw();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(70000, draws[0].count);
    EXPECT_EQ(70000u, draws[0].indices.size());
}

TEST(TriangleStripArrayTest, DuplicateAnswersLikeTheOriginal) {
    // The copy is taken both before and after a first getMaxIndex call, so the answers must not
    // depend on whether the source has already been asked.
    for (const bool validated : {false, true}) {
        SCOPED_TRACE(validated ? "validated" : "fresh");
        TriangleStripArray explicitStrips(Ints{3, 1, 4, 1, 5}, Ints{5});
        TriangleStripArray implicitStrips(20, Ints{4, 3});
        explicitStrips.setUserID(3);
        if (validated) {
            explicitStrips.getMaxIndex();
            implicitStrips.getMaxIndex();
        }
        const auto copyA =
            std::dynamic_pointer_cast<TriangleStripArray>(explicitStrips.duplicate());
        const auto copyB =
            std::dynamic_pointer_cast<TriangleStripArray>(implicitStrips.duplicate());
        // Stops the test before a failed cast is dereferenced.
        ASSERT_NE(nullptr, copyA);
        ASSERT_NE(nullptr, copyB);
        EXPECT_EQ(3, copyA->getUserID());
        EXPECT_EQ(trianglesOf(explicitStrips), trianglesOf(*copyA));
        EXPECT_EQ(5, copyA->getMaxIndex());
        EXPECT_EQ(describe(explicitStrips.draw()), describe(copyA->draw()));
        EXPECT_EQ((std::vector<Triangle>{{20, 21, 22}, {21, 22, 23}, {24, 25, 26}}),
                  trianglesOf(*copyB));
        // The seven vertices start at 20, so the last is 20 + 7 - 1 = 26.
        EXPECT_EQ(26, copyB->getMaxIndex());
    }
}
