// ByteArray's text reads and its inflate over arbitrary bytes.
#include <cstdint>

#include "base/Errors.h"
#include "emulator/core/ByteArray.h"
#include "platform/zlib/Inflater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const host::Bytes bytes(data, data + size);
    host::ByteArray text(std::make_shared<host::Bytes>(bytes));
    try {
        // The loop has no exit but an exception. When readUTF leaves the position unmoved, one
        // byte is read instead, so the loop cannot stay at one place forever.
        for (;;) {
            const int32_t before = text.position();
            text.readUTF();
            if (text.position() == before) text.readByte();
        }
    } catch (const base::Exception&) {
    }
    // Starts again from the first byte, even after the text reads have thrown.
    try {
        platform::Inflater inflater;
        host::ByteArray::decompress(bytes, 0, int32_t(bytes.size()), inflater);
    } catch (const base::Exception&) {
    }
    return 0;
}
