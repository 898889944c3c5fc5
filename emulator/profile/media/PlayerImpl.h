#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "base/Streams.h"
#include "emulator/profile/media/PlayerBase.h"
#include "platform/midi/MidiSequence.h"
#include "platform/midi/Sequencer.h"
#include "platform/midi/Synthesizer.h"

namespace media {

// Plays a standard MIDI file on the MIDI sequencer and synthesizer. Create it
// through Manager (the end-of-track listener refers back to it).
class PlayerImpl final : public PlayerBase, public std::enable_shared_from_this<PlayerImpl> {
  public:
    PlayerImpl(const std::shared_ptr<base::InputStream>& stream, std::u16string_view type);
    ~PlayerImpl() override;

    void close() override;
    void deallocate() override;
    void setLoopCount(int32_t count) override;
    void start() override;
    void startSound();
    void stop() override;
    void stopSound();

    static void emuStopAllSounds();

    // The end of the track: closes and forgets the sequencer, then the synthesizer.
    void endOfTrack();

    std::shared_ptr<platform::Sequencer> m_sequencer;
    std::shared_ptr<platform::Synthesizer> m_synthesizer;
    std::optional<platform::MidiSequence> m_sequence;
    std::vector<uint8_t> m_data;
    int32_t mLoopCount = 1;

    struct ProcessData {
        std::atomic<std::shared_ptr<PlayerImpl>> currentPlayerImpl;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& currentPlayerImpl =
        base::ProcessState::of<ProcessData>().currentPlayerImpl;

  private:
    // The sequencer's thread reports the end of the track; the application
    // thread starts and stops.
    std::recursive_mutex m_lock;
};

}  // namespace media
