// The logic of one busy flight frame (block 3, mid-flight, with obstacles in
// view, smoke puffs and a live lightning bolt) against a memcpy of one
// 800 x 600 ARGB frame. Prints the ratio after the table.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "game/flight/FlightModel.h"
#include "tests/game/flight/FlightDriver.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"

namespace {

using game::FlightModel;
using toolkit::DataStorage;

constexpr int32_t kFrame = 33;
// After this many measured steps BM_FlightFrame builds a new flight, so what is timed stays within
// the 50 frames that follow the set-up below.
constexpr int32_t kFramesPerFlight = 50;

// A flight of mission 10 (block 3), flapping now and then, 300 frames in.
struct BusyFlight {
    BusyFlight() {
        DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_OFF);
        driver.fly({10, 10, 0, 2, 40, 60}, kFrame, 300);
        // Keep the bolt alive and the puffs coming for the frames measured.
        FlightModel& model = driver.model;
        model.m_thunderActive = true;
        model.m_thunderHit = true;
        model.m_thunderTime = INT_MIN / 2;
        model.m_thunderX = model.m_player.getScreenX() + 200;
        model.m_thunderY = model.m_player.getScreenY();
        model.m_puffCreateCounter = 100000;
    }
    void step() { driver.pass(kFrame); }

    flighttest::FlightDriver driver;
};

void BM_FlightFrame(benchmark::State& state) {
    toolkit::Resource::initialize();
    std::unique_ptr<BusyFlight> flight;
    int32_t frames = kFramesPerFlight;
    int64_t live = 0;
    for (auto _ : state) {
        if (frames == kFramesPerFlight) {
            state.PauseTiming();
            flight = std::make_unique<BusyFlight>();
            frames = 0;
            state.ResumeTiming();
        }
        flight->step();
        ++frames;
        live += flight->driver.model.m_firstInvisibleObstacle -
                flight->driver.model.m_firstVisibleObstacle;
        benchmark::DoNotOptimize(flight->driver.model.m_player.m_x);
    }
    state.counters["obstacles_in_window"] =
        benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
    state.counters["in_flight"] =
        flight->driver.model.gameState() == FlightModel::GAME_STATE_FLIGHT;
    toolkit::Resource::freeResources();
}
BENCHMARK(BM_FlightFrame)->Name("flight_frame/ours")->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    std::vector<uint32_t> from(800 * 600, 0xFF336699u);
    std::vector<uint32_t> to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy)->Name("flight_frame/reference")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
