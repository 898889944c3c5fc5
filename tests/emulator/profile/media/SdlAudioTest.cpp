/*
 * Drives the SDL audio output, first straight through its lines and then through an MP3 player
 * made by the Manager. The line tests write raw 16-bit samples and read back the frame position,
 * which counts played frames, not accepted ones. The player test installs the output as the
 * process-wide default before creating the player and clears it at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "emulator/profile/media/Manager.h"
#include "emulator/profile/media/PlayerImplMP3.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "tests/emulator/profile/media/MediaTestSupport.h"

using mediatest::waitFor;

namespace {

// The real SDL output on SDL's dummy driver, which consumes audio in real time.
class SdlAudio : public ::testing::Test {
  protected:
    // The last argument 0 keeps a driver already chosen in the environment.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    std::shared_ptr<platform::SdlAudioOutput> output = std::make_shared<platform::SdlAudioOutput>();
};

TEST_F(SdlAudio, WriteBlocksWhileTheBufferIsFullAndDrainWaitsForPlayback) {
    auto line = output->openLine(platform::AudioFormat::pcm16(22050, 1));
    std::vector<int16_t> samples(22050 / 2, 1000);  // 0.5 s, five times the buffer
    std::atomic<bool> written{false};
    std::thread writer([&] {
        line->write(reinterpret_cast<const int8_t*>(samples.data()),
                    static_cast<int32_t>(samples.size() * 2));
        written = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(written) << "a line that is not started takes only its buffer";
    EXPECT_EQ(line->getFramePosition(), 0);
    // The writer is stuck until playback frees buffer space, so joining it before this call would
    // hang.
    line->start();
    writer.join();
    line->drain();
    EXPECT_EQ(line->getFramePosition(), static_cast<int64_t>(samples.size()));
    line->close();
    EXPECT_EQ(line->write(reinterpret_cast<const int8_t*>(samples.data()), 2), 0)
        << "closed lines take nothing";
}

TEST_F(SdlAudio, OddFrameWritesAreRefused) {
    auto line = output->openLine(platform::AudioFormat::pcm16(44100, 2));
    int8_t bytes[6] = {};
    // A 16-bit stereo frame takes 4 bytes, so 6 bytes end in the middle of the second frame.
    EXPECT_THROW(line->write(bytes, 6), base::IllegalArgumentException);
    EXPECT_THROW(output->openLine(platform::AudioFormat::pcm16(44100, 6)),
                 platform::LineUnavailableException);
}

TEST_F(SdlAudio, PlayerPlaysAWholePassThroughTheDevice) {
    platform::AudioOutput::setDefault(output);
    auto player = std::dynamic_pointer_cast<media::PlayerImplMP3>(media::Manager::createPlayer(
        mediatest::streamOf(mediatest::readFixture("mpeg2-22k-mono.mp3")), u"audio/mpeg"));
    ASSERT_TRUE(player);
    player->start();
    auto line = player->line;
    ASSERT_TRUE(line);
    // Waits for the thread to be gone as well as for the state, so the position is read after
    // playback has ended.
    ASSERT_TRUE(waitFor([&] {
        return player->getState() == media::Player::PREFETCHED && !player->mp3Thread.load();
    }));
    EXPECT_EQ(line->getFramePosition(), 11025) << "drained: every decoded frame reached the device";
    platform::AudioOutput::setDefault(nullptr);
}

}  // namespace
