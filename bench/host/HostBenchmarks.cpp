// Key latency from a key event entering the window thread to the canvas's
// keyPressed, and one rewrite of the program's typical record stores.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "emulator/core/HostConfiguration.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/rms/RecordStore.h"
#include "platform/window/WindowSystem.h"

using core::HostConfiguration;

bool startBenchHost();

namespace {

using Clock = std::chrono::steady_clock;

class KeyCanvas final : public lcdui::Canvas {
  public:
    std::atomic<int64_t> pressedAt{0};
    void paint(lcdui::Graphics&) override {}
    void keyPressed(int32_t) override { pressedAt = Clock::now().time_since_epoch().count(); }
};

// The event is handed to the window thread the way the backend hands it a
// translated event; the time runs from entering the window thread's queue.
void BM_KeyToKeyPressed(benchmark::State& state) {
    host::Emulator* emulator = startBenchHost() ? host::Emulator::getEmulator() : nullptr;
    if (!emulator) {
        state.SkipWithError("no host");
        return;
    }
    HostConfiguration::emuUsePCKeyboard = true;
    KeyCanvas canvas;
    std::vector<double> micros;
    int32_t key = 'A';
    for (auto _ : state) {
        platform::WindowEvent press{platform::WindowEvent::Type::KeyPressed};
        press.keyCode = key;
        platform::WindowEvent release{platform::WindowEvent::Type::KeyReleased};
        release.keyCode = key;
        const auto start = Clock::now();
        canvas.pressedAt = 0;
        platform::windowSystem().runOnWindowThread(
            [emulator, press] { emulator->onWindowEvent(press); });
        while (canvas.pressedAt == 0) {
        }
        micros.push_back(std::chrono::duration<double, std::micro>(
                             Clock::duration(canvas.pressedAt.load()) - start.time_since_epoch())
                             .count());
        platform::windowSystem().runOnWindowThreadAndWait(
            [emulator, release] { emulator->onWindowEvent(release); });
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_KeyToKeyPressed)->UseRealTime()->Iterations(2000);

// The stores the program keeps: settings, career, snapshots, high scores and
// the host setting, a few hundred bytes in all.
struct StoreFolder {
    std::string path;
    std::unique_ptr<rms::RecordStore> car;
    StoreFolder() {
        char pattern[] = "/tmp/zavrosk-bench-XXXXXX";
        path = ::mkdtemp(pattern);
        std::filesystem::current_path(path);
        rms::RecordStore::emuLoadRMS();
        const std::pair<const char16_t*, int> stores[] = {
            {u"emu_settings", 1}, {u"Gen", 120}, {u"Car", 180}, {u"HoF", 160}, {u"Set", 40}};
        for (const auto& [name, size] : stores) {
            auto store = rms::RecordStore::openRecordStore(name, true);
            store->addRecord(rms::Bytes(static_cast<size_t>(size), 7), 0, size);
            if (std::u16string(name) == u"Car") car = std::move(store);
        }
    }
    ~StoreFolder() { std::filesystem::remove_all(path); }
};

void BM_RecordStoreRewrite(benchmark::State& state) {
    StoreFolder folder;
    rms::Bytes record(180, 3);
    for (auto _ : state) folder.car->setRecord(1, record, 0, 180);
}
BENCHMARK(BM_RecordStoreRewrite)->UseRealTime();

// Reference: the same bytes written over a file in place, without the
// durable temporary-file-and-rename.
void BM_PlainFileWriteSameBytes(benchmark::State& state) {
    StoreFolder folder;
    const auto size = std::filesystem::file_size(folder.path + "/rms.dat");
    std::vector<char> bytes(size, 1);
    for (auto _ : state) {
        std::FILE* f = std::fopen("plain.dat", "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PlainFileWriteSameBytes)->UseRealTime();

}  // namespace
