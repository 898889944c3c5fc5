// The game's own PNG reader: any bytes end in a picture or an IOException.
#include <cstdint>

#include "base/Errors.h"
#include "emulator/core/ByteArray.h"
#include "emulator/core/PNGReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    core::ByteArray bytes(std::make_shared<core::Bytes>(data, data + size));
    try {
        core::PNGReader reader;
        reader.read(bytes);
    } catch (const base::Exception&) {
    }
    return 0;
}
