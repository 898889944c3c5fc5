// Media playback figures, each against a reference measured in the same run:
//   decode speed of a 30 s track (real time, and libmpg123 decoding the bytes
//   directly), start() to the first sample in the device mixer (a bare line
//   written and started), and CPU while music and an effect loop (the device
//   open with nothing playing). Run with SDL_AUDIODRIVER=dummy on machines
//   without sound.
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "emulator/profile/media/Manager.h"
#include "emulator/profile/media/PlayerImplMP3.h"
#include "platform/mpeg/AudioSystem.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// Joins the path to ZAVROSK_SOURCE_DIR. A file that cannot be opened raises nothing here: the
// vector simply comes back empty.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(std::string(ZAVROSK_SOURCE_DIR) + "/" + path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Presents a byte vector as an input stream. It keeps a reference and not a copy, so the vector
// must outlive the stream; track() and effect() return function statics, which do.
class BytesStream final : public base::InputStream {
  public:
    explicit BytesStream(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    int32_t read(int8_t* buffer, int32_t count) override {
        // End of data is reported as -1, and a read near the end returns fewer bytes than asked.
        // With 5000 bytes and a count of 4096 the calls return 4096, 904 and then -1.
        if (m_at >= m_bytes.size()) return -1;
        size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - m_at);
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return static_cast<int32_t>(n);
    }
    int32_t available() override { return static_cast<int32_t>(m_bytes.size() - m_at); }

  private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Read from disk on the first call and kept until the process ends, so both decoders work on the
// same bytes in memory.
const std::vector<uint8_t>& track() {
    static const std::vector<uint8_t> bytes = readFile("bench/media/data/track-30s.mp3");
    return bytes;
}

const std::vector<uint8_t>& effect() {
    static const std::vector<uint8_t> bytes =
        readFile("tests/emulator/profile/media/data/mpeg1-44k-stereo.mp3");
    return bytes;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Chains two streams: the inner one exposes the MP3 and its format, the outer one converts it to
// 16-bit PCM. Rate and channel count are taken from the source, so no resampling is requested on
// top of the decoding.
size_t decodeOurs() {
    auto in = platform::AudioSystem::getAudioInputStream(std::make_shared<BytesStream>(track()));
    const auto& f = in->getFormat();
    auto din = platform::AudioSystem::getAudioInputStream(
        platform::AudioFormat::pcm16(f.sampleRate, f.channels), in);
    int8_t chunk[4096];
    size_t total = 0;
    // Only a negative count ends the loop. The byte total is returned so that the caller can keep
    // the work from being optimized away.
    for (int32_t n; (n = din->read(chunk, sizeof chunk)) >= 0;) total += static_cast<size_t>(n);
    return total;
}

size_t decodeRaw() {
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_open_feed(mh);
    const auto& bytes = track();
    // The whole track is fed in one call, so the loop below never has to supply more input.
    mpg123_feed(mh, bytes.data(), bytes.size());
    unsigned char out[4096];
    size_t total = 0;
    for (;;) {
        size_t done = 0;
        int r = mpg123_read(mh, out, sizeof out, &done);
        total += done;
        // MPG123_NEW_FORMAT announces the output format and is not an error, so reading goes on
        // after it. Any other code stops the loop, including the request for more data once the
        // fed bytes are used up.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
    mpg123_delete(mh);
    return total;
}

// Seconds of audio decoded per second (the real-time factor) as a counter; the reporter
// prints ours / reference, the reference being libmpg123 on the same bytes.
void BM_Decode30sTrackOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decodeOurs());
    // kIsRate divides the value by the benchmark's elapsed time. For example, 10 iterations taking
    // 2 s in total give 30 * 10 / 2 = 150 audio seconds per second.
    state.counters["audio_seconds"] = benchmark::Counter(
        30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode30sTrackOurs)->Name("decode_30s_track/ours")->Unit(benchmark::kMillisecond);

void BM_Decode30sTrackReference(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decodeRaw());
}
BENCHMARK(BM_Decode30sTrackReference)
    ->Name("decode_30s_track/reference")
    ->Unit(benchmark::kMillisecond);

// Takes its argument by value, so sorting leaves the caller's samples in order. The vector must
// not be empty. For an even count it picks the upper middle one: with 30 samples, index 15.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Creates the output on first use and registers it as the default one; later calls from either
// benchmark share the same object.
std::shared_ptr<platform::SdlAudioOutput> sdlOutput() {
    static auto output = [] {
        auto o = std::make_shared<platform::SdlAudioOutput>();
        platform::AudioOutput::setDefault(o);
        return o;
    }();
    return output;
}

// Polls every 100 microseconds at best, which bounds the resolution of the latency figures. There
// is no timeout, so the line must already be started and have data on its way.
void waitFirstFrame(platform::AudioLine& line) {
    while (line.getFramePosition() == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void BM_StartToFirstSampleInMixer(benchmark::State& state) {
    auto output = sdlOutput();
    output->openLine(platform::AudioFormat::pcm16(44100, 2))
        ->close();  // the device is opened once, up front
    std::vector<double> player, bare;
    std::vector<int8_t> silence(4096);
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            // The cast to the concrete player gives access to its line, whose frame position is
            // polled below. Creating the player stays outside the timed span, which begins at t0.
            auto p = std::dynamic_pointer_cast<media::PlayerImplMP3>(media::Manager::createPlayer(
                std::make_shared<BytesStream>(effect()), u"audio/mpeg"));
            auto t0 = Clock::now();
            p->start();
            waitFirstFrame(*p->line);
            player.push_back(seconds(Clock::now() - t0) * 1000);
            p->stop();
            // The pause runs from 3 to 13 ms and changes with each round: i = 0, 1, 2, 3 give 3,
            // 8, 13 and 7 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + (i * 5) % 11));

            auto t1 = Clock::now();
            auto line = output->openLine(platform::AudioFormat::pcm16(44100, 2));
            line->start();
            // Silence is enough, because the wait looks at the frame position and not at the
            // sound. 4096 bytes are 1024 stereo 16-bit frames, about 23 ms at 44100 Hz.
            line->write(silence.data(), static_cast<int32_t>(silence.size()));
            waitFirstFrame(*line);
            bare.push_back(seconds(Clock::now() - t1) * 1000);
            line->close();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(3 + i % 7));  // both land at varied callback phases
        }
    }
    state.counters["median_ms"] = median(player);
    state.counters["bare_line_median_ms"] = median(bare);
    state.counters["vs_bare_line"] = median(player) / median(bare);
}
// One iteration is enough, as its body already collects 30 samples for each of the two medians.
BENCHMARK(BM_StartToFirstSampleInMixer)->Unit(benchmark::kMillisecond)->Iterations(1);

