/*
 * Feeds lists of pixel runs to PixelBoxes and checks the boxes twice: against an exact list, which
 * pins how runs are joined, and as a set of pixels, which pins that none is lost or added. Runs
 * and boxes are half-open, so box {2, 3, 6, 6} covers columns 2 to 5 on rows 3 to 5.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/raster/PixelBoxes.h"

namespace {

using platform::PixelBoxes;
using Box = PixelBoxes::Box;

struct PixelRun {
    int32_t y, x0, x1;
};

std::set<std::pair<int32_t, int32_t>> pixelsOf(const std::vector<PixelRun>& runs) {
    std::set<std::pair<int32_t, int32_t>> pixels;
    for (const PixelRun& r : runs) {
        // A run with x1 at or below x0 adds nothing, and the set counts a repeated pixel once.
        for (int32_t x = r.x0; x < r.x1; ++x) pixels.insert({x, r.y});
    }
    return pixels;
}

// Runs as a fill and an outline hand them over: the boxes cover exactly
// their pixels, with repeated rows and neighbouring pixels joined.
TEST(PixelBoxesTest, BoxesCoverTheRunsPixelsJoiningWhatFollowsOn) {
    struct Case {
        const char* name;
        std::vector<PixelRun> runs;
        std::vector<Box> boxes;
    };
    // Order matters: in "two spans a row" the last run has the first box's columns, but another
    // box came between, so it starts a third.
    const Case cases[] = {
        {"rows of one span", {{3, 2, 6}, {4, 2, 6}, {5, 2, 6}}, {{2, 3, 6, 6}}},
        {"rows that change", {{3, 2, 6}, {4, 1, 7}, {5, 1, 7}}, {{2, 3, 6, 4}, {1, 4, 7, 6}}},
        {"pixels along a row, one twice",
         {{2, 4, 5}, {2, 5, 6}, {2, 5, 6}, {2, 6, 7}},
         {{4, 2, 7, 3}}},
        {"pixels down a column", {{2, 4, 5}, {3, 4, 5}, {4, 4, 5}}, {{4, 2, 5, 5}}},
        {"a corner", {{2, 4, 5}, {2, 5, 6}, {3, 5, 6}}, {{4, 2, 6, 3}, {5, 3, 6, 4}}},
        {"two spans a row",
         {{1, 0, 2}, {1, 5, 7}, {2, 0, 2}},
         {{0, 1, 2, 2}, {5, 1, 7, 2}, {0, 2, 2, 3}}},
        {"a gap on the row", {{1, 0, 2}, {1, 3, 4}}, {{0, 1, 2, 2}, {3, 1, 4, 2}}},
        {"empty runs", {{1, 3, 3}, {1, 5, 4}}, {}},
    };
    for (const Case& c : cases) {
        PixelBoxes boxes;
        for (const PixelRun& r : c.runs) boxes.add(r.y, r.x0, r.x1);
        EXPECT_EQ(boxes.boxes(), c.boxes) << c.name;
        std::vector<PixelRun> covered;
        for (const Box& b : boxes.boxes()) {
            for (int32_t y = b.y0; y < b.y1; ++y) covered.push_back({y, b.x0, b.x1});
        }
        EXPECT_EQ(pixelsOf(covered), pixelsOf(c.runs)) << c.name;
    }
}

}  // namespace
