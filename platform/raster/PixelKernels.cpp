#include "platform/raster/PixelKernels.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZAVROSK_RASTER_AVX2 1
#endif

namespace platform {

namespace {

#if defined(__SSE2__)
inline bool allAlpha(__m128i v, __m128i alpha) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), alpha)) == 0xFFFF;
}

// Four source pixels over four opaque destination pixels, as
// blendOntoOpaque for every alpha (0 keeps the destination, 255 gives the
// source). Red and blue, then alpha and green, are blended as 16-bit lanes in
// place; mulhi by 257 of t + 128 is round(t / 255) for every product here.
inline __m128i blend4OntoOpaque(__m128i src, __m128i dst) {
    const __m128i lanes = _mm_set1_epi32(0x00FF00FF);
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i c257 = _mm_set1_epi16(257);
    __m128i a = _mm_srli_epi32(src, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i ia = _mm_sub_epi16(c255, a);
    auto share = [&](__m128i v, __m128i w) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, w), c128), c257);
    };
    auto blend = [&](__m128i s, __m128i d) { return _mm_add_epi16(share(s, a), share(d, ia)); };
    const __m128i rb = blend(_mm_and_si128(src, lanes), _mm_and_si128(dst, lanes));
    const __m128i g = blend(_mm_and_si128(_mm_srli_epi32(src, 8), lanes),
                            _mm_and_si128(_mm_srli_epi32(dst, 8), lanes));
    return _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi32(g, 8)),
                        _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Per 16-bit lane of a pixel unpacked to B, G, R, A: the colour's rounded
// share of a blend onto an opaque destination. The alpha lane counts the
// colour's alpha, so an opaque destination stays opaque.
inline __m128i colourShares(uint32_t argb) {
    const uint32_t sa = argb >> 24;
    auto share = [&](uint32_t c) { return static_cast<short>(mul8(c, sa)); };
    const short b = share(argb & 0xFF), g = share((argb >> 8) & 0xFF);
    const short r = share((argb >> 16) & 0xFF), a = static_cast<short>(sa);
    return _mm_setr_epi16(b, g, r, a, b, g, r, a);
}

// One colour over four opaque destination pixels: each channel is the
// rounded d * (255 - a) / 255 (mulhi by 257 of the product plus 128) plus
// the colour's share.
struct ColourOver4 {
    __m128i weight, shares, c128, c257, zero;
    explicit ColourOver4(uint32_t argb)
        : weight(_mm_set1_epi16(static_cast<short>(255 - (argb >> 24)))),
          shares(colourShares(argb)),
          c128(_mm_set1_epi16(128)),
          c257(_mm_set1_epi16(257)),
          zero(_mm_setzero_si128()) {}

    __m128i over(__m128i dst) const {
        auto half = [&](__m128i d) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, weight), c128);
            return _mm_add_epi16(_mm_mulhi_epu16(t, c257), shares);
        };
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(dst, zero)),
                                half(_mm_unpackhi_epi8(dst, zero)));
    }
};
#endif

#if defined(ZAVROSK_RASTER_AVX2)
// The same two steps eight pixels wide, for processors that have AVX2.
#define ZAVROSK_AVX2 __attribute__((target("avx2")))

ZAVROSK_AVX2 inline bool allAlpha8(__m256i v, __m256i alpha) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(v, 24), alpha)) == -1;
}

