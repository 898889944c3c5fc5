/*
 * The tests play the part of the audio device: they write samples to lines of a mixer, start them
 * and pull frames by hand, so each test decides when buffered audio leaves a line. What comes out
 * is compared sample by sample, along with the lines' frame positions. Calls that may block run on
 * threads of their own. A short timed wait then shows that such a call is still blocked, while the
 * long guarded waits only keep a failing test from hanging.
 */
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "tests/support/HangGuard.h"

namespace {

using platform::AudioFormat;
using platform::AudioMixer;
using platform::MixerLine;

// Lines opened at this rate need no resampling, so their expected output can be read straight off
// the input.
constexpr int32_t DEVICE_RATE = 44100;

// Gives a view of the vector's own memory, not a copy, so the vector must outlive the call that
// reads it. A temporary built inside a write call lasts until that write has returned.
const int8_t* bytesOf(const std::vector<int16_t>& samples) {
    return reinterpret_cast<const int8_t*>(samples.data());
}
// Lines are written in bytes, two to a sample: a mono frame takes 2 bytes and a stereo frame 4.
int32_t sizeOf(const std::vector<int16_t>& samples) {
    return static_cast<int32_t>(samples.size() * 2);
}

// Interleaved stereo device frames.
std::vector<int16_t> pull(AudioMixer& mixer, int32_t frames) {
    // Filled with an unlikely value, so that samples mix fails to set show up in a comparison
    // instead of passing for silence.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Writes on a thread of its own, so a test can see a write block and end.
class Writer {
  public:
    Writer(std::shared_ptr<MixerLine> line, std::vector<int16_t> samples)
        : m_line(std::move(line)), m_samples(std::move(samples)) {
        // Shared, because bytesTaken and finishedWithin are const and a plain future's get is
        // neither const nor repeatable.
        m_taken = m_result.get_future().share();
        // Started last, once line, samples and future are in place, since the lambda reaches the
        // members through this.
        m_thread = std::thread(
            [this] { m_result.set_value(m_line->write(bytesOf(m_samples), sizeOf(m_samples))); });
    }
    ~Writer() {
        // A writer that never ends is a failure already reported: do not hang on it too.
        if (finishedWithin(testsupport::hangGuard(std::chrono::seconds(5)))) {
            // The result is set as the thread's last act, so the join is short. It can't be left
            // out: destroying a std::thread that is still joinable ends the process.
            m_thread.join();
        } else {
            m_thread.detach();
        }
    }
    // Asking doesn't use up the result, so a test can first check that the write is blocked and
    // later that it has ended.
    bool finishedWithin(std::chrono::milliseconds wait) const {
        return m_taken.wait_for(wait) == std::future_status::ready;
    }
    // Blocks until the write has returned, so tests ask finishedWithin first.
    int32_t bytesTaken() const { return m_taken.get(); }

  private:
    std::shared_ptr<MixerLine> m_line;
    std::vector<int16_t> m_samples;
    std::promise<int32_t> m_result;
    std::shared_future<int32_t> m_taken;
    std::thread m_thread;
};

TEST(AudioMixer, TwoLinesAreSummedAndClippedToSixteenBits) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    auto a = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 2), {});
    auto b = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 2), {});
    // 12 bytes are three stereo frames. The first pair sums to 40000 and -40000 and is clipped to
    // 32767 and -32768; the rest fit, as in 100 + 23 = 123.
    a->write(bytesOf({30000, -30000, 100, -100, 20000, 5}), 12);
    b->write(bytesOf({10000, -10000, 23, 7, -5000, -10}), 12);
    a->start();
    b->start();
    // Three frames each, then nothing: silence, not the last frame repeated.
    const std::vector<int16_t> expected = {32767, -32768, 123, -93, 15000, -5, 0, 0, 0, 0};
    EXPECT_EQ(pull(*mixer, 5), expected);
    // The position counts frames taken from the line, so the two silent frames at the end of the
    // pull add nothing.
    EXPECT_EQ(a->getFramePosition(), 3);
    EXPECT_EQ(b->getFramePosition(), 3);
}

