/*
 * Checks the chunk structure of a standard MIDI file before wrapping its bytes unchanged; the
 * events inside the tracks are not examined.
 */
#include "platform/midi/MidiSequence.h"

#include <cstring>

namespace platform {

namespace {
uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
}  // namespace

MidiSequence MidiSequence::parse(std::vector<uint8_t> bytes) {
    const InvalidMidiDataException invalid("could not get sequence from input stream");
    const size_t size = bytes.size();
    if (size < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) throw invalid;
    const uint32_t headerLength = be32(&bytes[4]);
    // size is at least 14 here, so size - 8 cannot wrap, and at starts no further than the end.
    if (headerLength < 6 || headerLength > size - 8) throw invalid;
    const uint16_t format = be16(&bytes[8]);
    const uint16_t tracks = be16(&bytes[10]);
    const uint16_t division = be16(&bytes[12]);
    if (format > 2 || tracks == 0 || division == 0) throw invalid;
    size_t at = 8 + headerLength;
    int found = 0;
    while (size - at >= 8) {
        const uint32_t length = be32(&bytes[at + 4]);
        // Comparing with what is left keeps at within size, so the unsigned subtraction in the
        // loop condition cannot wrap either.
        if (length > size - at - 8) break;  // a cut-off chunk ends the file
        if (std::memcmp(&bytes[at], "MTrk", 4) == 0) ++found;
        at += 8 + length;
    }
    if (found == 0) throw invalid;
    return MidiSequence(std::move(bytes));
}

}  // namespace platform