// Constants of the blend, made once per call so they stay in registers.
// Each channel's two shares, s * a and d * (255 - a), are rounded apart:
// mulhi by 257 of t + 128 is round(t / 255) for every product here.
struct Blend8 {
    __m256i spread, ones, zero, c128, c257, alpha;
    ZAVROSK_AVX2 Blend8()
        :  // Each pixel's alpha byte copied into all four of its bytes.
          spread(_mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3,
                                  3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15)),
          ones(_mm256_set1_epi8(-1)),
          zero(_mm256_setzero_si256()),
          c128(_mm256_set1_epi16(128)),
          c257(_mm256_set1_epi16(257)),
          alpha(_mm256_set1_epi32(static_cast<int>(0xFF000000u))) {}

    // Eight source pixels over eight opaque destination pixels.
    ZAVROSK_AVX2 __m256i ontoOpaque(__m256i src, __m256i dst) const {
        const __m256i a = _mm256_shuffle_epi8(src, spread);
        const __m256i ia = _mm256_xor_si256(a, ones);
        auto share = [&](__m256i v, __m256i w) ZAVROSK_AVX2 {
            return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(v, w), c128), c257);
        };
        auto half = [&](auto unpack) ZAVROSK_AVX2 {
            return _mm256_add_epi16(share(unpack(src, zero), unpack(a, zero)),
                                    share(unpack(dst, zero), unpack(ia, zero)));
        };
        const __m256i lo =
            half([](__m256i x, __m256i y) ZAVROSK_AVX2 { return _mm256_unpacklo_epi8(x, y); });
        const __m256i hi =
            half([](__m256i x, __m256i y) ZAVROSK_AVX2 { return _mm256_unpackhi_epi8(x, y); });
        return _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha);
    }
};

ZAVROSK_AVX2 int32_t compositeAvx2(uint32_t* d, const uint32_t* s, int32_t n, bool dstOpaque) {
    const Blend8 blend;
    const __m256i opaque = _mm256_set1_epi32(255);
    auto opaque16 = [&](int32_t i) ZAVROSK_AVX2 {
        const auto* sp = reinterpret_cast<const __m256i*>(s + i);
        return allAlpha8(_mm256_and_si256(_mm256_loadu_si256(sp), _mm256_loadu_si256(sp + 1)),
                         opaque);
    };
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    auto clear16 = [&](int32_t i) ZAVROSK_AVX2 {
        const auto* sp = reinterpret_cast<const __m256i*>(s + i);
        return _mm256_testz_si256(
                   _mm256_or_si256(_mm256_loadu_si256(sp), _mm256_loadu_si256(sp + 1)),
                   alphaBits) != 0;
    };
    int32_t i = 0;
    while (i + 16 <= n) {
        // A run of opaque pixels goes to memcpy in one piece.
        int32_t j = i;
        while (j + 16 <= n && opaque16(j)) j += 16;
        if (j > i) {
            std::memcpy(d + i, s + i, size_t(j - i) * 4);
            i = j;
            continue;
        }
        // A run of fully transparent pixels leaves the destination as it is.
        while (j + 16 <= n && clear16(j)) j += 16;
        if (j > i) {
            i = j;
            continue;
        }
        // Then blend up to the next opaque or clear stretch; nothing here
        // calls out, so the constants stay in registers.
        for (; i + 16 <= n && !opaque16(i) && !clear16(i); i += 16) {
            const auto* sp = reinterpret_cast<const __m256i*>(s + i);
            auto* dp = reinterpret_cast<__m256i*>(d + i);
            const __m256i d0 = _mm256_loadu_si256(dp), d1 = _mm256_loadu_si256(dp + 1);
            if (dstOpaque || allAlpha8(_mm256_and_si256(d0, d1), opaque)) {
                _mm256_storeu_si256(dp, blend.ontoOpaque(_mm256_loadu_si256(sp), d0));
                _mm256_storeu_si256(dp + 1, blend.ontoOpaque(_mm256_loadu_si256(sp + 1), d1));
            } else {
                for (int32_t k = i; k < i + 16; ++k) d[k] = sourceOverPixel(s[k], d[k]);
            }
        }
    }
    return i;
}

// The colour blend of ColourOver4, eight pixels wide.
struct ColourOver8 {
    __m256i weight, shares, c128, c257, zero;
    ZAVROSK_AVX2 explicit ColourOver8(uint32_t argb)
        : weight(_mm256_set1_epi16(static_cast<short>(255 - (argb >> 24)))),
          shares(_mm256_broadcastsi128_si256(colourShares(argb))),
          c128(_mm256_set1_epi16(128)),
          c257(_mm256_set1_epi16(257)),
          zero(_mm256_setzero_si256()) {}

