/*
 * Checks the text helpers at their edges: the 32-bit limits and the strict syntax of parseInt,
 * what trim strips, and UTF-8 conversion in both directions, including malformed input.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "base/Text.h"

namespace {

TEST(ParseInt, AcceptsDecimalIntegersWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"0", 0},
                 {"-21", -21},
                 {"+7", 7},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN},
                 {"0042", 42}};
    // Both the narrow and the UTF-16 overload must agree. INT32_MIN is the delicate case, as its
    // magnitude, 2147483648, does not fit in an int32_t.
    for (const Case& c : cases) {
        EXPECT_EQ(base::parseInt(std::string_view(c.text)), c.value) << c.text;
        EXPECT_EQ(base::parseInt(base::u16(c.text)), c.value) << c.text;
    }
}

TEST(ParseInt, RejectsEverythingElse) {
    for (const char* text :
         {"", "-", "+", "x", "12x", " 1", "1 ", "2147483648", "-2147483649", "0x10", "1.5"}) {
        EXPECT_THROW(base::parseInt(std::string_view(text)), base::NumberFormatException) << text;
    }
}

TEST(Trim, RemovesControlAndBlankUnitsAtBothEnds) {
    EXPECT_EQ(base::trim(u" \t Zavrosk \r\n"), u"Zavrosk");
    EXPECT_EQ(base::trim(u"a b"), u"a b");
    EXPECT_EQ(base::trim(u"   "), u"");
}

TEST(Utf8, RoundTripsEveryPlaneAndReplacesLoneSurrogates) {
    // These characters take 1, 2, 2, 3 and 4 bytes in UTF-8; the last is a surrogate pair in
    // UTF-16.
    std::u16string text = u"A\u00e9\u03a9\u2122\U0001F600";
    EXPECT_EQ(base::fromUtf8(base::toUtf8(text)), text);
    EXPECT_EQ(base::toUtf8(u"\u2122"), "\xE2\x84\xA2");
    std::u16string lone(1, static_cast<char16_t>(0xD800));
    EXPECT_EQ(base::toUtf8(lone), "\xEF\xBF\xBD");
    EXPECT_EQ(base::fromUtf8("\xC3"), u"\uFFFD");  // truncated sequence
}

}  // namespace
