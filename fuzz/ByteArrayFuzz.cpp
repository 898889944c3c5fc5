// ByteArray's text reads and its inflate over arbitrary bytes.
#include <cstdint>

#include "base/Errors.h"
#include "emulator/core/ByteArray.h"
#include "platform/zlib/Inflater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const core::Bytes bytes(data, data + size);
    core::ByteArray text(std::make_shared<core::Bytes>(bytes));
    try {
        // No condition ends this loop, only an exception from a read. The extra readByte forces
        // progress when readUTF leaves the position unmoved.
        for (;;) {
            const int32_t before = text.position();
            text.readUTF();
            if (text.position() == before) text.readByte();
        }
    } catch (const base::Exception&) {
    }
    // Kept in its own try block, so the exception that ends the text reads cannot skip the
    // inflate.
    try {
        platform::Inflater inflater;
        core::ByteArray::decompress(bytes, 0, int32_t(bytes.size()), inflater);
    } catch (const base::Exception&) {
    }
    return 0;
}
