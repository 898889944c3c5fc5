#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "emulator/profile/media/PlayerListener.h"
#include "toolkit/KelvoSound.h"

namespace media {
class Player;
}

namespace toolkit {

// The sound service of this build: nothing is kept loaded; each play reads
// the MP3 bytes from the pack and starts a fresh player, one for the music
// and one for the current effect. Create it in a shared_ptr: it listens to
// its own players.
class NonPreLoadingMP3Sound final : public KelvoSound,
                                    public media::PlayerListener,
                                    public std::enable_shared_from_this<NonPreLoadingMP3Sound> {
  public:
    bool getSoundFxEnabled() { return false; }
    bool getSoundsEnabled() override { return m_soundsEnabled; }
    void loadSound(int32_t) override {}
    void playMusic(int32_t resourceId, int32_t loops) override;
    void playSoundFx(int32_t resourceId, int32_t loops) override;
    void playerUpdate(std::shared_ptr<media::Player> player, const std::u16string& event,
                      std::shared_ptr<base::Object> data) override;
    void setSound(bool on) override;
    void setSoundFx(bool) {}
    void stopAllSounds() override;
    void stopMusic() override;
    void stopSoundFx() override;

    // A started player that nothing keeps; nothing of this build calls these.
    std::shared_ptr<media::Player> playMidi(int32_t resourceId, int32_t loops);
    void stopCurrentMidi(const std::shared_ptr<media::Player>& player);

    // Written by the game and the window threads.
    std::atomic<bool> m_soundsEnabled{true};
    std::atomic<std::shared_ptr<media::Player>> m_currentMidi;
    std::atomic<std::shared_ptr<media::Player>> m_currentSoundEffect;
    std::atomic<int32_t> m_loopsLeft{0};

  private:
    // A started player of the resource; null when any step fails.
    std::shared_ptr<media::Player> startPlayer(int32_t resourceId, int32_t loops);
    static void close(const std::shared_ptr<media::Player>& player);
};

}  // namespace toolkit
