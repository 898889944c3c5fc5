#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace platform {

class SynthEngine;

// The General MIDI synthesizer: FluidSynth with the soundfont, playing into
// a line of the default audio output while open.
class Synthesizer {
  public:
    explicit Synthesizer(std::string soundfont) : m_soundfont(std::move(soundfont)) {}
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Raises MidiUnavailableException naming the soundfont when it is missing
    // or unreadable, or when no audio line is available.
    void open();
    // What is already rendered plays out; safe from the synthesizer's own thread.
    void close();
    bool isOpen() const;

    // The receiver a sequencer plays into; none while closed.
    std::shared_ptr<SynthEngine> getReceiver() const;

  private:
    const std::string m_soundfont;
    mutable std::mutex m_lock;
    std::shared_ptr<SynthEngine> m_engine;
};

}  // namespace platform
