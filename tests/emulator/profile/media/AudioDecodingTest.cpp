#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/midi/MidiSequence.h"
#include "platform/mpeg/AudioSystem.h"
#include "tests/emulator/profile/media/MediaTestSupport.h"

using mediatest::decodeAll;
using mediatest::readFixture;
using mediatest::streamOf;
using platform::AudioFormat;
using platform::AudioSystem;

namespace {

struct Fixture {
    const char* file;
    int32_t rate;
    int32_t channels;
};

class MpegFixtures : public ::testing::TestWithParam<Fixture> {};

// Each fixture is a 0.5 s tone: with the encoder's delay and padding cut, it
// decodes to exactly half a second, which is what lets a loop join cleanly.
TEST_P(MpegFixtures, DecodesGaplessToTheSourceLength) {
    const Fixture& f = GetParam();
    const auto bytes = readFixture(f.file);
    auto in = AudioSystem::getAudioInputStream(streamOf(bytes));
    EXPECT_EQ(in->getFormat().encoding, AudioFormat::Encoding::Mpeg);
    EXPECT_EQ(in->getFormat().sampleRate, f.rate);
    EXPECT_EQ(in->getFormat().channels, f.channels);

    const auto samples = decodeAll(bytes);
    EXPECT_EQ(samples.size(), static_cast<size_t>(f.rate / 2 * f.channels));
    double energy = 0;
    for (int16_t s : samples) energy += static_cast<double>(s) * s;
    EXPECT_GT(std::sqrt(energy / samples.size()), 1000.0)
        << "the tone should be audible, not silence";
}

INSTANTIATE_TEST_SUITE_P(Versions, MpegFixtures,
                         ::testing::Values(Fixture{"mpeg1-44k-stereo.mp3", 44100, 2},
                                           Fixture{"mpeg2-22k-mono.mp3", 22050, 1},
                                           Fixture{"mpeg25-8k-mono.mp3", 8000, 1}));

// The source kinds a player meets: a forward-only stream, which is buffered
// from the mark on, and bytes held in memory, which are read in place.
struct SourceKind {
    const char* name;
    std::shared_ptr<base::InputStream> (*open)(const std::vector<uint8_t>&);
};
const SourceKind SOURCE_KINDS[] = {
    {"forward-only",
     [](const std::vector<uint8_t>& b) -> std::shared_ptr<base::InputStream> {
         return streamOf(b);
     }},
    {"in memory", &mediatest::memoryStreamOf},
};

TEST(AudioDecoding, RewindToTheMarkDecodesTheSameAgain) {
    const auto bytes = readFixture("mpeg2-22k-mono.mp3");
    for (const SourceKind& kind : SOURCE_KINDS) {
        SCOPED_TRACE(kind.name);
        auto in = AudioSystem::getAudioInputStream(kind.open(bytes));
        in->mark(10485760);
        const AudioFormat pcm = AudioFormat::pcm16(22050, 1);
        auto readAll = [&] {
            auto din = AudioSystem::getAudioInputStream(pcm, in);
            std::vector<int8_t> out;
            int8_t chunk[4096];
            for (int32_t n; (n = din->read(chunk, sizeof chunk)) >= 0;)
                out.insert(out.end(), chunk, chunk + n);
            return out;
        };
        const auto first = readAll();
        EXPECT_EQ(first.size(), 22050u) << "half a second";
        for (int pass = 0; pass < 3; ++pass) {
            in->reset();
            EXPECT_EQ(readAll(), first);
        }
    }
}

// A mark holds for its read limit and no further, whichever way the source
// is held.
TEST(AudioDecoding, TheMarkHoldsForItsReadLimit) {
    std::vector<int16_t> samples(200);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i);
    const auto wave = mediatest::waveFile(8000, 1, samples);
    for (const SourceKind& kind : SOURCE_KINDS) {
        SCOPED_TRACE(kind.name);
        for (const int32_t beyond : {0, 2}) {
            auto in = AudioSystem::getAudioInputStream(kind.open(wave));
            int8_t head[20];
            ASSERT_EQ(in->read(head, 20), 20);
            in->mark(100);
            int8_t skipped[102];
            ASSERT_EQ(in->read(skipped, 100 + beyond), 100 + beyond);
            if (beyond > 0) {
                EXPECT_THROW(in->reset(), base::IOException);
                continue;
            }
            in->reset();
            int8_t again[4];
            ASSERT_EQ(in->read(again, 4), 4);
            EXPECT_EQ(again[0] | (again[1] << 8), 10) << "back at the sample after the head";
            EXPECT_EQ(again[2] | (again[3] << 8), 11);
        }
    }
}

TEST(AudioDecoding, WavePcmPassesUnchanged) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    const auto bytes = mediatest::waveFile(11025, 2, samples);
    auto in = AudioSystem::getAudioInputStream(streamOf(bytes));
    const AudioFormat pcm = AudioFormat::pcm16(11025, 2);
    EXPECT_EQ(in->getFormat(), pcm);
    // Already in the requested format: the stream itself, no conversion.
    EXPECT_EQ(AudioSystem::getAudioInputStream(pcm, in).get(), in.get());
    EXPECT_EQ(decodeAll(bytes), samples);
}

TEST(AudioDecoding, TruncatedMpegDecodesWhatIsThere) {
    auto bytes = readFixture("mpeg1-44k-stereo.mp3");
    bytes.resize(bytes.size() / 2 + 7);  // cut in the middle of a frame
    const auto samples = decodeAll(bytes);
    EXPECT_GT(samples.size(), 44100u / 4);
    EXPECT_LT(samples.size(), 44100u);
}