TEST(AudioMixer, LinesAreResampledToTheDeviceRate) {
    struct Case {
        const char* name;
        AudioFormat format;
        std::vector<int16_t> input;
        int32_t deviceFrames;
        std::vector<int16_t> expected;  // stereo device frames
        // Counted in the line's own frames, not the device's. At 88200 Hz three device frames use
        // up all 6 input frames, because those passed over count as well. At 22050 Hz, 5 input
        // frames are spread over more device frames.
        int64_t framesTaken;
    };
    const Case cases[] = {
        // Up: every other output frame lies halfway between two input frames;
        // a mono line plays on both channels.
        {"22050 Hz mono",
         AudioFormat::pcm16(22050, 1),
         {0, 1000, 2000, -2000, 0},
         11,
         {0, 0,     500,   500,   1000,  1000, 1500, 1500, 2000, 2000, 0,
          0, -2000, -2000, -1000, -1000, 0,    0,    0,    0,    0,    0},
         5},
        // Down: every other input frame is passed over.
        {"88200 Hz stereo",
         AudioFormat::pcm16(88200, 2),
         {0, 1, 100, 2, 200, 3, 300, 4, 400, 5, 500, 6},
         4,
         {0, 1, 200, 3, 400, 5, 0, 0},
         6},
        {"device rate stereo",
         AudioFormat::pcm16(DEVICE_RATE, 2),
         {7, -7, 8, -8},
         3,
         {7, -7, 8, -8, 0, 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mixer = AudioMixer::create(DEVICE_RATE);
        auto line = mixer->openLine(c.format, {});
        line->write(bytesOf(c.input), sizeOf(c.input));
        line->start();
        EXPECT_EQ(pull(*mixer, c.deviceFrames), c.expected);
        EXPECT_EQ(line->getFramePosition(), c.framesTaken);
    }
}

TEST(AudioMixer, VolumeAndMasterGainScaleOnlyOnLinesThatOfferThem) {
    struct Case {
        const char* name;
        // Linear volume comes first in the braces, master gain second.
        MixerLine::Controls controls;
        float volume;    // set when the line offers it
        float decibels;  // likewise
        int16_t input;
        int16_t expected;
    };
    // Decibels turn into a factor of 10^(dB / 20): -20 dB is 0.1, so 10000 gives 1000, and -80 dB
    // is 0.0001, so 30000 gives 3. A volume of 1.5 would make 45000 of 30000, which is clipped.
    // The last two cases set a value on a line that lacks the control and expect the input back
    // unchanged.
    const Case cases[] = {
        {"half volume", {true, false}, 0.5f, 0, 1000, 500},
        {"volume 0 is silence", {true, false}, 0.0f, 0, 30000, 0},
        {"louder clips", {true, false}, 1.5f, 0, 30000, 32767},
        {"-20 dB", {false, true}, 1, -20.0f, 10000, 1000},
        {"-80 dB", {false, true}, 1, -80.0f, 30000, 3},
        {"no gain control: gain ignored", {true, false}, 1, -20.0f, 10000, 10000},
        {"no volume control: volume ignored", {false, true}, 0.5f, 0, 10000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mixer = AudioMixer::create(DEVICE_RATE);
        auto line = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 1), c.controls);
        EXPECT_EQ(line->hasControl(platform::AudioLine::Control::LinearVolume),
                  c.controls.linearVolume);
        EXPECT_EQ(line->hasControl(platform::AudioLine::Control::MasterGain),
                  c.controls.masterGain);
        // Both are set in every case, so a line without the control must accept the call and
        // ignore it.
        line->setVolume(c.volume);
        line->setMasterGain(c.decibels);
        line->write(bytesOf({c.input}), 2);
        line->start();
        // The mono sample comes out on both channels, hence the expected value twice.
        EXPECT_EQ(pull(*mixer, 1), (std::vector<int16_t>{c.expected, c.expected}));
    }
}

TEST(AudioMixer, AStoppedLineKeepsItsAudioAndPlaysItAfterStart) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    auto line = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 1), {});
    line->write(bytesOf({11, 22, 33}), 6);
    // Pulling before the start gives silence and uses up nothing: 11 is still the first sample
    // heard afterwards.
    EXPECT_EQ(pull(*mixer, 2), (std::vector<int16_t>{0, 0, 0, 0})) << "not started";
    line->start();
    EXPECT_EQ(pull(*mixer, 1), (std::vector<int16_t>{11, 11}));
    line->stop();
    // Frames 22 and 33 are still buffered here. Waiting for them would never end, as nothing is
    // taken from a stopped line.
    line->drain();  // at once on a stopped line
    EXPECT_EQ(pull(*mixer, 1), (std::vector<int16_t>{0, 0}));
    line->start();
    EXPECT_EQ(pull(*mixer, 3), (std::vector<int16_t>{22, 22, 33, 33, 0, 0}));
    // Seven device frames were pulled in all, but only three came from the line.
    EXPECT_EQ(line->getFramePosition(), 3);
}

