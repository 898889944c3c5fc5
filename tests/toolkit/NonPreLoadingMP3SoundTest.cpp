/*
 * Plays music and effects through the sound object that DeviceFactory hands out, with a recording
 * audio output as the default one. The object keeps one current player for music and one for
 * effects. A test takes hold of a player before the next call replaces it, and then looks at its
 * state: STARTED means it still plays, CLOSED means the manager stopped it. Most waits go through
 * playing(), because the players change state on their own. End of media is reported by calling
 * playerUpdate by hand, so no test has to wait for a track to finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "emulator/profile/media/Player.h"
#include "emulator/profile/media/PlayerImplMP3.h"
#include "emulator/profile/media/VolumeControl.h"
#include "platform/null/RecordingAudioOutput.h"
#include "tests/support/HangGuard.h"
#include "toolkit/DeviceFactory.h"
#include "toolkit/NonPreLoadingMP3Sound.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using media::Player;
using toolkit::ResourceIDs;

// The sound object is fetched when the fixture is constructed, before SetUp runs. The cast gives
// null if the factory hands out another kind of sound, which the first test checks.
class SoundTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::AudioOutput::setDefault(std::make_shared<platform::RecordingAudioOutput>());
        toolkit::Resource::initialize();
    }
    // The players are stopped first, while the resources and the audio output are still there.
    void TearDown() override {
        sound->stopAllSounds();
        toolkit::Resource::freeResources();
        platform::AudioOutput::setDefault(nullptr);
    }
    // The pointer returned shares ownership, so a test can still ask a player for its state after
    // the manager has moved on to another.
    std::shared_ptr<Player> music() { return sound->m_currentMidi.load(); }
    std::shared_ptr<Player> effect() { return sound->m_currentSoundEffect.load(); }

    std::shared_ptr<toolkit::NonPreLoadingMP3Sound> sound =
        std::dynamic_pointer_cast<toolkit::NonPreLoadingMP3Sound>(
            toolkit::DeviceFactory::getSound());
};

// Each pass of a looping player starts the next one through stop() and
// start(), so it reads PREFETCHED for a moment at every loop boundary: one
// that plays reads STARTED again within moments. Closing is synchronous and
// final, so a stopped player reads CLOSED at once and for good.
bool playing(const std::shared_ptr<Player>& p) {
    // The limit only ends a wait that would otherwise never finish; a player that works leaves the
    // loop long before it.
    const auto deadline =
        std::chrono::steady_clock::now() + testsupport::hangGuard(std::chrono::seconds(5));
    while (p->getState() != Player::STARTED) {
        // A closed player never starts again, so waiting for it would be pointless.
        if (p->getState() == Player::CLOSED || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
bool stopped(const std::shared_ptr<Player>& p) {
    return p->getState() == Player::CLOSED;
}

TEST_F(SoundTest, MusicStartsAtFullVolumeWithItsLoopCount) {
    ASSERT_NE(nullptr, sound);
    EXPECT_TRUE(sound->getSoundsEnabled());
    // The first run is already taken off the count: 1 leaves 0 and 3 leaves 2. Endless, -1, stays
    // -1.
    const struct { int32_t loops, loopsLeft; } cases[] = {{-1, -1}, {1, 0}, {3, 2}};
    for (const auto& c : cases) {
        sound->playMusic(ResourceIDs::RID_SND_MUSIC_MENU, c.loops);
        auto player = music();
        ASSERT_NE(nullptr, player) << c.loops;
        // Only the endless player is sure to be playing still when the test looks; one with a
        // finite count may have come to its end.
        if (c.loops == -1) {
            EXPECT_TRUE(playing(player));
        }
        auto mp3 = std::dynamic_pointer_cast<media::PlayerImplMP3>(player);
        ASSERT_NE(nullptr, mp3) << "not an MPEG player";
        EXPECT_EQ(c.loops, mp3->loopCount);
        EXPECT_EQ(c.loopsLeft, sound->m_loopsLeft);
        auto volume =
            std::dynamic_pointer_cast<media::VolumeControl>(player->getControl(u"VolumeControl"));
        ASSERT_NE(nullptr, volume);
        EXPECT_EQ(100, volume->getLevel());
    }
}

// Everything loops endlessly here, so a player can only be found closed because the manager closed
// it.
TEST_F(SoundTest, MusicAndEffectReplaceOnlyTheirOwnKind) {
    sound->playSoundFx(ResourceIDs::RID_SND_FX_BLAST, -1);
    auto blast = effect();
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_TITLE, -1);
    auto title = music();
    EXPECT_TRUE(playing(blast)) << "music stopped the effect";
    sound->playSoundFx(ResourceIDs::RID_SND_FX_STUNT, -1);
    EXPECT_TRUE(stopped(blast));
    EXPECT_TRUE(playing(title));
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_MENU, -1);
    EXPECT_TRUE(stopped(title));
    EXPECT_TRUE(playing(effect()));
    EXPECT_TRUE(playing(music()));
}

// Both ids stand for no sound at all. They are turned away before the current music is touched,
// unlike the id in the next test.
TEST_F(SoundTest, NoResourceLeavesTheMusicPlaying) {
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_MENU, -1);
    auto menu = music();
    sound->playMusic(-1, 1);
    sound->playSoundFx(ResourceIDs::RID_SND_EMPTY_SOUND, 1);
    EXPECT_EQ(menu, music());
    EXPECT_TRUE(playing(menu));
    EXPECT_EQ(nullptr, effect());
}

// The old music is stopped before the new resource is read, so a failed read leaves silence and
// the old pointer in place.
TEST_F(SoundTest, UnreadableResourceStopsTheOldMusicAndPlaysNothing) {
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_MENU, -1);
    auto menu = music();
    sound->playMusic(500, -1);
    EXPECT_TRUE(stopped(menu));
    EXPECT_EQ(menu, music()) << "the closed player stays referenced";
}

TEST_F(SoundTest, SoundsOffStopsEverythingAndOnResumesNothing) {
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_MENU, -1);
    sound->playSoundFx(ResourceIDs::RID_SND_FX_LANDING, -1);
    auto menu = music();
    sound->setSound(false);
    EXPECT_FALSE(sound->getSoundsEnabled());
    EXPECT_TRUE(stopped(menu));
    EXPECT_TRUE(stopped(effect()));
    // While sound is off, play calls are ignored: the current music is still the closed menu
    // player.
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_TITLE, -1);
    sound->playSoundFx(ResourceIDs::RID_SND_FX_BLAST, -1);
    EXPECT_EQ(menu, music());
    sound->setSound(true);
    EXPECT_TRUE(stopped(menu));
    sound->stopAllSounds();  // closing again is harmless
    EXPECT_FALSE(sound->getSoundFxEnabled());
}

TEST_F(SoundTest, EndOfMediaRestartsTheMusicUntilNoLoopsAreLeft) {
    // The player itself loops endlessly, so it plays on until stopped; the
    // loops left are the manager's own count.
    sound->playMusic(ResourceIDs::RID_SND_MUSIC_LEVEL_COMPLETE, -1);
    // playMusic set this to -1; one loop is put in its place so that both the restart and the
    // final stop can be seen.
    sound->m_loopsLeft = 1;
    auto jingle = music();
    jingle->stop();
    sound->playerUpdate(jingle, u"stopped", nullptr);
    EXPECT_EQ(Player::PREFETCHED, jingle->getState()) << "only the end of media counts";
    // The first end takes the count from 1 to 0 and starts the player again. The second finds 0
    // and closes it.
    sound->playerUpdate(jingle, u"endOfMedia", nullptr);
    EXPECT_TRUE(playing(jingle));
    EXPECT_EQ(0, sound->m_loopsLeft);
    sound->playerUpdate(jingle, u"endOfMedia", nullptr);
    EXPECT_TRUE(stopped(jingle));

    sound->playMusic(ResourceIDs::RID_SND_MUSIC_MENU, -1);
    music()->stop();
    // An endless count is not taken down: after three ends it is still -1 and the music plays.
    for (int i = 0; i < 3; ++i) sound->playerUpdate(music(), u"endOfMedia", nullptr);
    EXPECT_EQ(-1, sound->m_loopsLeft);
    EXPECT_TRUE(playing(music()));
}

// The player belongs to the caller and does not become the current music, so it has to be handed
// back to stopCurrentMidi to be closed.
TEST_F(SoundTest, PlayMidiGivesAStartedPlayerItDoesNotKeep) {
    auto player = sound->playMidi(ResourceIDs::RID_SND_FX_STUNT, -1);
    ASSERT_NE(nullptr, player);
    EXPECT_TRUE(playing(player));
    EXPECT_EQ(nullptr, music());
    sound->stopCurrentMidi(player);
    EXPECT_TRUE(stopped(player));
    // A null player is accepted and does nothing.
    sound->stopCurrentMidi(nullptr);
}

}  // namespace