// Whatever the bytes, opening either fails cleanly or yields a stream that
// decodes to an end.
TEST(AudioDecoding, MalformedInputIsRejected) {
    const auto mp3 = readFixture("mpeg2-22k-mono.mp3");
    auto wave = mediatest::waveFile(8000, 1, {1, 2, 3});
    std::vector<uint8_t> wave8 = wave;
    wave8[34] = 8;  // bits per sample
    std::vector<uint8_t> waveNoData(wave.begin(), wave.begin() + 36);
    std::vector<uint8_t> random(3000);
    uint32_t seed = 12345;
    for (auto& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
    const std::string text = "This is not audio at all, just some words in a file.";
    std::vector<uint8_t> id3Garbage = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10};
    id3Garbage.insert(id3Garbage.end(), 40, 0x55);
    std::vector<uint8_t> midFrame(mp3.begin() + 301, mp3.end());  // starts inside a frame
    std::vector<uint8_t> headerOnly(mp3.begin(), mp3.begin() + 4);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"random", random},
        {"8-bit wave", wave8},
        {"wave without data chunk", waveNoData},
        {"id3 tag then garbage", id3Garbage},
        {"mpeg cut at the front", midFrame},
        {"lone frame header", headerOnly},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(AudioSystem::getAudioInputStream(streamOf(bytes)), base::Exception);
    }
}

// Damaged frames inside a valid stream: decoding may stop early or skip, but
// it always ends, within the length the stream could hold.
TEST(AudioDecoding, CorruptedFramesDecodeToAnEnd) {
    const auto original = readFixture("mpeg1-44k-stereo.mp3");
    uint32_t seed = 99;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
    int decoded = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        auto bytes = original;
        for (int i = 0; i < 1 + round % 20; ++i)
            bytes[400 + next() % (bytes.size() - 400)] = static_cast<uint8_t>(next());
        if (round % 10 == 9) bytes.resize(400 + next() % (bytes.size() - 400));
        try {
            const auto samples = decodeAll(bytes);
            EXPECT_LE(samples.size(), 2u * 44100);
            ++decoded;
        } catch (const base::Exception&) {
            // Refused when opened: damage near the start fails recognition.
        }
    }
    EXPECT_GT(decoded, 50) << "most damaged streams still open and decode";
}

// The game's own sounds, as the players will get them.
TEST(AudioDecoding, ShippedSoundsOpenAndDecode) {
    const std::filesystem::path folder =
        std::filesystem::path(ZAVROSK_SOURCE_DIR) / "assets/sounds";
    int mp3s = 0, midis = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        if (entry.path().extension() == ".mp3") {
            ++mp3s;
            auto stream = AudioSystem::getAudioInputStream(streamOf(bytes));
            EXPECT_EQ(stream->getFormat().encoding, AudioFormat::Encoding::Mpeg);
            EXPECT_GT(decodeAll(bytes).size(),
                      static_cast<size_t>(stream->getFormat().sampleRate / 10));
        } else if (entry.path().extension() == ".mid") {
            ++midis;
            EXPECT_NO_THROW(platform::MidiSequence::parse(bytes));
        }
    }
    EXPECT_GT(mp3s, 0);
    EXPECT_GT(midis, 0);
}

// The effects play from silence: each starts at zero and swells over its
// first milliseconds instead of clicking in at full level.
TEST(AudioDecoding, ShippedEffectsFadeInFromSilence) {
    for (const char* name : {"114.mp3", "115.mp3", "116.mp3"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::filesystem::path(ZAVROSK_SOURCE_DIR) / "assets/sounds" / name,
                         std::ios::binary);
        const auto samples =
            decodeAll(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        ASSERT_GT(samples.size(), 22050u / 10);
        int peak = 0, firstMillisecond = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(int(samples[i])));
            if (i < 22) firstMillisecond = std::max(firstMillisecond, std::abs(int(samples[i])));
        }
        EXPECT_LE(std::abs(int(samples[0])), 100);
        EXPECT_LE(firstMillisecond, peak / 2);
    }
}

// The music loops hold exactly eight bars; decoding must give back exactly
// that many samples, or the loop drifts against its beat when repeated.
TEST(AudioDecoding, ShippedMusicLoopsDecodeToTheirExactLength) {
    const std::pair<const char*, double> loops[] = {
        {"106.mp3", 14.08}, {"109.mp3", 12.16}, {"110.mp3", 16.00},
        {"111.mp3", 13.44}, {"112.mp3", 12.80}, {"113.mp3", 15.36},
    };
    for (const auto& [file, seconds] : loops) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(ZAVROSK_SOURCE_DIR) + "/assets/sounds/" + file,
                         std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(decodeAll(bytes).size(), static_cast<size_t>(std::lround(seconds * 22050)));
    }
}

TEST(MidiSequence, AcceptsOnlyWholeStandardMidiFiles) {
    const std::vector<uint8_t> valid = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1,    0,    1,
        0,   96,                                           // format 1, one track, 96 ticks a beat
        'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0,  // end of track at tick 0
    };
    EXPECT_NO_THROW(platform::MidiSequence::parse(valid));
    auto with = [&](size_t at, uint8_t value) {
        auto bytes = valid;
        bytes[at] = value;
        return bytes;
    };
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(valid.begin(), valid.begin() + 14)},
        {"not MThd", with(0, 'X')},
        {"header length past the end", with(4, 0x7F)},
        {"header length too short", with(7, 5)},
        {"format 3", with(9, 3)},
        {"no tracks declared", with(11, 0)},
        {"zero division", with(13, 0)},
        {"track length past the end", with(21, 5)},
        {"track chunk misnamed", with(17, 'x')},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(platform::MidiSequence::parse(bytes), platform::InvalidMidiDataException);
    }
}

}  // namespace