TEST(AudioMixer, AFullBufferBlocksTheWriterUntilTheDeviceTakesAudio) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    auto line = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 1), {});
    const auto capacity = static_cast<int32_t>(line->capacityFrames());
    // The buffer holds a tenth of a second, 4410 frames at this rate.
    ASSERT_EQ(capacity, DEVICE_RATE / 10);
    line->start();
    // 500 frames more than fit, so the write can't end until the device has taken exactly that
    // many.
    Writer writer(line, std::vector<int16_t>(static_cast<size_t>(capacity) + 500, 1));
    EXPECT_FALSE(writer.finishedWithin(std::chrono::milliseconds(100)))
        << "took more than the buffer holds";
    // 499 free places for 500 waiting frames leave the writer blocked. The single frame pulled
    // next must release it.
    pull(*mixer, 499);
    EXPECT_FALSE(writer.finishedWithin(std::chrono::milliseconds(50)))
        << "one frame is still without room";
    pull(*mixer, 1);
    ASSERT_TRUE(writer.finishedWithin(testsupport::hangGuard(std::chrono::seconds(5))));
    // The write reports its full length although it went in by parts: (4410 + 500) * 2 = 9820
    // bytes.
    EXPECT_EQ(writer.bytesTaken(), (capacity + 500) * 2);
}

// The scheduler's view of one of this process's threads: its state letter
// and how often it has given up the processor so far.
struct ThreadStatus {
    // The defaults remain when the thread's files can't be read. '?' never matches a real state,
    // and -1 fails the test's check that the count is at least 0.
    char state = '?';
    int64_t voluntarySwitches = -1;
};

ThreadStatus statusOf(int64_t thread) {
    ThreadStatus status;
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    std::ifstream stat(task + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The thread's name stands in parentheses and may itself hold spaces or a ')', so the last one
    // is searched for. In "12 (a) b) S 1" the state is the S two characters after it.
    const size_t name = all.rfind(')');
    if (name != std::string::npos && name + 2 < all.size()) status.state = all[name + 2];
    std::ifstream lines(task + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(lines, line);) {
        // The key must start the line, because the line for nonvoluntary switches contains the
        // same text further in. stoll skips the blank before the number.
        if (line.rfind(key, 0) == 0) status.voluntarySwitches = std::stoll(line.substr(key.size()));
    }
    return status;
}

