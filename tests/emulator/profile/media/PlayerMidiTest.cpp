#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "base/Errors.h"
#include "emulator/profile/media/Manager.h"
#include "emulator/profile/media/PlayerImpl.h"
#include "emulator/profile/media/PlayerImplMP3.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/SynthEngine.h"
#include "tests/emulator/profile/media/MediaTestSupport.h"
#include "tests/emulator/profile/media/PlayerTestSupport.h"

using media::Player;
using media::PlayerImpl;
using mediatest::streamOf;
using mediatest::waitFor;

namespace {

// Half a second of one note: 96 ticks a quarter note at the default 120 bpm.
const std::vector<uint8_t> kHalfSecondNote = {
    'M', 'T',  'h',  'd', 0, 0, 0, 6,   // header chunk, 6 bytes
    0,   0,                             // format 0
    0,   1,                             // one track
    0,   96,                            // 96 ticks per quarter note
    'M', 'T',  'r',  'k', 0, 0, 0, 12,  // track chunk, 12 bytes
    0,   0x90, 60,   100,               // tick 0: note on, middle C
    96,  0x80, 60,   0,                 // tick 96: note off
    0,   0xFF, 0x2F, 0,                 // tick 96: end of track
};
constexpr size_t kPassFrames = 22050;  // 0.5 s at the synthesizer's 44.1 kHz

class PlayerMidi : public mediatest::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        platform::MidiSystem::setSoundfontPath(m_soundfont);
    }
    void TearDown() override {
        platform::MidiSystem::setSoundfontPath(m_soundfont);
        PlayerTest::TearDown();
    }
    std::shared_ptr<PlayerImpl> create(const std::vector<uint8_t>& bytes) {
        auto player = std::dynamic_pointer_cast<PlayerImpl>(
            media::Manager::createPlayer(streamOf(bytes), u"audio/mid"));
        EXPECT_TRUE(player);
        return player;
    }

  private:
    const std::string m_soundfont = platform::MidiSystem::getSoundfontPath();
};

// The sequencer's loop count counts repetitions after the first pass, and the
// player hands its count on unchanged: the default of 1 plays the file twice.
TEST_F(PlayerMidi, LoopCountIsHandedToTheSequencer) {
    struct Case {
        std::optional<int32_t> loopCount;  // none: the default
        size_t passes;
    };
    for (Case c : {Case{std::nullopt, 2}, Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.loopCount.value_or(-100));
        SetUp();
        auto player = create(kHalfSecondNote);
        EXPECT_EQ(player->mLoopCount, 1);
        if (c.loopCount) player->setLoopCount(*c.loopCount);
        player->start();
        EXPECT_EQ(player->getState(), Player::STARTED);
        ASSERT_TRUE(
            waitFor([&] { return !output->lines().empty() && output->lines()[0]->isClosed(); }));
        ASSERT_EQ(output->lines().size(), 1u);
        auto line = output->lines()[0];
        const size_t frames = line->samples().size() / 2;
        // The track ends at its last tick: no release time is rendered after it.
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.passes * kPassFrames),
                    1100.0);
        // Each pass starts with the note, so each starts loud after a quiet end.
        const auto samples = line->samples();
        for (size_t pass = 0; pass < c.passes; ++pass) {
            double energy = 0;
            for (size_t i = pass * kPassFrames * 2;
                 i < (pass * kPassFrames + 4410) * 2 && i < samples.size(); ++i)
                energy += static_cast<double>(samples[i]) * samples[i];
            EXPECT_GT(std::sqrt(energy / 8820), 100.0) << "pass " << pass;
        }
        EXPECT_EQ(player->getState(), Player::STARTED) << "the end of the track changes no state";
        EXPECT_TRUE(waitFor([&] { return !player->m_sequencer && !player->m_synthesizer; }));
    }
}

