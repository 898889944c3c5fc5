// Palette change over arbitrary file bytes. The first byte gives how many
// colour pairs follow (four bytes each side); the rest is the file.
#include <cstdint>

#include "base/Errors.h"
#include "emulator/core/HostFiles.h"

using core::HostFiles;

namespace {

int32_t be32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t pairs = std::min<size_t>(data[0] & 0x0F, (size - 1) / 8);
    core::IntList from, to;
    for (size_t i = 0; i < pairs; ++i) {
        from.push_back(be32(data + 1 + 8 * i));
        to.push_back(be32(data + 5 + 8 * i));
    }
    const size_t start = 1 + 8 * pairs;
    core::Bytes png(data + start, data + size);
    try {
        HostFiles::changePal(png, &from, &to);
    } catch (const base::Exception&) {
    }
    return 0;
}
