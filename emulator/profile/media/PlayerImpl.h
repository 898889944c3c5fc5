#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Streams.h"
#include "emulator/profile/media/Player.h"
#include "emulator/profile/media/VolumeControlImpl.h"
#include "platform/midi/MidiSequence.h"
#include "platform/midi/Sequencer.h"
#include "platform/midi/Synthesizer.h"

namespace media {

// Plays a standard MIDI file on the MIDI sequencer and synthesizer. Create it
// through Manager (the end-of-track listener refers back to it).
class PlayerImpl final : public Player, public std::enable_shared_from_this<PlayerImpl> {
  public:
    PlayerImpl(std::shared_ptr<base::InputStream> stream, std::u16string_view type);
    ~PlayerImpl() override;

    void addPlayerListener(std::shared_ptr<PlayerListener> listener) override;
    void close() override;
    void deallocate() override;
    std::u16string getContentType() override;
    std::shared_ptr<Control> getControl(std::u16string_view type) override;
    std::shared_ptr<Controls> getControls() override;
    int64_t getDuration() override;
    int64_t getMediaTime() override;
    int32_t getState() override;
    void prefetch() override;
    void realize() override;
    void removePlayerListener(std::shared_ptr<PlayerListener> listener) override;
    void setLoopCount(int32_t count) override;
    int64_t setMediaTime(int64_t now) override;
    void start() override;
    void startSound();
    void stop() override;
    void stopSound();

    static void emuStopAllSounds();

    // The end of the track: closes and forgets the sequencer, then the synthesizer.
    void endOfTrack();

    std::atomic<int32_t> state{UNREALIZED};
    std::shared_ptr<platform::Sequencer> m_sequencer;
    std::shared_ptr<platform::Synthesizer> m_synthesizer;
    std::optional<platform::MidiSequence> m_sequence;
    std::vector<uint8_t> m_data;
    int32_t mLoopCount = 1;
    std::shared_ptr<VolumeControlImpl> volumeControl;

    static inline std::atomic<std::shared_ptr<PlayerImpl>> currentPlayerImpl;

  private:
    // The sequencer's thread reports the end of the track; the application
    // thread starts and stops.
    std::recursive_mutex m_lock;
};

}  // namespace media
