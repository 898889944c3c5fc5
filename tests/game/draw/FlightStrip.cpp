// Flies one whole mission with scripted flaps and writes every tenth frame,
// a quarter in size, into one picture for a reviewer to look at:
//   flight_strip [output.png] [mission]
// (default flight-strip.png in the working directory, mission 4).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/draw/DrawRig.h"
#include "tests/support/GoldenImage.h"

namespace {

constexpr int32_t kEvery = 10, kScale = 4, kColumns = 8;
constexpr int32_t kCellWidth = 800 / kScale, kCellHeight = 600 / kScale;

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "flight-strip.png";
    const int32_t mission = argc > 2 ? std::atoi(argv[2]) : 4;
    drawtest::DrawRig rig;
    std::vector<platform::RasterImage> cells;
    auto keep = [&](const platform::RasterImage& frame) {
        platform::RasterImage cell(kCellWidth, kCellHeight);
        for (int32_t y = 0; y < kCellHeight; ++y) {
            for (int32_t x = 0; x < kCellWidth; ++x) {
                cell.setPixel(x, y, frame.pixel(x * kScale, y * kScale));
            }
        }
        cells.push_back(std::move(cell));
    };
    rig.flight.startMission(mission, mission);
    rig.frame.setExtendedSky(rig.flight.model);
    // The shot at pass 30, then 30 passes of flapping in every 50 from pass 50.
    int32_t pass = 0;
    rig.flight.flyFromCannon({mission, mission, 30, 20, 30, 50}, 33, 4000, [&] {
        const auto& frame = rig.drawFrame();
        if (pass++ % kEvery == 0) keep(frame);
    });
    const int32_t rows = (int32_t(cells.size()) + kColumns - 1) / kColumns;
    platform::RasterImage strip(kCellWidth * kColumns, kCellHeight * std::max(rows, 1),
                                0xFF000000u);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int32_t left = int32_t(i) % kColumns * kCellWidth;
        const int32_t top = int32_t(i) / kColumns * kCellHeight;
        for (int32_t y = 0; y < kCellHeight; ++y) {
            for (int32_t x = 0; x < kCellWidth; ++x) {
                strip.setPixel(left + x, top + y, cells[i].pixel(x, y));
            }
        }
    }
    if (!testsupport::writeGoldenPng(strip, output)) {
        std::fprintf(stderr, "could not write %s\n", output.c_str());
        return 1;
    }
    std::printf("%zu frames in %s\n", cells.size(), output.c_str());
    return 0;
}
