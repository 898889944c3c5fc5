#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// The program's text is UTF-16 (std::u16string); these convert at the edges
// (console, file names, library calls). Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

// Decimal text of a 32-bit integer, as the handset API's string concatenation
// writes it.
std::u16string toU16(int64_t value);
inline std::u16string u16(std::string_view ascii) {
    return fromUtf8(ascii);
}

// Integer.parseInt: optional sign, decimal digits, result within 32 bits.
// Anything else raises NumberFormatException.
int32_t parseInt(std::u16string_view text);
int32_t parseInt(std::string_view text);

// String.trim: removes leading and trailing units <= U+0020.
std::u16string trim(std::u16string_view text);

}  // namespace base
