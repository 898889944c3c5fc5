#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/midi/MetaEventListener.h"
#include "platform/midi/MidiSequence.h"

namespace platform {

class SynthEngine;
class Synthesizer;

// Plays a sequence into the synthesizer it is connected to. The loop count
// counts the repetitions after the first pass (-1 endless); the end of the
// track goes to the meta-event listeners at the last tick of the last pass,
// on the synthesizer's thread.
class Sequencer {
  public:
    static constexpr int32_t LOOP_CONTINUOUSLY = -1;

    Sequencer();
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    void addMetaEventListener(std::shared_ptr<MetaEventListener> listener);
    void open();
    void close();
    bool isOpen() const;
    // IllegalArgumentException below -1.
    void setLoopCount(int32_t count);
    void setSequence(const MidiSequence& sequence);
    // The sequencer's transmitter to the synthesizer's receiver.
    void connect(const Synthesizer& synthesizer);
    // IllegalStateException when closed or without a sequence.
    void start();
    void stop();

  private:
    struct Listeners;

    mutable std::mutex m_lock;
    std::shared_ptr<Listeners> m_listeners;
    std::shared_ptr<SynthEngine> m_receiver;
    std::optional<MidiSequence> m_sequence;
    int32_t m_loopCount = 0;
    bool m_open = false;
    bool m_running = false;
};

}  // namespace platform
