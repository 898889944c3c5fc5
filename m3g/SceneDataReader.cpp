/*
 * Decodes scene file values by moving one offset forward through a borrowed span of bytes. Each
 * read checks the bytes left before it touches them, so the offset never passes the end and the
 * subtraction in remaining() cannot wrap. Failures surface as an IOException, and a value refused
 * for its content has already been consumed by then.
 */
#include "m3g/SceneDataReader.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "base/Errors.h"

namespace m3g {

SceneDataReader::SceneDataReader(std::span<const uint8_t> data, std::string_view message)
    : bytes(data), overrunMessage(message) {}

size_t SceneDataReader::position() const {
    return offset;
}

size_t SceneDataReader::remaining() const {
    return bytes.size() - offset;
}

bool SceneDataReader::atEnd() const {
    return remaining() == 0;
}

void SceneDataReader::need(size_t count) const {
    if (count > remaining()) {
        throw base::IOException(std::string(overrunMessage));
    }
}

void SceneDataReader::requireItems(uint64_t count, uint64_t bytesEach) const {
    // Dividing avoids the overflow that count * bytesEach could have. With 10 bytes left and 4
    // bytes each, 10 / 4 = 2, so a count of 3 is refused.
    if (bytesEach != 0 && count > remaining() / bytesEach) {
        throw base::IOException(std::string(overrunMessage));
    }
}

uint8_t SceneDataReader::readByte() {
    need(1);
    return bytes[offset++];
}

bool SceneDataReader::readBoolean() {
    const uint8_t b = readByte();
    if (b > 1) {
        throw base::IOException("Malformed boolean.");
    }
    return b == 1;
}

uint16_t SceneDataReader::readUInt16() {
    need(2);
    const auto value = static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    offset += 2;
    return value;
}

int16_t SceneDataReader::readInt16() {
    return static_cast<int16_t>(readUInt16());
}

uint32_t SceneDataReader::readUInt32() {
    need(4);
    // Each byte is widened to unsigned first, because a byte promoted to int and shifted by 24
    // could reach the sign bit.
    const uint32_t value = uint32_t{bytes[offset]} | (uint32_t{bytes[offset + 1]} << 8) |
                           (uint32_t{bytes[offset + 2]} << 16) |
                           (uint32_t{bytes[offset + 3]} << 24);
    offset += 4;
    return value;
}

int32_t SceneDataReader::readInt32() {
    return static_cast<int32_t>(readUInt32());
}

float SceneDataReader::readFloat32() {
    const float value = std::bit_cast<float>(readUInt32());
    // The bits are checked after decoding: 00 00 80 3F becomes 0x3F800000, which is 1.0 and
    // passes, while negative zero is refused.
    const int kind = std::fpclassify(value);
    if (kind == FP_INFINITE || kind == FP_NAN || kind == FP_SUBNORMAL ||
        (kind == FP_ZERO && std::signbit(value))) {
        throw base::IOException("Malformed float.");
    }
    return value;
}

std::string SceneDataReader::readString() {
    std::string text;
    const auto next = [&]() -> uint8_t {
        // Running out before the terminator counts as a malformed string, so the overrun message
        // is not used here.
        if (atEnd()) {
            throw base::IOException("Invalid UTF-8 string.");
        }
        return bytes[offset++];
    };
    const auto continuation = [&] {
        const uint8_t b = next();
        // A zero byte fails this test too, so a sequence cut short cannot swallow the terminator.
        if ((b & 0xC0) != 0x80) {
            throw base::IOException("Invalid UTF-8 string.");
        }
        text.push_back(static_cast<char>(b));
    };
    for (;;) {
        const uint8_t lead = next();
        if (lead == 0) {
            return text;
        }
        int follow = 0;
        if (lead < 0x80) {
            follow = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
        } else {
            // This catches leads of four-byte sequences and continuation bytes with no lead before
            // them.
            throw base::IOException("Invalid UTF-8 string.");
        }
        text.push_back(static_cast<char>(lead));
        for (int i = 0; i < follow; ++i) {
            continuation();
        }
    }
}

int32_t SceneDataReader::readColorRGB() {
    need(3);
    const uint32_t rgb =
        (uint32_t{bytes[offset]} << 16) | (uint32_t{bytes[offset + 1]} << 8) | bytes[offset + 2];
    offset += 3;
    return static_cast<int32_t>(0xFF000000u | rgb);
}

int32_t SceneDataReader::readColorRGBA() {
    // readColorRGB has set the alpha bits to 0xFF, and they must be masked off before the real
    // alpha is merged in: 10 20 30 80 gives 0x80102030.
    const uint32_t rgb = static_cast<uint32_t>(readColorRGB()) & 0xFFFFFFu;
    return static_cast<int32_t>((uint32_t{readByte()} << 24) | rgb);
}

std::span<const uint8_t> SceneDataReader::readBytes(size_t count) {
    need(count);
    // The result is a view, not a copy, so it is valid only as long as the underlying data.
    const auto view = bytes.subspan(offset, count);
    offset += count;
    return view;
}

void SceneDataReader::readInt8s(std::span<int8_t> out) {
    const std::span<const uint8_t> run = readBytes(out.size());
    std::memcpy(out.data(), run.data(), run.size());
}

void SceneDataReader::readInt16s(std::span<int16_t> out) {
    // Checking the count first also keeps out.size() * 2 from overflowing in the next line.
    requireItems(out.size(), 2);
    const std::span<const uint8_t> run = readBytes(out.size() * 2);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), run.data(), run.size());
    } else {
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<int16_t>(run[2 * i] | (run[2 * i + 1] << 8));
        }
    }
}

SceneDataReader SceneDataReader::subReader(size_t count, std::string_view message) {
    // The new reader counts its position from 0 and reports overruns with its own message.
    return SceneDataReader(readBytes(count), message);
}

}  // namespace m3g