// A count given while the sequencer plays applies at once: endless looping
// becomes "this pass and no more", ending at a pass boundary.
TEST_F(PlayerMidi, LoopCountSetWhilePlayingTakesEffectAtOnce) {
    output->setSpeed(8);
    auto player = create(kHalfSecondNote);
    player->setLoopCount(-1);
    player->start();
    ASSERT_TRUE(waitFor([&] {
        return !output->lines().empty() && output->lines()[0]->samples().size() > 3 * kPassFrames;
    }));
    player->setLoopCount(0);
    ASSERT_TRUE(waitFor([&] { return output->lines()[0]->isClosed(); }));
    const double passes =
        static_cast<double>(output->lines()[0]->samples().size() / 2) / kPassFrames;
    EXPECT_GE(passes, 1.9);
    EXPECT_NEAR(passes, std::round(passes), 0.05) << "ends at the last tick of a pass";
}

TEST_F(PlayerMidi, StopEndsPlaybackAndTheSynthesizerStaysOpen) {
    output->setSpeed(1);
    auto player = create(kHalfSecondNote);
    player->setLoopCount(-1);
    player->start();
    ASSERT_TRUE(waitFor(
        [&] { return !output->lines().empty() && output->lines()[0]->samples().size() > 4096; }));
    player->stop();
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    EXPECT_FALSE(player->m_sequencer);
    ASSERT_TRUE(player->m_synthesizer);
    EXPECT_TRUE(player->m_synthesizer->isOpen());
    player->close();
    EXPECT_EQ(player->getState(), Player::CLOSED);
}

TEST_F(PlayerMidi, BytesThatAreNotMidiPrintTheTraceAndPlayNothing) {
    const std::string text = "MThd? no, this is only text pretending to be a MIDI file";
    for (const auto& bytes :
         {std::vector<uint8_t>(text.begin(), text.end()),
          std::vector<uint8_t>(kHalfSecondNote.begin(), kHalfSecondNote.begin() + 20),
          std::vector<uint8_t>{}}) {
        ::testing::internal::CaptureStderr();
        auto player = create(bytes);
        player->start();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("InvalidMidiDataException: "), std::string::npos) << err;
        EXPECT_EQ(player->getState(), Player::STARTED);
        EXPECT_TRUE(output->lines().empty());
        player->stop();
    }
}

TEST_F(PlayerMidi, MissingSoundfontIsOneLineAndLeavesMp3Playing) {
    platform::MidiSystem::setSoundfontPath("/nonexistent/sounds/GM.sf2");
    auto midi = create(kHalfSecondNote);
    ::testing::internal::CaptureStderr();
    midi->start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "MidiUnavailableException: MIDI soundfont not found: /nonexistent/sounds/GM.sf2\n");
    EXPECT_TRUE(output->lines().empty());
    midi->stop();

    auto mp3 = std::dynamic_pointer_cast<media::PlayerImplMP3>(media::Manager::createPlayer(
        streamOf(mediatest::readFixture("mpeg25-8k-mono.mp3")), u"audio/mpeg"));
    mp3->start();
    ASSERT_TRUE(
        waitFor([&] { return mp3->getState() == Player::PREFETCHED && !mp3->mp3Thread.load(); }));
    ASSERT_EQ(output->lines().size(), 1u);
    EXPECT_EQ(output->lines()[0]->samples().size(), 4000u);
}

// The render thread ends like the program's other threads: a failure in the
// end-of-track hook is printed as its last words and the process goes on.
TEST_F(PlayerMidi, AFailingEndHookEndsOnlyTheRenderThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto engine = platform::SynthEngine::create(platform::MidiSystem::getSoundfontPath());
            std::atomic<bool> unwound{false};
            struct Unwinding {
                std::atomic<bool>& done;
                ~Unwinding() { done = true; }
            };
            engine->play(kHalfSecondNote, 1, [&] {
                Unwinding unwinding{unwound};
                throw base::IllegalStateException("end hook failed");
            });
            // The render thread lets go of the engine once it has ended.
            const bool ended = waitFor([&] { return unwound && engine.use_count() == 1; });
            std::_Exit(ended ? 0 : 1);
        },
        testing::ExitedWithCode(0), "IllegalStateException: end hook failed");
}

}  // namespace
