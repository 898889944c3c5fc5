/*
 * Adds row ranges to a CoveredRows in turn and checks which it takes and which rows it reports as
 * uncovered. It keeps a single band, so a range that neither touches nor overlaps that band is
 * turned down and its rows stay uncovered.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "emulator/core/CoveredRows.h"

namespace {

using core::CoveredRows;
using Rows = std::vector<std::pair<int32_t, int32_t>>;

// Bands of rows added in turn to a 10-row display: which were taken, and
// what is left to clear.
TEST(CoveredRowsTest, OneBandGrowsByTouchingRowsAndLeavesTheRestUncovered) {
    // Ranges leave out their bottom row: {3, 5} covers rows 3 and 4, so {0, 3} and {5, 10} are
    // left.
    struct Case {
        const char* name;
        Rows added;
        std::vector<bool> taken;
        Rows left;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {{0, 10}}},
        {"middle", {{3, 5}}, {true}, {{0, 3}, {5, 10}}},
        {"stripes upwards", {{6, 8}, {4, 6}, {0, 4}}, {true, true, true}, {{8, 10}}},
        {"overlapping", {{2, 6}, {4, 9}}, {true, true}, {{0, 2}, {9, 10}}},
        {"apart", {{0, 2}, {5, 7}}, {true, false}, {{2, 10}}},
        {"empty range", {{4, 4}, {3, 2}}, {false, false}, {{0, 10}}},
        {"past the edges", {{-5, 3}, {3, 40}}, {true, true}, {}},
    };
    for (const Case& c : cases) {
        CoveredRows rows;
        std::vector<bool> taken;
        for (const auto& [top, bottom] : c.added) taken.push_back(rows.add(top, bottom));
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(rows.uncovered(10), c.left) << c.name;
    }
    CoveredRows rows;
    rows.add(0, 10);
    // All ten rows are covered before this, so the full range below can only come from the reset.
    rows.reset();
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(rows.uncovered(10), (Rows{{0, 10}}));
}

}  // namespace
