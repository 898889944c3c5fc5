/*
 * Converts between UTF-16 and UTF-8 one code point at a time, and builds number parsing and
 * trimming beside that. The conversions do not reject malformed text: a unit or byte that fits no
 * sequence becomes U+FFFD and the loop goes on with the next one. Parsing is strict instead and
 * throws with the input quoted, both overloads sharing one template.
 */
#include "base/Text.h"

#include "base/Errors.h"

namespace base {

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra ++i then steps over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    // The bound is tested before the byte, so a sequence cut off by the end of the text fails here
    // and is not read past.
    auto cont = [&](size_t k) {
        return k < text.size() && (static_cast<uint8_t>(text[k]) & 0xC0) == 0x80;
    };
    while (i < text.size()) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        // Defaults for a byte that starts no complete sequence: one U+FFFD and one byte consumed,
        // so the loop always moves forward.
        uint32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0 && cont(i + 1)) {
            // The masks drop the marker bits and any sign extension of char: C3 A9 gives (3 << 6)
            // | 0x29 = 0xE9.
            c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
            len = 2;
        } else if ((b & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
            c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            len = 3;
        } else if ((b & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) |
                (text[i + 3] & 0x3F);
            len = 4;
        }
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            // Splits the 20 bits left after the subtraction: 0x1F600 leaves 0xF600, whose upper
            // part 0x3D gives D83D and lower part 0x200 gives DE00.
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // Four-byte sequences can encode up to 0x1FFFFF; one above 0x10FFFF becomes a single
            // U+FFFD for all four bytes.
            out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
        }
        i += len;
    }
    return out;
}

std::u16string toU16(int64_t value) {
    return fromUtf8(std::to_string(value));
}

template <typename Char>
static int32_t parseIntImpl(std::basic_string_view<Char> text, const std::string& shown) {
    if (text.empty()) throw NumberFormatException("For input string: \"" + shown + "\"");
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
        if (text.size() == 1) throw NumberFormatException("For input string: \"" + shown + "\"");
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        Char c = text[i];
        if (c < '0' || c > '9') throw NumberFormatException("For input string: \"" + shown + "\"");
        value = value * 10 + (c - '0');
        // Checked at every digit so that a long input cannot overflow the 64-bit value. 2147483648
        // passes here because "-2147483648" is valid; without the minus sign the check after the
        // loop rejects it.
        if (value > 2147483648LL)
            throw NumberFormatException("For input string: \"" + shown + "\"");
    }
    if (negative) value = -value;
    if (value > 2147483647LL) throw NumberFormatException("For input string: \"" + shown + "\"");
    return static_cast<int32_t>(value);
}

int32_t parseInt(std::u16string_view text) {
    return parseIntImpl(text, toUtf8(text));
}
int32_t parseInt(std::string_view text) {
    return parseIntImpl(text, std::string(text));
}

std::u16string trim(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    // Text made up wholly of trimmed units leaves begin equal to end, which gives an empty string.
    return std::u16string(text.substr(begin, end - begin));
}

}  // namespace base
