/*
 * Appends big-endian values to a growing byte vector; put keeps only the low eight bits, so
 * callers just shift.
 */
#include "toolkit/DataOutputStream.h"

#include "base/Errors.h"

namespace toolkit {

void DataOutputStream::writeInt(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    put(v >> 24);
    put(v >> 16);
    put(v >> 8);
    put(v);
}

void DataOutputStream::writeUTF(const std::u16string& text) {
    std::vector<int8_t> encoded;
    auto add = [&encoded](uint32_t byte) { encoded.push_back(static_cast<int8_t>(byte & 0xFF)); };
    for (const char16_t unit : text) {
        const uint32_t c = unit;
        // Zero fails this test and takes the two-byte branch, giving C0 80.
        if (c >= 1 && c <= 0x7F) {
            add(c);
        } else if (c <= 0x7FF) {
            add(0xC0 | (c >> 6));
            add(0x80 | (c & 0x3F));
        } else {
            add(0xE0 | (c >> 12));
            add(0x80 | ((c >> 6) & 0x3F));
            add(0x80 | (c & 0x3F));
        }
    }
    // Checked before anything is appended, so a text that is too long leaves the earlier output
    // unchanged.
    if (encoded.size() > 0xFFFF) throw base::UTFDataFormatException("encoded string too long");
    put(static_cast<uint32_t>(encoded.size()) >> 8);
    put(static_cast<uint32_t>(encoded.size()));
    m_bytes.insert(m_bytes.end(), encoded.begin(), encoded.end());
}

}  // namespace toolkit
