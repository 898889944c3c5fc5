// Recognising a sound file (MP3 or MIDI) and decoding what is recognised.
#include <cstdint>
#include <vector>

#include "base/Errors.h"
#include "platform/midi/MidiSystem.h"
#include "platform/mpeg/AudioSystem.h"
#include "tests/emulator/profile/media/MediaTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto stream = platform::AudioSystem::getAudioInputStream(
            mediatest::streamOf(std::vector<uint8_t>(data, data + size)));
        std::vector<int8_t> buffer(4096);
        // At most 64 reads of 4096 bytes, 256 KiB in all, so an input that unpacks into a very
        // long sound cannot stall the run.
        for (int i = 0; i < 64 && stream->read(buffer.data(), int32_t(buffer.size())) > 0; ++i) {
        }
    } catch (const base::Exception&) {
    }
    // Has its own try block, so the MIDI reader gets the bytes even when the first recognition
    // throws.
    try {
        platform::MidiSystem::getSequence(std::vector<uint8_t>(data, data + size));
    } catch (const base::Exception&) {
    }
    return 0;
}
