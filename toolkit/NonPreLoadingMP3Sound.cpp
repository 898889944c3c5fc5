/*
 * Plays each sound by reading its MP3 bytes, wrapping them in a new player and starting it at
 * once. Music and effects have a slot each: a play call closes the player in its slot and then
 * stores the new one there. The object listens to the players it starts, and playerUpdate reacts
 * to their endOfMedia events with the loop counter that startPlayer sets.
 */
#include "toolkit/NonPreLoadingMP3Sound.h"

#include "base/Errors.h"
#include "emulator/profile/media/Manager.h"
#include "emulator/profile/media/Player.h"
#include "emulator/profile/media/VolumeControl.h"
#include "platform/mpeg/MemoryInputStream.h"
#include "toolkit/DeviceStatics.h"
#include "toolkit/Resource.h"

namespace toolkit {

std::shared_ptr<media::Player> NonPreLoadingMP3Sound::startPlayer(int32_t resourceId,
                                                                  int32_t loops) {
    try {
        auto bytes = Resource::getResourceBytes(resourceId);
        if (!bytes) return nullptr;
        // The player replays the bytes in place for every loop.
        auto player =
            media::Manager::createPlayer(std::make_shared<platform::MemoryInputStream>(
                                             std::make_shared<const Bytes>(std::move(*bytes))),
                                         u"audio/mpeg");
        if (!player) return nullptr;
        player->setLoopCount(loops);
        // The lock gives null when no shared_ptr owns this object; the player then runs without a
        // listener, and playerUpdate gets no events from it.
        if (auto self = weak_from_this().lock()) player->addPlayerListener(self);
        player->prefetch();
        auto volume =
            std::dynamic_pointer_cast<media::VolumeControl>(player->getControl(u"VolumeControl"));
        // Set before start so that the sound begins at this level. A player without the control
        // still plays, at its own level.
        if (volume) volume->setLevel(DeviceStatics::SOUND_VOLUME);
        player->start();
        // The play just started counts as the first, so loops = 3 leaves 2. The continuous value
        // is kept as it is.
        m_loopsLeft = loops == CONTINUOUS_LOOPING ? CONTINUOUS_LOOPING : loops - 1;
        return player;
    } catch (const base::Exception&) {
        // No sound; the game goes on without it.
        return nullptr;
    }
}

void NonPreLoadingMP3Sound::playMusic(int32_t resourceId, int32_t loops) {
    if (!m_soundsEnabled || resourceId == -1) return;
    stopMusic();
    // A failed start leaves the slot as it was, holding the player that stopMusic has just closed.
    if (auto player = startPlayer(resourceId, loops)) m_currentMidi = player;
}

void NonPreLoadingMP3Sound::playSoundFx(int32_t resourceId, int32_t loops) {
    if (!m_soundsEnabled || resourceId == -1) return;
    stopSoundFx();
    if (auto player = startPlayer(resourceId, loops)) m_currentSoundEffect = player;
}

std::shared_ptr<media::Player> NonPreLoadingMP3Sound::playMidi(int32_t resourceId, int32_t loops) {
    return startPlayer(resourceId, loops);
}

void NonPreLoadingMP3Sound::stopCurrentMidi(const std::shared_ptr<media::Player>& player) {
    close(player);
}

void NonPreLoadingMP3Sound::close(const std::shared_ptr<media::Player>& player) {
    if (!player) return;
    try {
        player->close();
    } catch (const base::Exception&) {
    }
}

void NonPreLoadingMP3Sound::stopMusic() {
    close(m_currentMidi.load());
}

void NonPreLoadingMP3Sound::stopSoundFx() {
    close(m_currentSoundEffect.load());
}

void NonPreLoadingMP3Sound::stopAllSounds() {
    stopMusic();
    stopSoundFx();
}

void NonPreLoadingMP3Sound::setSound(bool on) {
    // Cleared before the players are closed, so that later play calls return early.
    m_soundsEnabled = on;
    if (!on) stopAllSounds();
}

void NonPreLoadingMP3Sound::playerUpdate(std::shared_ptr<media::Player> player,
                                         const std::u16string& event,
                                         std::shared_ptr<base::Object>) {
    if (event != u"endOfMedia") return;
    try {
        const int32_t left = m_loopsLeft;
        if (left != 0) {
            // A counter of 2 goes to 1 and then to 0 on two endOfMedia events; the third closes
            // the player that reported it.
            if (left != CONTINUOUS_LOOPING) m_loopsLeft = left - 1;
            if (auto music = m_currentMidi.load()) music->start();
        } else if (player) {
            player->close();
        }
    } catch (const base::Exception&) {
    }
}

}  // namespace toolkit
