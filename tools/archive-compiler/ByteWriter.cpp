/*
 * Builds a data file in memory by appending numbers and text, high byte first. Numeric methods
 * pass through checkRange before storing, so a value that does not fit throws DataError and adds
 * nothing instead of losing its high bits. Only patchS16 changes bytes already written.
 */
#include "tools/archive-compiler/ByteWriter.h"

#include <string>

#include "base/Text.h"
#include "tools/archive-compiler/DataError.h"

namespace archive_compiler {

namespace {

void checkRange(int64_t value, int64_t low, int64_t high, const char* what) {
    if (value < low || value > high) {
        throw DataError(std::string(what) + " value " + std::to_string(value) + " out of range " +
                        std::to_string(low) + ".." + std::to_string(high));
    }
}

}  // namespace

void ByteWriter::u8(int value) {
    checkRange(value, 0, 255, "u8");
    m_data.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::s8(int value) {
    checkRange(value, -128, 127, "s8");
    m_data.push_back(static_cast<uint8_t>(value & 0xFF));
}

void ByteWriter::u16(int value) {
    checkRange(value, 0, 65535, "u16");
    m_data.push_back(static_cast<uint8_t>(value >> 8));
    m_data.push_back(static_cast<uint8_t>(value & 0xFF));
}

// The mask gives the two's complement form: -2 becomes 65534, stored as FF FE.
void ByteWriter::s16(int value) {
    checkRange(value, -32768, 32767, "s16");
    u16(value & 0xFFFF);
}

// Takes 64 bits so that a value too large for 32 arrives intact and can be rejected.
void ByteWriter::s32(int64_t value) {
    checkRange(value, INT32_MIN, INT32_MAX, "s32");
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    for (int shift = 24; shift >= 0; shift -= 8) m_data.push_back(static_cast<uint8_t>(v >> shift));
}

void ByteWriter::bytes(const std::vector<uint8_t>& data) {
    m_data.insert(m_data.end(), data.begin(), data.end());
}

// Encoded first because the byte count goes in front. The limit applies to bytes, so text made of
// three-byte characters ends at 21845 of them.
void ByteWriter::text(std::string_view utf8) {
    const std::vector<uint8_t> encoded = modifiedUtf8(utf8);
    if (encoded.size() > 65535) throw DataError("text longer than 65535 bytes");
    u16(static_cast<int>(encoded.size()));
    bytes(encoded);
}

// Both bytes must already exist, since at() throws beyond the end and the buffer does not grow.
void ByteWriter::patchS16(size_t at, int value) {
    checkRange(value, -32768, 32767, "s16");
    m_data.at(at) = static_cast<uint8_t>((value >> 8) & 0xFF);
    m_data.at(at + 1) = static_cast<uint8_t>(value & 0xFF);
}

std::vector<uint8_t> ByteWriter::modifiedUtf8(std::string_view utf8) {
    std::vector<uint8_t> out;
    for (char16_t c : base::fromUtf8(utf8)) {
        // Zero is kept out of this branch and takes two bytes below, so the output never contains
        // a zero byte. U+00E9 also takes two: C0 | 3 and 80 | 29 give C3 A9.
        if (c != 0 && c < 0x80) {
            out.push_back(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
            out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
            out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace archive_compiler
