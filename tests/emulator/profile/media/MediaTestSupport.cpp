/*
 * Prepares the input and the expected output for the media tests: fixture files and raw bytes
 * become streams or WAVE images, and the same bytes are decoded to reference samples. decodeAll()
 * goes through the audio system directly, without a player, so a test can compare what was played
 * with a plain decode. waitFor() is the bridge to playback threads, whose results appear some time
 * after the call that starts them.
 */
#include "tests/emulator/profile/media/MediaTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/mpeg/AudioSystem.h"
#include "platform/mpeg/MemoryInputStream.h"
#include "tests/support/HangGuard.h"

namespace mediatest {

int32_t BytesStream::read(int8_t* buffer, int32_t count) {
    // With 10 bytes and a count of 4 the results are 4, 4, 2 and then -1: a short last read still
    // delivers its bytes.
    if (m_at >= m_bytes.size()) return -1;
    size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - m_at);
    std::memcpy(buffer, m_bytes.data() + m_at, n);
    m_at += n;
    return static_cast<int32_t>(n);
}

std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::string(ZAVROSK_SOURCE_DIR) + "/tests/emulator/profile/media/data/" + name,
                     std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::shared_ptr<BytesStream> streamOf(std::vector<uint8_t> bytes) {
    return std::make_shared<BytesStream>(std::move(bytes));
}

std::shared_ptr<base::InputStream> memoryStreamOf(const std::vector<uint8_t>& bytes) {
    // The bytes are copied into a shared buffer here, so the caller may free its own vector
    // afterwards.
    return std::make_shared<platform::MemoryInputStream>(
        std::make_shared<const std::vector<int8_t>>(bytes.begin(), bytes.end()));
}

std::vector<int16_t> decodeAll(const std::vector<uint8_t>& bytes) {
    auto in = platform::AudioSystem::getAudioInputStream(streamOf(bytes));
    const auto& f = in->getFormat();
    // Keeping the source's rate and channel count means the reference is neither resampled nor
    // remixed.
    auto pcm = platform::AudioSystem::getAudioInputStream(
        platform::AudioFormat::pcm16(f.sampleRate, f.channels), in);
    std::vector<uint8_t> raw;
    int8_t chunk[4096];
    for (int32_t n; (n = pcm->read(chunk, sizeof chunk)) >= 0;)
        raw.insert(raw.end(), chunk, chunk + n);
    std::vector<int16_t> samples(raw.size() / 2);
    // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF becomes -1 through the cast.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    return samples;
}

std::vector<uint8_t> waveFile(int32_t rate, int32_t channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // header, then the samples.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + testsupport::hangGuard(timeout);
    // The condition is tested before the clock, so it is evaluated at least once whatever the
    // timeout.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace mediatest
