// The oil well's tower as the player sees it: a lattice of two outlined legs
// and crossed braces under the crown, drawn in its brown and black only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/draw/ObjectPainter.h"
#include "game/flight/FlightModel.h"
#include "game/flight/RandomGenerator.h"
#include "tests/game/draw/DrawRig.h"

namespace {

using game::FlightModel;
using game::GameObject;

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBrown = 0xFF643200u, kBlack = 0xFF000000u;
constexpr int32_t kX = 400, kHalf = 70;

// One row of the picture from x0 to x1 as runs of one colour each.
struct ColourRun {
    uint32_t colour;
    int32_t from, length;
};

std::vector<ColourRun> runs(const platform::RasterImage& image, int32_t y, int32_t x0, int32_t x1) {
    std::vector<ColourRun> out;
    for (int32_t x = x0; x < x1; ++x) {
        const uint32_t c = image.pixel(x, y);
        if (out.empty() || out.back().colour != c) {
            out.push_back({c, x, 1});
        } else {
            ++out.back().length;
        }
    }
    return out;
}

TEST(OilWell, TowerIsALatticeOfOutlinedLegsAndCrossedBraces) {
    drawtest::DrawRig rig;
    FlightModel& m = rig.flight.model;
    GameObject well(GameObject::TYPE_OILWELL);
    well.m_width = 2 * kHalf + 1;
    well.m_height = 375;
    well.m_behindPlayer = 3;
    well.setScreenPosition(kX, 22);
    m.m_obstacles = {well};
    m.m_firstVisibleObstacle = 0;
    m.m_firstInvisibleObstacle = 1;
    rig.graphics.setColor(0xFFFFFF);
    rig.graphics.fillRect(0, 0, 800, 600);
    game::RandomGenerator random;
    game::ObjectPainter painter(rig.frame.pictures(), random);
    const game::Camera camera;
    painter.drawObstacles(rig.graphics, m, camera, 3);
    const platform::RasterImage& image = *rig.canvas;
    const int32_t base = camera.toScreenY(m.m_obstacles[0].getScreenY());
    const int32_t top = base - FlightModel::OILWELL_TOP_LANDING;

    // Left of the pipe, which stands at the right foot, only the tower's
    // two colours are drawn, from the crown down to the footings.
    int32_t drawn = 0;
    for (int32_t y = top - 20; y <= base; ++y) {
        for (int32_t x = kX - kHalf - 12; x < kX + kHalf - 6; ++x) {
            const uint32_t c = image.pixel(x, y);
            if (c == kWhite) continue;
            ++drawn;
            ASSERT_TRUE(c == kBrown || c == kBlack)
                << std::hex << c << " at " << std::dec << x << ", " << y;
        }
    }
    EXPECT_GT(drawn, 2000);
    // The crown block sits on the top in black.
    EXPECT_EQ(kBlack, image.pixel(kX, top - 8));

    // Between the footings and the crown, where the pipe is not in the way:
    // each leg reads black, brown at least three wide, black, and between
    // them most rows cross two braces (the struts and the crossings make the
    // rest).
    int32_t rows = 0, bracedRows = 0;
    for (int32_t y = top + 10; y < base - 60; ++y, ++rows) {
        std::vector<ColourRun> row = runs(image, y, kX - kHalf - 12, kX + kHalf - 2);
        ASSERT_GE(row.size(), 8u) << y;
        for (const auto* leg : {&row[1], &row[row.size() - 4]}) {
            ASSERT_EQ(kBlack, leg[0].colour) << y;
            ASSERT_EQ(kBrown, leg[1].colour) << y;
            ASSERT_GE(leg[1].length, 3) << y;
            ASSERT_EQ(kBlack, leg[2].colour) << y;
        }
        int32_t brown = 0;
        for (const ColourRun& run : row) brown += run.colour == kBrown;
        bracedRows += brown - 2 >= 2;
    }
    EXPECT_GT(bracedRows, rows * 3 / 4);
}

}  // namespace
