#pragma once

#include <memory>

#include "emulator/profile/lcdui/Graphics.h"
#include "game/draw/FlightFrame.h"
#include "game/draw/MenuBackground.h"
#include "platform/raster/RasterImage.h"
#include "tests/game/flight/FlightRig.h"

namespace drawtest {

// A flight model driven by scripted keys and frame times, the game's
// drawing, and an 800 x 600 canvas to draw into.
struct DrawRig {
    DrawRig();

    // The frame of the model's current state.
    const platform::RasterImage& drawFrame();
    // Fires at the given pass of the sweep and runs passes of 33 ms.
    void fireAndFly(int32_t mission, int32_t firePass, int32_t passes);
    // Taps the flap once every 60 passes (closing help boxes as they come).
    void tapAlong(int32_t passes);
    // A mission-10 flight low over its obstacles, with a live bolt, the sky
    // flash and a combo hovering over the hero.
    void busyBlockThree();

    flighttest::FlightRig flight;
    std::shared_ptr<platform::RasterImage> canvas;
    lcdui::Graphics graphics;
    game::MenuBackground menuBackground{800, 600};
    game::FlightFrame frame;
};

}  // namespace drawtest
