// The game's drawing against a memcpy of one 800 x 600 ARGB frame: one busy
// flight frame (block 3 low over its obstacles, with a bolt, puffs and the
// HUD) drawn together with its logic, one menu-background frame, and one
// frame of the title fading in. Prints the ratios after the table.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "game/draw/FlightFrame.h"
#include "game/draw/MenuBackground.h"
#include "game/draw/TitleScreens.h"
#include "game/flight/FlightModel.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"
#include "tests/game/flight/FlightDriver.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"
#include "toolkit/Resource.h"

namespace {

using game::FlightModel;
using toolkit::DataStorage;

// The time step handed to the flight and to the menu background for each frame.
constexpr int32_t kFrame = 33;
// Frames measured from one flight before the next is set up: it lands soon after.
constexpr int32_t kFramesPerFlight = 15;

// Sets up the toolkit's static state and a canvas to draw on. Each benchmark declares it first, so
// it is destroyed last and the resources outlive the objects that draw with them. The canvas comes
// before the graphics object that wraps it.
struct Screen {
    Screen() {
        toolkit::Resource::initialize();
        toolkit::MenuDraw::sm_screenWidth = 800;
        toolkit::MenuDraw::sm_screenHeight = 600;
        toolkit::MenuDraw::initialize(toolkit::MenuFile::readHeader().colors);
    }
    ~Screen() { toolkit::Resource::freeResources(); }
    std::shared_ptr<platform::RasterImage> canvas =
        std::make_shared<platform::RasterImage>(800, 600);
    lcdui::Graphics graphics{std::make_shared<platform::RasterGraphics>(canvas)};
};

// Mission 10 flown low over Tavesh, 128 frames after the shot.
struct BusyFlight {
    BusyFlight() {
        DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_OFF);
        DataStorage::set(DataStorage::PLAYER_COUNT, 1);
        driver.fly({10, 10, 20, 0, 0, 0}, kFrame, 20 + 1 + 128);
        FlightModel& model = driver.model;
        // The bolt is placed by hand, relative to where the player is on the screen. This comes
        // after the flight has been advanced, so those passes cannot change it before the measured
        // frames begin.
        model.m_thunderActive = true;
        model.m_thunderX = model.m_player.getScreenX() + 200;
        model.m_thunderY = model.m_player.getScreenY() + 100;
        model.m_puffCreateCounter = 100000;
    }
    void step() { driver.pass(kFrame); }

    flighttest::FlightDriver driver;
};

void BM_FlightFrame(benchmark::State& state) {
    Screen screen;
    game::MenuBackground menu(800, 600);
    // The text font is read from MenuDraw's static state, which the Screen above has initialised
    // by now.
    game::FlightFrame frame(toolkit::MenuDraw::sm_textFont, menu);
    frame.loadImages();
    std::unique_ptr<BusyFlight> flight;
    // Starting at the full count makes the first iteration build a flight, so the pointer is set
    // before it is used.
    int32_t frames = kFramesPerFlight;
    for (auto _ : state) {
        // Setting up a flight is kept out of the timing. With 40 iterations it happens before
        // iterations 0, 15 and 30. The new flight is built completely before the old one is
        // destroyed.
        if (frames == kFramesPerFlight) {
            state.PauseTiming();
            flight = std::make_unique<BusyFlight>();
            // The frame object is kept across flights, so it has to be given each new model.
            frame.setExtendedSky(flight->driver.model);
            frames = 0;
            state.ResumeTiming();
        }
        flight->step();
        frame.doDraw(screen.graphics, flight->driver.model);
        ++frames;
        benchmark::DoNotOptimize(screen.canvas->pixel(400, 300));
    }
    // Shows 1 if the last flight was still in the air when the loop ended, and 0 if it had left
    // that state, in which case some measured frames were not flight frames. Earlier flights are
    // not checked.
    state.counters["in_flight"] =
        flight->driver.model.gameState() == FlightModel::GAME_STATE_FLIGHT;
}
BENCHMARK(BM_FlightFrame)->Name("flight_frame/ours")->Unit(benchmark::kMicrosecond);

void BM_MenuBackground(benchmark::State& state) {
    Screen screen;
    game::MenuBackground menu(800, 600);
    int32_t t = 0;
    for (auto _ : state) {
        // The total is advanced before it is passed, so the calls see 33, 66, 99 and so on, and
        // the background keeps moving.
        menu.updateMenuBackGround(kFrame, t += kFrame, false);
        menu.drawMenuBackGround(screen.graphics);
        benchmark::DoNotOptimize(screen.canvas->pixel(400, 300));
    }
}
BENCHMARK(BM_MenuBackground)->Name("menu_background/ours")->Unit(benchmark::kMicrosecond);

// The timer fields are set once and the loop only draws, so each iteration asks for the same
// moment of the fade.
void BM_TitleFade(benchmark::State& state) {
    Screen screen;
    game::TitleScreens titles(800, 600, {});
    titles.loadSplashAndTitle();
    titles.m_currentStartupScreen = game::TitleScreens::TITLE_SCREEN;
    titles.m_startOfStartupScreenTimer = 0;
    titles.m_endOfStartupScreenTimer = game::TitleScreens::TITLE_TIME;
    titles.m_timeOfStartupScreen = 1000;  // halfway through the fade-in
    for (auto _ : state) {
        titles.drawSplashAndTitle(screen.graphics);
        benchmark::DoNotOptimize(screen.canvas->pixel(400, 300));
    }
}
BENCHMARK(BM_TitleFade)->Name("title_fade/ours")->Unit(benchmark::kMicrosecond);

// Copies 800 * 600 * 4 = 1,920,000 bytes per iteration. ClobberMemory makes the compiler treat the
// copied pixels as read, so it cannot drop the memcpy.
void frameCopy(benchmark::State& state) {
    std::vector<uint32_t> from(800 * 600, 0xFF336699u);
    std::vector<uint32_t> to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
// The same copy is registered once per case because the reporter pairs by name. The unit matches
// the drawing benchmarks, since the ratio divides the reported numbers as they are.
BENCHMARK(frameCopy)->Name("flight_frame/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(frameCopy)->Name("menu_background/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(frameCopy)->Name("title_fade/reference")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
