#pragma once

#include <cstdint>
#include <vector>

#include "base/Errors.h"

namespace platform {

ZAVROSK_EXCEPTION(InvalidMidiDataException, base::Exception);

// A standard MIDI file whose chunk structure has been checked.
class MidiSequence {
  public:
    // Raises InvalidMidiDataException unless the bytes are a standard MIDI file
    // (an "MThd" header and at least one whole "MTrk" chunk).
    static MidiSequence parse(std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

  private:
    explicit MidiSequence(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::vector<uint8_t> m_bytes;
};

}  // namespace platform