// The device takes a few hundred frames at a time; a writer waiting on a
// full buffer sleeps through them until the rest of its write fits.
TEST(AudioMixer, AWriterWaitingOnAFullBufferSleepsUntilTheRestFits) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    auto line = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 1), {});
    const size_t capacity = line->capacityFrames();
    line->start();
    // 0 means the writer hasn't reported yet. Atomic, because the writer stores it while the test
    // polls it.
    std::atomic<int64_t> writerThread{0};
    const std::vector<int16_t> samples(capacity + 1024, 7);
    auto written = std::async(std::launch::async, [&] {
        // The files under /proc go by the kernel's thread id, which std::thread::id doesn't offer,
        // so the writer asks for its own.
        writerThread = static_cast<int64_t>(::syscall(SYS_gettid));
        return line->write(bytesOf(samples), sizeOf(samples));
    });
    const auto deadline =
        std::chrono::steady_clock::now() + testsupport::hangGuard(std::chrono::seconds(5));
    // Waits until the writer is asleep in state S, and gives up at the deadline so that a writer
    // that never sleeps can't hang the test.
    while ((writerThread == 0 || statusOf(writerThread).state != 'S') &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read only once the writer sleeps, so that first going to sleep isn't counted.
    const int64_t before = statusOf(writerThread).voluntarySwitches;
    ASSERT_GE(before, 0);
    // 896 frames, at a device's pace: not yet room for the 1024 left.
    for (int take = 0; take < 7; ++take) {
        pull(*mixer, 128);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(written.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // A writer woken at each of the seven pulls would go back to sleep each time and push the
    // count well past 1.
    EXPECT_LE(statusOf(writerThread).voluntarySwitches - before, 1)
        << "the writer was woken for frames it could not finish with";
    // The eighth pull makes 8 * 128 = 1024 free frames, just what the writer still needs.
    pull(*mixer, 128);
    ASSERT_EQ(written.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready);
    EXPECT_EQ(written.get(), sizeOf(samples));
}

TEST(AudioMixer, DrainWaitsUntilTheDeviceHasTakenEverything) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    auto line = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 1), {});
    line->start();
    line->drain();  // nothing buffered: at once
    line->write(bytesOf(std::vector<int16_t>(1000, 5)), 2000);
    // The async policy forces a thread of its own. A deferred call would not run at all until
    // asked for its result, and wait_for would report that instead of a timeout.
    auto drained = std::async(std::launch::async, [&] { line->drain(); });
    EXPECT_EQ(drained.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // 999 of the 1000 frames are gone; drain must hold out for the last one.
    pull(*mixer, 999);
    EXPECT_EQ(drained.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    pull(*mixer, 1);
    EXPECT_EQ(drained.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready);
    EXPECT_EQ(line->getFramePosition(), 1000);
}

// A writer waiting on a full buffer is released by close, whether the line
// is closed by its owner or because the device is gone.
TEST(AudioMixer, ClosingReleasesAWaitingWriterWithWhatWasTaken) {
    for (const bool deviceGone : {false, true}) {
        SCOPED_TRACE(deviceGone ? "device gone" : "line closed");
        auto mixer = AudioMixer::create(DEVICE_RATE);
        auto line = mixer->openLine(AudioFormat::pcm16(22050, 2), {});
        const auto capacity = static_cast<int32_t>(line->capacityFrames());
        // The line isn't started, so no frame leaves the buffer and only closing can release the
        // writer. The count is doubled because a stereo frame is two samples.
        Writer writer(line, std::vector<int16_t>(static_cast<size_t>(capacity + 100) * 2, 3));
        ASSERT_FALSE(writer.finishedWithin(std::chrono::milliseconds(50)));
        if (deviceGone) {
            mixer->closeAllLines();
        } else {
            line->close();
        }
        ASSERT_TRUE(writer.finishedWithin(testsupport::hangGuard(std::chrono::seconds(5))))
            << "the writer hangs";
        // Only what fitted before the close is reported, at 4 bytes a frame; the 100 frames left
        // over are not counted.
        EXPECT_EQ(writer.bytesTaken(), capacity * 4);
        EXPECT_EQ(line->write(bytesOf({1, 2}), 4), 0) << "a closed line takes nothing";
        line->start();
        line->drain();  // at once
        // Closing drops the buffered audio: even after start the device gets silence.
        EXPECT_EQ(pull(*mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));
    }
}

TEST(AudioMixer, TheDeviceWaitsForAStartedLineWithAudioOrForItsStop) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    auto line = mixer->openLine(AudioFormat::pcm16(DEVICE_RATE, 1), {});
    line->write(bytesOf({1}), 2);
    {
        std::stop_source stop;
        auto waiting = std::async(std::launch::async,
                                  [&] { return mixer->waitUntilPlayable(stop.get_token()); });
        EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
            << "audio on a line not started is not playable";
        // Starting the line must wake the waiting thread, as its audio was already there.
        line->start();
        ASSERT_EQ(waiting.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
                  std::future_status::ready);
        EXPECT_TRUE(waiting.get());
    }
    std::stop_source stop;
    stop.request_stop();
    // The line is still started and its frame not yet taken, so true would be possible here; the
    // stop requested beforehand has to decide.
    EXPECT_FALSE(mixer->waitUntilPlayable(stop.get_token())) << "a stop wins over a playable line";
    // mix tells whether it had audio to give. The first call takes the line's only frame, so the
    // second finds nothing.
    EXPECT_TRUE(mixer->mix(std::vector<int16_t>(2).data(), 1));
    EXPECT_FALSE(mixer->mix(std::vector<int16_t>(2).data(), 1)) << "nothing left to give";
}

TEST(AudioMixer, RefusesWhatItCannotPlay) {
    auto mixer = AudioMixer::create(DEVICE_RATE);
    // Both odd formats start from a plain one and change a single field, so a refusal can only be
    // due to that field.
    AudioFormat eightBit = AudioFormat::pcm16(22050, 1);
    eightBit.sampleSizeInBits = 8;
    AudioFormat bigEndian = AudioFormat::pcm16(22050, 1);
    bigEndian.bigEndian = true;
    for (const AudioFormat& format :
         {AudioFormat::pcm16(44100, 6), AudioFormat::pcm16(500, 1), eightBit, bigEndian}) {
        EXPECT_THROW(mixer->openLine(format, {}), platform::LineUnavailableException);
    }
    // A stereo frame is 4 bytes, so 6 bytes would split the second one.
    auto line = mixer->openLine(AudioFormat::pcm16(44100, 2), {});
    int8_t bytes[6] = {};
    EXPECT_THROW(line->write(bytes, 6), base::IllegalArgumentException) << "half a frame";
}

}  // namespace
