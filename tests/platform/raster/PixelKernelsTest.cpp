#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/raster/PixelKernels.h"

namespace platform {
namespace {

// Three bijections of 0..255 so that each channel of the colour and of the
// destination takes every value, and a swap of channels shows.
uint32_t spread(uint32_t alpha, uint32_t v) {
    return (alpha << 24) | (v << 16) | ((255 - v) << 8) | (v ^ 0xA5u);
}

// Every alpha 1..254, every colour channel value over every destination
// channel value of an opaque destination, whether or not the row is known
// to be opaque. Whole rows go through the widest lanes; rows of 12 pixels
// are too short for them and go four at a time.
TEST(PixelKernels, ColourRowOntoOpaqueEqualsSourceOverForEveryAlphaAndChannel) {
    std::vector<uint32_t> dst(256), row(256);
    for (uint32_t v = 0; v < 256; ++v) dst[v] = spread(255, v ^ 0x3Cu);
    for (int32_t piece : {256, 12}) {
        for (bool known : {false, true}) {
            for (uint32_t a = 1; a < 255; ++a) {
                for (uint32_t c = 0; c < 256; ++c) {
                    const uint32_t colour = spread(a, c);
                    row = dst;
                    for (int32_t x = 0; x < 256; x += piece) {
                        blendColourRow(row.data() + x, std::min(piece, 256 - x), colour, known);
                    }
                    for (size_t x = 0; x < row.size(); ++x) {
                        ASSERT_EQ(row[x], sourceOverPixel(colour, dst[x]))
                            << std::hex << colour << " over " << dst[x] << std::dec
                            << " in rows of " << piece << (known ? ", known opaque" : "");
                    }
                }
            }
        }
    }
}

// Image rows take the same rounding in every lane width as one pixel does:
// every alpha and channel value over an opaque destination, in rows long
// enough for the widest lanes and in rows of 12 that go four at a time.
TEST(PixelKernels, ImageRowOntoOpaqueEqualsSourceOverForEveryAlphaAndChannel) {
    std::vector<uint32_t> dst(256), src(256), row(256);
    for (uint32_t v = 0; v < 256; ++v) dst[v] = spread(255, v ^ 0x3Cu);
    for (int32_t piece : {256, 12}) {
        for (bool known : {false, true}) {
            for (uint32_t a = 1; a < 255; ++a) {
                for (uint32_t v = 0; v < 256; ++v) src[v] = spread(a, (v * 7) & 0xFF);
                row = dst;
                for (int32_t x = 0; x < 256; x += piece) {
                    compositeRow(row.data() + x, src.data() + x, std::min(piece, 256 - x), known);
                }
                for (size_t x = 0; x < row.size(); ++x) {
                    ASSERT_EQ(row[x], sourceOverPixel(src[x], dst[x]))
                        << std::hex << src[x] << " over " << dst[x] << std::dec << " in rows of "
                        << piece << (known ? ", known opaque" : "");
                }
            }
        }
    }
}

// Translucent destinations among opaque ones, in every place of a vector
// group and in the tail, from an unaligned start.
TEST(PixelKernels, ColourRowOntoMixedDestinationsEqualsSourceOver) {
    struct Case {
        const char* name;
        uint32_t translucent;  // destination of the translucent pixels
        int32_t every;         // one translucent pixel in every `every`
    };
    const Case cases[] = {
        {"transparent black", 0x00000000u, 1},
        {"transparent colour, one in 17", 0x0012FFEEu, 17},
        {"alpha 1, one in 5", 0x01FF8000u, 5},
        {"half, one in 3", 0x80406080u, 3},
        {"alpha 254, one in 16", 0xFE00FF7Fu, 16},
        {"alpha 128 white, one in 31", 0x80FFFFFFu, 31},
    };
    const uint32_t colours[] = {0x00FFFFFFu, 0x00000000u, 0x0080C020u, 0x00FF0000u};
    constexpr int32_t kLength = 77;
    for (const Case& c : cases) {
        std::vector<uint32_t> dst(kLength + 1);
        for (int32_t x = 0; x < kLength + 1; ++x) {
            dst[x] = x % c.every == c.every / 2 ? c.translucent + uint32_t(x) % 7
                                                : spread(255, uint32_t(x * 37) & 0xFF);
        }
        for (uint32_t rgb : colours) {
            for (uint32_t a = 1; a < 255; ++a) {
                const uint32_t colour = (a << 24) | rgb;
                std::vector<uint32_t> row = dst;
                blendColourRow(row.data() + 1, kLength, colour, false);
                ASSERT_EQ(row[0], dst[0]) << c.name << ": wrote before the row";
                for (int32_t x = 1; x <= kLength; ++x) {
                    ASSERT_EQ(row[x], sourceOverPixel(colour, dst[x]))
                        << c.name << ", " << std::hex << colour << " at " << std::dec << x;
                }
            }
        }
    }
}

// The two ends of alpha: nothing changes at 0, 255 replaces; short rows stay
// within their length.
TEST(PixelKernels, ColourRowAtTheEndsOfAlphaAndLength) {
    struct Case {
        uint32_t colour;
        int32_t length;
    };
    const Case cases[] = {{0x00FF0000u, 40}, {0xFF123456u, 40}, {0x80123456u, 0}, {0x80123456u, 1},
                          {0x80123456u, 3},  {0x80123456u, 15}, {0x80123456u, 17}};
    for (const Case& c : cases) {
        std::vector<uint32_t> dst(48);
        for (size_t x = 0; x < dst.size(); ++x) dst[x] = x % 2 ? 0xFF336699u : 0x40336699u;
        std::vector<uint32_t> row = dst;
        blendColourRow(row.data(), c.length, c.colour, false);
        for (size_t x = 0; x < row.size(); ++x) {
            const uint32_t expected =
                int32_t(x) < c.length ? sourceOverPixel(c.colour, dst[x]) : dst[x];
            ASSERT_EQ(row[x], expected)
                << std::hex << c.colour << " length " << std::dec << c.length << " at " << x;
        }
    }
}

// Image rows of opaque, fully transparent and translucent runs: runs long
// and short against the vector groups, from unaligned starts and with odd
// tails, onto opaque and translucent destinations.
TEST(PixelKernels, ImageRowOfMixedRunsEqualsSourceOver) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, int32_t>> runs;  // alpha and length of each run
    };
    const Case cases[] = {
        {"clear then opaque", {{0, 40}, {255, 40}}},
        {"opaque then clear then translucent", {{255, 33}, {0, 35}, {128, 19}}},
        {"clear runs shorter than a group", {{0, 15}, {200, 1}, {0, 17}, {1, 3}, {0, 16}}},
        {"one translucent pixel in a clear run", {{0, 20}, {254, 1}, {0, 20}}},
        {"one opaque pixel in a clear run", {{0, 31}, {255, 1}, {0, 33}}},
        {"all clear, odd length", {{0, 71}}},
    };
    const uint32_t destinations[] = {0xFF336699u, 0x80336699u, 0x00000000u};
    for (const Case& c : cases) {
        std::vector<uint32_t> src;
        for (const auto& [alpha, length] : c.runs) {
            for (int32_t k = 0; k < length; ++k)
                src.push_back(spread(alpha, uint32_t(src.size() * 29) & 0xFF));
        }
        const int32_t n = int32_t(src.size());
        for (uint32_t under : destinations) {
            for (int32_t start : {0, 1, 3}) {
                if (start >= n) continue;
                std::vector<uint32_t> dst(size_t(n) + 1);
                for (int32_t x = 0; x <= n; ++x) dst[size_t(x)] = under ^ (uint32_t(x) * 0x10101u);
                std::vector<uint32_t> row = dst;
                const bool known = (under >> 24) == 255;
                compositeRow(row.data() + start, src.data() + start, n - start, known);
                for (int32_t x = 0; x <= n; ++x) {
                    const uint32_t expected = x >= start && x < n
                                                  ? sourceOverPixel(src[size_t(x)], dst[size_t(x)])
                                                  : dst[size_t(x)];
                    ASSERT_EQ(row[size_t(x)], expected)
                        << c.name << " over " << std::hex << under << std::dec << " from " << start
                        << " at " << x;
                }
            }
        }
    }
}

}  // namespace
}  // namespace platform
