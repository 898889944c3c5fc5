/*
 * Builds the resource pack from numbered input files and takes a compiled pack apart again.
 * Packing writes the offset table and gathers the resource bytes side by side, then joins them, so
 * each offset is the table size plus the bytes gathered so far. The level file's slot breaks the
 * row: it carries a negated length and adds no bytes, and both directions step around it.
 * Splitting checks the table while it cuts the pack.
 */
#include "tools/archive-compiler/ResourcePack.h"

#include <cstdio>

#include "tools/archive-compiler/ByteReader.h"
#include "tools/archive-compiler/ByteWriter.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/FileBytes.h"
#include "tools/archive-compiler/PngImage.h"

namespace archive_compiler {

std::vector<uint8_t> ResourcePack::standIn(int index) {
    // A fresh picture is all zero, so this is one transparent pixel.
    if (index < kImageCount) return PngImage(1, 1).encode();
    if (index < kLevelIndex) {
        // One MPEG-1 layer III frame, 128 kbit/s at 44.1 kHz, all side
        // information zero: it decodes to silence.
        std::vector<uint8_t> frame(417, 0);
        // The frame length follows from the rates: 144 * 128000 / 44100 is 417.9, cut to 417
        // without a padding byte.
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0x00;
        return frame;
    }
    return {};
}

std::vector<uint8_t> ResourcePack::compile(const std::map<int, std::string>& inputs,
                                           std::vector<int>& missing) {
    ByteWriter table;
    std::vector<uint8_t> data;
    for (int index = 0; index < kCount; ++index) {
        const auto it = inputs.find(index);
        if (index == kLevelIndex) {
            if (it == inputs.end()) throw DataError("the level file (index 117) is required");
            // A level file of 300 bytes is entered as -300. data does not grow here, so index 118
            // starts where index 116 ended.
            table.s32(-static_cast<int64_t>(readFileBytes(it->second).size()));
            continue;
        }
        // The offset is taken before the bytes are appended. Index 0 gets 4 * 123 = 492; if it
        // holds 100 bytes, index 1 gets 592.
        table.s32(static_cast<int64_t>(kTableBytes + data.size()));
        std::vector<uint8_t> bytes;
        if (it == inputs.end()) {
            missing.push_back(index);
            bytes = standIn(index);
        } else {
            bytes = readFileBytes(it->second);
            if (bytes.empty()) throw DataError(it->second + ": empty resource");
        }
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // The closing value is the pack's total length, which gives the last resource an end like the
    // others.
    table.s32(static_cast<int64_t>(kTableBytes + data.size()));
    table.bytes(data);
    if (!missing.empty()) {
        std::fprintf(stderr, "r0: %zu inputs missing, stand-ins stored for index", missing.size());
        for (int index : missing) std::fprintf(stderr, " %d", index);
        std::fprintf(stderr, "\n");
    }
    return table.data();
}

std::vector<std::vector<uint8_t>> ResourcePack::split(const std::vector<uint8_t>& pack,
                                                      size_t levelFileLength) {
    ByteReader in(pack, "r0");
    std::vector<int32_t> offsets(kCount + 1);
    for (int32_t& v : offsets) v = in.s32();
    if (offsets[0] != kTableBytes) in.fail("the first resource does not follow the offset table");
    if (offsets[kCount] != static_cast<int32_t>(pack.size()))
        in.fail("the end offset is not the pack's length");
    if (offsets[kLevelIndex] != -static_cast<int32_t>(levelFileLength)) {
        in.fail("index 117 does not hold minus the level file's length");
    }
    std::vector<std::vector<uint8_t>> resources(kCount);
    for (int index = 0; index < kCount; ++index) {
        if (index == kLevelIndex) continue;
        // The end of a resource is the next stored one's offset. For index 116 that is entry 118,
        // since 117 holds a negative length; for index 121 it is the closing entry 122.
        const int next = index + 1 == kLevelIndex ? index + 2 : index + 1;
        if (offsets[index] < 0)
            in.fail("index " + std::to_string(index) + " is marked as a separate entry");
        // Every stored resource has bytes; a zero length would make the
        // game's length rule run on to the end of the pack.
        if (offsets[next] <= offsets[index])
            in.fail("index " + std::to_string(index) + " has no bytes");
        resources[index].assign(pack.begin() + offsets[index], pack.begin() + offsets[next]);
    }
    // Slot 117 stays empty, so positions in the result equal pack indices.
    return resources;
}

}  // namespace archive_compiler
