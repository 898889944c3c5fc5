/*
 * Decodes big-endian numbers and length-prefixed text from a byte span through one advancing
 * position. The reads call need before touching data, and a shortfall throws through fail, so a
 * number that does not fit leaves the position unchanged. Signed reads reinterpret their unsigned
 * counterparts.
 */
#include "tools/archive-compiler/ByteReader.h"

#include <utility>

#include "tools/archive-compiler/DataError.h"

namespace archive_compiler {

// The span does not own its bytes, so the data must outlive the reader.
ByteReader::ByteReader(std::span<const uint8_t> data, std::string name)
    : m_data(data), m_name(std::move(name)) {}

void ByteReader::fail(const std::string& message) const {
    throw DataError(m_name + " at byte " + std::to_string(m_position) + ": " + message);
}

// Comparing with what remains, rather than adding to the position, cannot overflow for a huge
// count.
void ByteReader::need(size_t count) {
    if (count > remaining()) {
        fail("needs " + std::to_string(count) + " more bytes, has " + std::to_string(remaining()));
    }
}

int ByteReader::u8() {
    need(1);
    return m_data[m_position++];
}

int ByteReader::s8() {
    const int v = u8();
    return v >= 128 ? v - 256 : v;
}

int ByteReader::u16() {
    need(2);
    const int v = (m_data[m_position] << 8) | m_data[m_position + 1];
    m_position += 2;
    return v;
}

int ByteReader::s16() {
    const int v = u16();
    return v >= 32768 ? v - 65536 : v;
}

// Assembled unsigned so that shifting into the top bit is well defined; FF FF FF FE becomes -2.
int32_t ByteReader::s32() {
    need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | m_data[m_position + i];
    m_position += 4;
    return static_cast<int32_t>(v);
}

// The length counts bytes, not characters. C3 A9 gives 3 from the lead byte, then (3 << 6) | 0x29
// = 233, which is U+00E9.
std::u16string ByteReader::text() {
    const size_t length = static_cast<size_t>(u16());
    need(length);
    const size_t end = m_position + length;
    std::u16string out;
    while (m_position < end) {
        const int lead = m_data[m_position];
        int extra = 0;
        char16_t c = 0;
        if (lead < 0x80) {
            c = static_cast<char16_t>(lead);
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = static_cast<char16_t>(lead & 0x1F);
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = static_cast<char16_t>(lead & 0x0F);
        } else {
            fail("malformed text: lead byte " + std::to_string(lead));
        }
        // Measured against the end of this text, not of the file, so a cut-off sequence cannot
        // take bytes from the next field.
        if (m_position + 1 + extra > end) fail("malformed text: sequence runs past its length");
        for (int k = 1; k <= extra; ++k) {
            const int next = m_data[m_position + k];
            if ((next & 0xC0) != 0x80) fail("malformed text: bad continuation byte");
            c = static_cast<char16_t>((c << 6) | (next & 0x3F));
        }
        m_position += 1 + extra;
        out.push_back(c);
    }
    return out;
}

void ByteReader::skip(size_t count) {
    need(count);
    m_position += count;
}

// A position equal to the size is allowed and leaves nothing remaining.
void ByteReader::seek(size_t position) {
    if (position > m_data.size()) fail("seek to " + std::to_string(position) + " past the end");
    m_position = position;
}

}  // namespace archive_compiler
