// Image creation from file bytes: the game's reader, then the system decoder.
#include <cstdint>

#include "base/Errors.h"
#include "emulator/profile/lcdui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<int8_t> bytes(data, data + size);
    try {
        lcdui::Image::createImage(bytes, 0, int32_t(bytes.size()));
    } catch (const base::Exception&) {
    }
    return 0;
}