// Counts the CPU time of all threads in the process, so work done on audio threads is included.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// CPU share of one core over 'wall' seconds of whatever is running.
double cpuShare(double wall) {
    const double c0 = processCpuSeconds();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(wall));
    // Divides by the measured time, since a sleep may last longer than asked. 0.25 CPU seconds
    // over 10 s give 2.5; several busy threads can push the result above 100.
    return (processCpuSeconds() - c0) / seconds(Clock::now() - t0) * 100.0;
}

void BM_CpuMusicAndEffectFor10s(benchmark::State& state) {
    auto output = sdlOutput();
    output->openLine(platform::AudioFormat::pcm16(44100, 2))->close();
    double idle = 0, playing = 0;
    for (auto _ : state) {
        // The idle share is taken before either player exists, with the device already opened
        // above, so it serves as the baseline for the playing figure.
        idle = cpuShare(2.0);
        auto music =
            media::Manager::createPlayer(std::make_shared<BytesStream>(track()), u"audio/mpeg");
        auto fx =
            media::Manager::createPlayer(std::make_shared<BytesStream>(effect()), u"audio/mpeg");
        music->setLoopCount(-1);
        fx->setLoopCount(-1);
        music->start();
        fx->start();
        playing = cpuShare(10.0);
        music->close();
        fx->close();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let both lines play out
    }
    state.counters["cpu_percent"] = playing;
    state.counters["idle_device_cpu_percent"] = idle;
    // An idle share of zero would make the division meaningless, so the ratio is then reported as
    // 0. Otherwise 3.0 percent playing against 0.5 idle gives 6.
    state.counters["vs_idle_device"] = idle > 0 ? playing / idle : 0;
}
BENCHMARK(BM_CpuMusicAndEffectFor10s)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// The BENCHMARK macros above have registered the cases before main runs, so only the arguments
// need passing on.
int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