    ZAVROSK_AVX2 __m256i over(__m256i dst) const {
        auto half = [&](__m256i d) ZAVROSK_AVX2 {
            const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, weight), c128);
            return _mm256_add_epi16(_mm256_mulhi_epu16(t, c257), shares);
        };
        return _mm256_packus_epi16(half(_mm256_unpacklo_epi8(dst, zero)),
                                   half(_mm256_unpackhi_epi8(dst, zero)));
    }
};

ZAVROSK_AVX2 int32_t blendColourAvx2(uint32_t* d, int32_t n, uint32_t argb, bool dstOpaque) {
    const ColourOver8 colour(argb);
    const __m256i opaque = _mm256_set1_epi32(255);
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        auto* dp = reinterpret_cast<__m256i*>(d + i);
        const __m256i d0 = _mm256_loadu_si256(dp), d1 = _mm256_loadu_si256(dp + 1);
        if (dstOpaque || allAlpha8(_mm256_and_si256(d0, d1), opaque)) {
            _mm256_storeu_si256(dp, colour.over(d0));
            _mm256_storeu_si256(dp + 1, colour.over(d1));
        } else {
            for (int32_t k = i; k < i + 16; ++k) d[k] = sourceOverPixel(argb, d[k]);
        }
    }
    return i;
}

bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

}  // namespace

// Source-over of n source pixels onto n destination pixels in vector
// groups: opaque runs are copied, fully transparent runs skipped, runs onto an opaque destination
// blended in vector lanes, the rest pixel by pixel. dstOpaque: the destination is known to be
// opaque, so it need not be checked.
void compositeRow(uint32_t* d, const uint32_t* s, int32_t n, bool dstOpaque) {
    int32_t i = 0;
#if defined(ZAVROSK_RASTER_AVX2)
    // A row narrower than one AVX2 step (a glyph's, a frame tile's) goes
    // straight to the four-wide loop.
    if (n >= 16 && hasAvx2()) i = compositeAvx2(d, s, n, dstOpaque);
#endif
#if defined(__SSE2__)
    // Four at a time: the whole row without AVX2, else what it left over.
    const __m128i opaque = _mm_set1_epi32(255), clear = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        auto* dp = reinterpret_cast<__m128i*>(d + i);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (allAlpha(sv, opaque)) {
            _mm_storeu_si128(dp, sv);
            continue;
        }
        if (allAlpha(sv, clear)) continue;
        const __m128i dv = _mm_loadu_si128(dp);
        if (dstOpaque || allAlpha(dv, opaque)) {
            _mm_storeu_si128(dp, blend4OntoOpaque(sv, dv));
            continue;
        }
        for (int32_t k = i; k < i + 4; ++k) d[k] = sourceOverPixel(s[k], d[k]);
    }
#endif
    for (; i < n; ++i) d[i] = sourceOverPixel(s[i], d[i]);
}

void blendColourRow(uint32_t* d, int32_t n, uint32_t argb, bool dstOpaque) {
    const uint32_t sa = argb >> 24;
    if (sa == 0) return;
    if (sa == 255) {
        fillPixels(d, n, argb);
        return;
    }
    int32_t i = 0;
#if defined(ZAVROSK_RASTER_AVX2)
    if (hasAvx2()) i = blendColourAvx2(d, n, argb, dstOpaque);
#endif
#if defined(__SSE2__)
    const ColourOver4 colour(argb);
    const __m128i opaque = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        auto* dp = reinterpret_cast<__m128i*>(d + i);
        const __m128i dv = _mm_loadu_si128(dp);
        if (dstOpaque || allAlpha(dv, opaque)) {
            _mm_storeu_si128(dp, colour.over(dv));
        } else {
            for (int32_t k = i; k < i + 4; ++k) d[k] = sourceOverPixel(argb, d[k]);
        }
    }
#endif
    for (; i < n; ++i) d[i] = sourceOverPixel(argb, d[i]);
}

void fillPixels(uint32_t* p, int64_t n, uint32_t argb) {
    if (n <= 0) return;
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        // The C library's wide fill stores 32-bit units with the widest
        // stores the processor has.
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(argb), size_t(n));
    } else {
        std::fill(p, p + n, argb);
    }
}

}  // namespace platform
