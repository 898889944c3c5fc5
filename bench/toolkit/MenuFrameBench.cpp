// One menu frame at 800 x 600 (the stand-in game's menu background and the
// main menu's list) against a memcpy of one frame in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "apps/testapps/StandInGame.h"
#include "bench/common/RatioReporter.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"

namespace {

constexpr int32_t WIDTH = 800, HEIGHT = 600;

void menuFrame(benchmark::State& state) {
    toolkit::DataStorage::sm_currentMode = toolkit::DataStorage::MENU_MODE;
    testapps::StandInGame game;
    game.m_menuLogic->logicUpdate(33, 0);  // builds the main menu
    auto frame = lcdui::Image::createImage(WIDTH, HEIGHT);
    auto g = frame->getGraphics();
    for (auto _ : state) {
        toolkit::DataStorage::sm_menuUpdated = true;
        g->setClip(0, 0, WIDTH, HEIGHT);
        game.drawMenuBackGround(*g);
        toolkit::MenuDraw::doDraw(*g);
        benchmark::ClobberMemory();
    }
}

void frameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(WIDTH) * HEIGHT, 0xFF203048u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("menu-frame-800x600/ours", menuFrame);
    benchmark::RegisterBenchmark("menu-frame-800x600/reference", frameMemcpy);
    return bench::runWithRatios(argc, argv);
}
