// The repaint round trip at 800 x 600: an empty canvas painted into the
// off-screen image, handed to the window thread, presented, and the game
// thread released; against a memcpy of one frame in the same run. The
// backend's own upload is measured alone, so the host's share is the round
// trip less the upload.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/Errors.h"
#include "bench/host/CpuClock.h"
#include "bench/host/TimedWindowSystem.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Image.h"
#ifdef ZAVROSK_BENCH_SDL
#include "platform/sdl/SdlWindowSystem.h"
#else
#include "platform/null/HeadlessWindowSystem.h"
#endif

namespace {

using core::HostConfiguration;
using host::Emulator;

class EmptyCanvas final : public lcdui::Canvas {
  public:
    void paint(lcdui::Graphics&) override {}
};

// The host with its window thread running; built once per process.
struct BenchHost {
    Emulator* emulator = nullptr;
    std::unique_ptr<EmptyCanvas> canvas;
    bench::TimedWindowSystem* timed_ = nullptr;
    bool ok = false;

    BenchHost() {
        HostConfiguration::canvasWidth = 800;
        HostConfiguration::canvasHeight = 600;
        HostConfiguration::canvasZoom = 1;
        std::promise<bool> ready;
        std::thread([this, &ready] {
            try {
#ifdef ZAVROSK_BENCH_SDL
                auto backend = std::make_unique<platform::SdlWindowSystem>();
#else
                auto backend = std::make_unique<platform::HeadlessWindowSystem>();
                backend->setKeepFrames(false);
#endif
                auto timed = std::make_unique<bench::TimedWindowSystem>(std::move(backend));
                timed_ = timed.get();
                // Kept for the whole run, as the host is.
                platform::installWindowSystem(timed.release());
                emulator = new Emulator();
                emulator->createOffscreenCanvasImage();
                emulator->setupWindow(false);
            } catch (const base::Exception&) {
                ready.set_value(false);
                return;
            }
            ready.set_value(true);
            platform::windowSystem().run(*emulator);
        }).detach();
        ok = ready.get_future().get();
        if (ok) canvas = std::make_unique<EmptyCanvas>();
    }
};

BenchHost& benchHost() {
    static BenchHost* h = new BenchHost();
    return *h;
}

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(800 * 600, 0xFF123456), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_FrameMemcpy);

void BM_RepaintRoundTrip(benchmark::State& state) {
    if (!benchHost().ok) {
        state.SkipWithError("no window system");
        return;
    }
    // The reference, a memcpy of one frame, measured in the same run.
    std::vector<uint32_t> from(800 * 600, 0xFF123456), to(800 * 600);
    const auto copyStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double memcpyNanos =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - copyStart)
            .count() /
        200;

    const int64_t presentBefore = benchHost().timed_->presentNanos;
    // The benchmark's loop runs on this thread, so it stands for the game
    // thread: its CPU clock shows what the wait for the present costs.
    const int64_t gameCpuStart = bench::threadCpuNanos();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchHost().canvas->repaint();
    const double total =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double gameCpu = static_cast<double>(bench::threadCpuNanos() - gameCpuStart);
    const double n = static_cast<double>(state.iterations());
    const double present =
        static_cast<double>(benchHost().timed_->presentNanos - presentBefore) / n;
    const double hostShare = total / n - present;
    state.counters["backend_ns"] = present;
    state.counters["host_share_ns"] = hostShare;
    state.counters["memcpy_ns"] = memcpyNanos;
    state.counters["host_share_per_memcpy"] = hostShare / memcpyNanos;
    state.counters["game_cpu_ns"] = gameCpu / n;
    // 1 when the game thread is busy for the whole round trip (a spin).
    state.counters["game_cpu_per_round_trip"] = gameCpu / total;
}
BENCHMARK(BM_RepaintRoundTrip)->UseRealTime();

// What the backend itself costs per frame: the upload and presentation of
// the off-screen picture, run on the window thread.
void BM_BackendPresentOnly(benchmark::State& state) {
    if (!benchHost().ok) {
        state.SkipWithError("no window system");
        return;
    }
    platform::RasterImage frame(800, 600, 0xFF000000);
    for (auto _ : state) {
        platform::windowSystem().runOnWindowThreadAndWait(
            [&] { platform::windowSystem().present(frame, 1, 1); });
    }
}
BENCHMARK(BM_BackendPresentOnly)->UseRealTime();

// CPU time of this process (the renderer's own threads included) for one
// presented frame at the zoom given, and the display server's where it runs
// on this machine; against the CPU time of a memcpy of the frame.
void BM_PresentCpuPerFrame(benchmark::State& state) {
    if (!benchHost().ok) {
        state.SkipWithError("no window system");
        return;
    }
    const auto zoom = static_cast<int32_t>(state.range(0));
    platform::windowSystem().runOnWindowThreadAndWait([zoom] {
        HostConfiguration::canvasZoom = zoom;
        benchHost().emulator->resizeWindow();
    });
    std::vector<uint32_t> from(800 * 600, 0xFF123456), to(800 * 600);
    const int64_t copyStart = bench::processCpuNanos();
    for (int i = 0; i < 2000; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double memcpyCpu = static_cast<double>(bench::processCpuNanos() - copyStart) / 2000;

    platform::RasterImage frame(800, 600, 0xFF000000);
    const int64_t serverStart = bench::displayServerCpuNanos();
    const int64_t start = bench::processCpuNanos();
    for (auto _ : state) {
        platform::windowSystem().runOnWindowThreadAndWait(
            [&] { platform::windowSystem().present(frame, zoom, zoom); });
    }
    const double n = static_cast<double>(state.iterations());
    const double cpu = static_cast<double>(bench::processCpuNanos() - start) / n;
    state.counters["cpu_ms_per_frame"] = cpu / 1e6;
    if (serverStart >= 0) {
        state.counters["server_cpu_ms_per_frame"] =
            static_cast<double>(bench::displayServerCpuNanos() - serverStart) / n / 1e6;
    }
    state.counters["cpu_per_memcpy"] = cpu / memcpyCpu;
    platform::windowSystem().runOnWindowThreadAndWait([] {
        HostConfiguration::canvasZoom = 1;
        benchHost().emulator->resizeWindow();
    });
}
BENCHMARK(BM_PresentCpuPerFrame)->Arg(1)->Arg(2)->UseRealTime();

}  // namespace

// Starts the host and its window thread once; false without a window system.
bool startBenchHost() {
    return benchHost().ok;
}

// The window thread never returns, so the process ends without running the
// static destructors under it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    base::exitProcess(0);
}
