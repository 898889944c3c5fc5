/*
 * Plays MP3 and WAVE data through players made by Manager::createPlayer() and checks what arrives
 * at the output lines: how many were opened, with which format and samples, and whether they were
 * closed. Each pass opens a line of its own, so the number of lines is the number of passes.
 * Playback runs on a separate thread, so a test starts the player, waits for finished() or for a
 * line condition, and then reads the samples. Tests with several cases call SetUp() again so that
 * lines are counted from zero.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <set>
#include <thread>

#include "base/Clock.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/profile/media/Manager.h"
#include "emulator/profile/media/PlayerImplMP3.h"
#include "emulator/profile/media/VolumeControl.h"
#include "tests/emulator/profile/media/MediaTestSupport.h"
#include "tests/emulator/profile/media/PlayerTestSupport.h"

using core::HostConfiguration;
using media::Player;
using media::PlayerImplMP3;
using mediatest::decodeAll;
using mediatest::readFixture;
using mediatest::streamOf;
using mediatest::waitFor;

namespace {

class PlayerMP3 : public mediatest::PlayerTest {
  protected:
    // The cast is a check too: the manager has to choose PlayerImplMP3 for audio/mpeg, even when
    // the bytes turn out not to be audio.
    std::shared_ptr<PlayerImplMP3> create(const std::vector<uint8_t>& bytes) {
        auto player = std::dynamic_pointer_cast<PlayerImplMP3>(
            media::Manager::createPlayer(streamOf(bytes), u"audio/mpeg"));
        EXPECT_TRUE(player);
        return player;
    }
    // The playback thread has finished its last pass and released its line.
    bool finished(PlayerImplMP3& player) {
        // The state alone is not enough, because stop() sets PREFETCHED while the thread may still
        // be winding down. With no lines at all the loop below finds nothing open, so callers that
        // expect playback check the line count as well.
        if (player.getState() != Player::PREFETCHED || player.mp3Thread.load()) return false;
        for (auto& line : output->lines()) {
            if (!line->isClosed()) return false;
        }
        return true;
    }
};

TEST_F(PlayerMP3, LoopCountGivesThatManyWholePassesEachOnANewLine) {
    const auto bytes = readFixture("mpeg2-22k-mono.mp3");
    const auto reference = decodeAll(bytes);
    struct Case {
        int32_t loopCount;
        size_t passes;
    };
    // Counts 0 and 1 both mean a single pass; from there on the count is the number of passes.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.loopCount);
        SetUp();
        auto player = create(bytes);
        player->setLoopCount(c.loopCount);
        ::testing::internal::CaptureStdout();
        player->start();
        EXPECT_EQ(player->getState(), Player::STARTED);
        ASSERT_TRUE(
            waitFor([&] { return output->lines().size() == c.passes && finished(*player); }));
        // The capture runs until the player has finished, so it holds what was printed at every
        // pass and not just during start().
        const std::string out = ::testing::internal::GetCapturedStdout();
        for (auto& line : output->lines()) {
            EXPECT_EQ(line->format(), platform::AudioFormat::pcm16(22050, 1));
            EXPECT_EQ(line->samples(), reference)
                << "each pass plays the whole track from its start";
            EXPECT_TRUE(line->wasDrained());
        }
        // For three passes the trace has to name 2 and 1, which matches the passes left after the
        // first and after the second.
        if (c.loopCount == 3) {
            EXPECT_NE(out.find("[EMU loop: 2 true]"), std::string::npos) << out;
            EXPECT_NE(out.find("[EMU loop: 1 true]"), std::string::npos) << out;
        }
        EXPECT_NE(out.find("[EMU ready for next play]"), std::string::npos) << out;
        // A surplus pass would open another line, and this pause gives it time to show up.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(output->lines().size(), c.passes) << "no pass after the last";
    }
}

// A short effect looped for a while must not start a thread per pass.
TEST_F(PlayerMP3, LoopsPlayOnOneThreadOfThePlayer) {
    const auto writers = [&] {
        // The set drops duplicate ids, so a size of 1 means that one thread wrote to all the
        // lines.
        std::set<std::thread::id> all;
        for (auto& line : output->lines()) all.merge(line->writers());
        return all;
    };
    auto counted = create(readFixture("mpeg2-22k-mono.mp3"));
    counted->setLoopCount(4);
    counted->start();
    ASSERT_TRUE(waitFor([&] { return output->lines().size() == 4 && finished(*counted); }));
    EXPECT_EQ(writers().size(), 1u);

    // Starts over with no lines; otherwise the first player's thread would be counted together
    // with the second's.
    SetUp();
    output->setSpeed(20);  // a pass every 25 ms
    auto endless = create(readFixture("mpeg2-22k-mono.mp3"));
    endless->setLoopCount(-1);
    endless->start();
    // At least six, not exactly six: lines keep being added between two polls, so an equality
    // could be missed.
    ASSERT_TRUE(waitFor([&] { return output->lines().size() >= 6; }));
    endless->stop();
    ASSERT_TRUE(waitFor([&] { return finished(*endless); }));
    EXPECT_EQ(writers().size(), 1u);
}

TEST_F(PlayerMP3, NegativeLoopCountRepeatsUntilStopAndReleasesEveryLine) {
    output->setSpeed(20);  // a pass every 25 ms
    auto player = create(readFixture("mpeg2-22k-mono.mp3"));
    player->setLoopCount(-1);
    player->start();
    ASSERT_TRUE(waitFor([&] { return output->lines().size() >= 5; }));
    // Passes already played out have given their lines back.
    EXPECT_TRUE(output->lines()[0]->isClosed());
    // With five lines open so far, this one already has two later ones behind it, so its pass must
    // be over.
    EXPECT_TRUE(output->lines()[2]->isClosed());
    player->stop();
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    ASSERT_TRUE(waitFor([&] { return finished(*player); }));
    // Counted after the thread has ended, so the number is final. The pause that follows is worth
    // four passes at 25 ms each, enough for a loop that was still running to add lines.
    const size_t lines = output->lines().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(output->lines().size(), lines) << "stop() ends the looping";
}

TEST_F(PlayerMP3, StopThenStartPlaysFromTheBeginning) {
    // Paced so that stop() lands inside the track: the wait below ends once more than 8192
    // samples, which is 4096 stereo frames, have been written.
    output->setSpeed(2);
    const auto bytes = readFixture("mpeg1-44k-stereo.mp3");
    const auto reference = decodeAll(bytes);
    auto player = create(bytes);
    player->start();
    ASSERT_TRUE(waitFor(
        [&] { return !output->lines().empty() && output->lines()[0]->samples().size() > 8192; }));
    player->stop();
    output->setSpeed(0);
    // Started again at once, without waiting for the stopped pass to let go of its line;
    // finished() below covers both lines.
    player->start();
    ASSERT_TRUE(waitFor([&] { return output->lines().size() == 2 && finished(*player); }));
    const auto first = output->lines()[0]->samples();
    // Strictly shorter, since a pass that had run to its end would also satisfy the prefix check.
    // It also keeps std::equal within the reference.
    ASSERT_LT(first.size(), reference.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), reference.begin()))
        << "the stopped pass is a prefix";
    EXPECT_EQ(output->lines()[1]->samples(), reference);
}

TEST_F(PlayerMP3, LevelIsStoredUnchangedAndAppliedWhenAPassStarts) {
    struct Case {
        int32_t level;
        bool linear;
        float expected;  // linear factor, or decibels on a gain-only line
    };
    // The linear factor is level / 100. The gain is 20 * log10(level / 100), so 150 gives 3.5218
    // dB and 50 gives -6.0206 dB; level 0 would be minus infinity, and -80 dB is expected in its
    // place.
    const Case cases[] = {
        {150, true, 1.5f},     {100, true, 1.0f},     {0, true, 0.0f},
        {150, false, 3.5218f}, {50, false, -6.0206f}, {0, false, -80.0f},
    };
    const auto bytes = readFixture("mpeg25-8k-mono.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.linear ? " linear" : " gain"));
        SetUp();
        // Exactly one of the two controls is offered per case, so each row exercises one way of
        // applying the level.
        output->setControls({c.linear, !c.linear});
        auto player = create(bytes);
        auto control =
            std::dynamic_pointer_cast<media::VolumeControl>(player->getControl(u"VolumeControl"));
        ASSERT_TRUE(control);
        // 150 has to come back as 150: the level is not cut to 100.
        EXPECT_EQ(control->setLevel(c.level), c.level);
        EXPECT_EQ(control->getLevel(), c.level);
        player->start();
        ASSERT_TRUE(waitFor([&] { return finished(*player); }));
        ASSERT_EQ(output->lines().size(), 1u);
        auto line = output->lines()[0];
        if (c.linear) {
            EXPECT_FLOAT_EQ(line->volume(), c.expected);
            EXPECT_FALSE(line->masterGain());
        } else {
            ASSERT_TRUE(line->masterGain());
            // The expected decibels are rounded to four decimals, hence a tolerance instead of
            // equality.
            EXPECT_NEAR(*line->masterGain(), c.expected, 1e-3);
        }
    }
}

TEST_F(PlayerMP3, VolumeControlIsTheOnlyControl) {
    auto player = create(readFixture("mpeg25-8k-mono.mp3"));
    auto control = player->getControl(u"VolumeControl");
    ASSERT_TRUE(control);
    // Asking twice gives the same control object, and the name is matched with its case.
    EXPECT_EQ(player->getControl(u"VolumeControl"), control);
    EXPECT_FALSE(player->getControl(u"volumecontrol"));
    EXPECT_FALSE(player->getControl(u"ToneControl"));
    // The list stays empty-handed even though the control can be had by name.
    EXPECT_FALSE(player->getControls());
}

TEST_F(PlayerMP3, StatesFollowTheCallsInAnyOrder) {
    auto player = create(readFixture("mpeg25-8k-mono.mp3"));
    EXPECT_EQ(player->getState(), Player::UNREALIZED);
    // Each call sets its own state instead of climbing a ladder: prefetch() skips REALIZED, and
    // realize() afterwards goes back to it.
    player->prefetch();
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    player->realize();
    EXPECT_EQ(player->getState(), Player::REALIZED);
    player->deallocate();
    EXPECT_EQ(player->getState(), Player::REALIZED);
    ::testing::internal::CaptureStdout();
    player->close();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(player->getState(), Player::CLOSED);
    EXPECT_NE(out.find("Player::close()\n"), std::string::npos);
    EXPECT_NE(out.find("[EMU Player::close()]"), std::string::npos);
    // None of the calls up to here opens a line; the start() below is the first to do so.
    EXPECT_TRUE(output->lines().empty());
    // A closed player can still be started.
    player->start();
    ASSERT_TRUE(waitFor([&] { return finished(*player); }));
    EXPECT_EQ(output->lines().size(), 1u);
}

TEST_F(PlayerMP3, ClosingWhilePlayingStaysClosedAfterThePassEnds) {
    auto player = create(readFixture("mpeg1-44k-stereo.mp3"));
    player->setLoopCount(-1);
    player->start();
    ASSERT_TRUE(waitFor([&] { return !output->lines().empty(); }));
    player->close();
    // The playback thread winds down on its own; it must not reopen the player.
    ASSERT_TRUE(waitFor([&] {
        // finished() cannot be used here: it demands PREFETCHED, while this player has to remain
        // CLOSED. Only the lines are awaited.
        for (auto& line : output->lines()) {
            if (!line->isClosed()) return false;
        }
        return true;
    }));
    // A closed line does not prove that the thread has ended, so this leaves time for a late state
    // change to appear.
    base::sleepMillis(50);
    EXPECT_EQ(player->getState(), Player::CLOSED);
}

TEST_F(PlayerMP3, WaveDataPlaysUnchanged) {
    std::vector<int16_t> samples;
    // The values climb from -20000 in steps of 37 and wrap in the cast: i = 1427 gives 32799,
    // stored as -32737. Both signs and a sharp jump are covered, and the 3000 samples make 1500
    // stereo frames.
    for (int i = 0; i < 3000; ++i) samples.push_back(static_cast<int16_t>(i * 37 - 20000));
    auto player = std::dynamic_pointer_cast<PlayerImplMP3>(media::Manager::createPlayer(
        streamOf(mediatest::waveFile(16000, 2, samples)), u"audio/wav"));
    ASSERT_TRUE(player);
    player->start();
    ASSERT_TRUE(waitFor([&] { return finished(*player); }));
    ASSERT_EQ(output->lines().size(), 1u);
    EXPECT_EQ(output->lines()[0]->format(), platform::AudioFormat::pcm16(16000, 2));
    EXPECT_EQ(output->lines()[0]->samples(), samples);
}

TEST_F(PlayerMP3, BytesThatAreNotAudioLoadNothingAndStartStillEndsStarted) {
    const std::string text = "GIF89a but really just text, certainly not MPEG audio frames";
    ::testing::internal::CaptureStdout();
    // Creation and start are both inside the capture, so each message is found whichever of the
    // two prints it.
    auto player = create(std::vector<uint8_t>(text.begin(), text.end()));
    player->start();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[EMU MP3 load exception: "), std::string::npos) << out;
    EXPECT_NE(out.find("[EMU MP3 Start Exception: "), std::string::npos) << out;
    // The failed start still ends in STARTED but leaves no thread to move the state on, so waiting
    // for finished() would time out; stop() does the moving.
    EXPECT_EQ(player->getState(), Player::STARTED);
    EXPECT_FALSE(player->mp3Thread.load()) << "no playback thread";
    EXPECT_TRUE(output->lines().empty());
    player->stop();
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
}

TEST_F(PlayerMP3, TruncatedTrackPlaysWhatDecodesThenEndsNormally) {
    auto bytes = readFixture("mpeg1-44k-stereo.mp3");
    bytes.resize(bytes.size() * 2 / 3);
    auto player = create(bytes);
    player->start();
    ASSERT_TRUE(waitFor([&] { return finished(*player); }));
    ASSERT_EQ(output->lines().size(), 1u);
    const auto played = output->lines()[0]->samples().size();
    // 44100 samples are half a second of stereo. The result is only bounded, because the cut need
    // not fall on a frame boundary.
    EXPECT_GT(played, 44100u / 2);
    EXPECT_LT(played, 44100u);
}

TEST_F(PlayerMP3, WithoutAnAudioDeviceTheStateMachineStillRuns) {
    output->setUnavailable(true);
    auto player = create(readFixture("mpeg25-8k-mono.mp3"));
    ::testing::internal::CaptureStdout();
    player->start();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[EMU MP3 Start Exception: LineUnavailableException: "), std::string::npos)
        << out;
    EXPECT_EQ(player->getState(), Player::STARTED);
    // The player registers itself as the current one even when no line could be opened, and stop()
    // clears that again.
    EXPECT_EQ(PlayerImplMP3::currentPlayerImpl.load(), player);
    player->stop();
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    EXPECT_FALSE(PlayerImplMP3::currentPlayerImpl.load());
    // A device that appears later is used by the next start.
    output->setUnavailable(false);
    player->start();
    ASSERT_TRUE(waitFor([&] { return finished(*player); }));
    EXPECT_EQ(output->lines().size(), 1u);
}

// The source is rewound to its mark for each pass; past 10 MiB the mark is
// gone, so the playback thread reports it and the track is not looped.
TEST_F(PlayerMP3, SourceBeyondTheMarkLimitIsNotLooped) {
    // Half of 10485760 is the number of 16-bit samples that fill 10 MiB; the extra 8192 samples,
    // 16384 bytes, push the source past it.
    std::vector<int16_t> silence(10485760 / 2 + 8192, 0);
    auto player = std::dynamic_pointer_cast<PlayerImplMP3>(media::Manager::createPlayer(
        streamOf(mediatest::waveFile(44100, 2, silence)), u"audio/wav"));
    ASSERT_TRUE(player);
    player->setLoopCount(2);
    ::testing::internal::CaptureStdout();
    player->start();
    // The player stays STARTED after this failure, so finished() would not come true; the closing
    // of the first line is the signal instead.
    ASSERT_TRUE(
        waitFor([&] { return !output->lines().empty() && output->lines()[0]->isClosed(); }));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("MP3 runtime exception: IOException: Resetting to invalid mark\n"),
              std::string::npos);
    EXPECT_EQ(output->lines().size(), 1u);
    // The first pass is complete, since the limit matters only when the source is rewound for the
    // second.
    EXPECT_EQ(output->lines()[0]->samples().size(), silence.size());
    EXPECT_EQ(player->getState(), Player::STARTED);
}

// Bytes the C library's allocator has handed out and not taken back.
int64_t heapInUse() {
    // uordblks covers blocks inside the allocator's arenas and hblkhd those mapped separately.
    // Large buffers usually go to the second, so both are needed to notice a copied track.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Whether heapInUse() sees allocations at all (a sanitizer's allocator keeps
// its own books).
bool heapIsCounted() {
    const int64_t before = heapInUse();
    // The 1 MiB block is still alive at the second reading, so a heap that is counted must have
    // grown by at least that much.
    auto block = std::make_unique<std::vector<int8_t>>(1 << 20, 1);
    return heapInUse() >= before + (1 << 20);
}

// Bytes held in memory are replayed in place: looping them holds no copy of
// them, and the heap stays where it is however many passes play.
TEST_F(PlayerMP3, LoopingBytesHeldInMemoryKeepsTheHeapFlat) {
    if (!heapIsCounted()) GTEST_SKIP() << "the allocator does not report its heap here";
    const auto fixture = readFixture("mpeg1-44k-stereo.mp3");
    std::vector<uint8_t> track;
    // Repeating the fixture makes the track large enough for a copy to stand out: the bound
    // checked below, a quarter of it, is about 110 KB.
    for (int i = 0; i < 64; ++i) track.insert(track.end(), fixture.begin(), fixture.end());
    const auto trackBytes = static_cast<int64_t>(track.size());  // 441 KB, 32 s of audio
    auto source = mediatest::memoryStreamOf(track);
    // clear() would keep the capacity; swapping with an empty vector frees it now, before the
    // first heap reading.
    std::vector<uint8_t>().swap(track);
    // Recorded samples would make the heap grow with each pass and hide what the player itself
    // holds.
    output->setKeepSamples(false);
    HostConfiguration::emuShowDebugInfo = false;

    // Read after the source was built, so the source's own bytes are not part of the growth.
    const int64_t before = heapInUse();
    auto player = std::dynamic_pointer_cast<PlayerImplMP3>(
        media::Manager::createPlayer(std::move(source), u"audio/mpeg"));
    ASSERT_TRUE(player);
    // linesAfter is the total since the test began, because the output is not reset between the
    // calls: 2 passes, then 20 more make 22.
    auto playPasses = [&](int32_t passes, size_t linesAfter) {
        player->setLoopCount(passes);
        player->start();
        return waitFor([&] { return output->lines().size() == linesAfter && finished(*player); },
                       std::chrono::seconds(60));
    };
    ASSERT_TRUE(playPasses(2, 2));
    // The first two passes have made the one-off allocations by now, so the twenty that follow are
    // measured against a settled heap.
    const int64_t afterFew = heapInUse();
    ASSERT_TRUE(playPasses(20, 22));
    const int64_t afterMany = heapInUse();
    // No samples are kept to compare, so the frame position shows that each pass played the same
    // full length.
    for (auto& line : output->lines()) EXPECT_EQ(line->getFramePosition(), 1618722);

    EXPECT_LT(afterFew - before, trackBytes / 4) << "the track was copied";
    EXPECT_LT(afterMany - afterFew, 64 * 1024)
        << "the heap grew with the passes: " << afterFew << " -> " << afterMany;
}

}  // namespace
