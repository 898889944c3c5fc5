#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "platform/midi/MidiSequence.h"

namespace platform {

ZAVROSK_EXCEPTION(MidiUnavailableException, base::Exception);

class Sequencer;
class Synthesizer;

// Entry to the MIDI service: sequences, the sequencer and the synthesizer.
class MidiSystem {
  public:
    static MidiSequence getSequence(std::vector<uint8_t> bytes) {
        return MidiSequence::parse(std::move(bytes));
    }
    static std::shared_ptr<Sequencer> getSequencer();
    static std::shared_ptr<Synthesizer> getSynthesizer();

    // The General MIDI soundfont the synthesizer loads when opened.
    static std::string getSoundfontPath();
    static void setSoundfontPath(std::string path);
};

}  // namespace platform
