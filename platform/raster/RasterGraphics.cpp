#include "platform/raster/RasterGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/raster/EllipsePaths.h"
#include "platform/raster/PolygonRasterizer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZAVROSK_RASTER_AVX2 1
#endif

namespace platform {

namespace {

// round(v / 255) for v in 0..65025, per 16-bit lane of the packed form.
inline uint32_t div255Packed(uint32_t t) {
    t += 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over onto an opaque destination: the common case of the canvas.
inline uint32_t blendOntoOpaque(uint32_t src, uint32_t dst, uint32_t sa) {
    const uint32_t ia = 255 - sa;
    const uint32_t rb = div255Packed((src & 0x00FF00FFu) * sa + (dst & 0x00FF00FFu) * ia);
    const uint32_t g = div255Packed(((src >> 8) & 0xFFu) * sa + ((dst >> 8) & 0xFFu) * ia);
    return 0xFF000000u | rb | (g << 8);
}

// Source-over of one pixel, neither premultiplied.
inline uint32_t sourceOverPixel(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    const uint32_t da = dst >> 24;
    if (da == 255) return blendOntoOpaque(src, dst, sa);
    // General case: weights of the two colours in the result's coverage.
    const uint32_t wS = sa * 255;
    const uint32_t wD = da * (255 - sa);
    const uint32_t wT = wS + wD;
    const uint32_t ra = (wT + 127) / 255;
    auto channel = [&](int shift) {
        const uint32_t cs = (src >> shift) & 0xFF, cd = (dst >> shift) & 0xFF;
        return ((cs * wS + cd * wD + wT / 2) / wT) << shift;
    };
    return (ra << 24) | channel(16) | channel(8) | channel(0);
}

#if defined(__SSE2__)
inline bool allAlpha(__m128i v, __m128i alpha) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), alpha)) == 0xFFFF;
}

// Four source pixels over four opaque destination pixels, exact for every
// alpha (0 keeps the destination, 255 gives the source). Red and blue, then
// alpha and green, are blended as 16-bit lanes in place; mulhi by 257 of
// t + 128 is round(t / 255) for every t a blend produces.
inline __m128i blend4OntoOpaque(__m128i src, __m128i dst) {
    const __m128i lanes = _mm_set1_epi32(0x00FF00FF);
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i c257 = _mm_set1_epi16(257);
    __m128i a = _mm_srli_epi32(src, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i ia = _mm_sub_epi16(c255, a);
    auto blend = [&](__m128i s, __m128i d) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia));
        return _mm_mulhi_epu16(_mm_add_epi16(t, c128), c257);
    };
    const __m128i rb = blend(_mm_and_si128(src, lanes), _mm_and_si128(dst, lanes));
    const __m128i g = blend(_mm_and_si128(_mm_srli_epi32(src, 8), lanes),
                            _mm_and_si128(_mm_srli_epi32(dst, 8), lanes));
    return _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi32(g, 8)),
                        _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

#if defined(ZAVROSK_RASTER_AVX2)
// The same two steps eight pixels wide, for processors that have AVX2.
#define ZAVROSK_AVX2 __attribute__((target("avx2")))

ZAVROSK_AVX2 inline bool allAlpha8(__m256i v, __m256i alpha) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(v, 24), alpha)) == -1;
}

// Constants of the blend, made once per call so they stay in registers.
// Each channel is s * a + d * (255 - a), summed by maddubs from byte pairs:
// the pixels offset by -128 to fit its signed operand, which shifts the sum
// by 128 * 255; adding that back plus 128 for rounding is a flip of the top
// bit, and mulhi by 257 of t + 128 is round(t / 255) for every t here.
struct Blend8 {
    __m256i spread, ones, flip8, flip16, c257, alpha;
    ZAVROSK_AVX2 Blend8()
        :  // Each pixel's alpha byte copied into all four of its bytes.
          spread(_mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3,
                                  3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15)),
          ones(_mm256_set1_epi8(-1)),
          flip8(_mm256_set1_epi8(-128)),
          flip16(_mm256_set1_epi16(-32768)),
          c257(_mm256_set1_epi16(257)),
          alpha(_mm256_set1_epi32(static_cast<int>(0xFF000000u))) {}

    // Eight source pixels over eight opaque destination pixels.
    ZAVROSK_AVX2 __m256i ontoOpaque(__m256i src, __m256i dst) const {
        const __m256i a = _mm256_shuffle_epi8(src, spread);
        const __m256i ia = _mm256_xor_si256(a, ones);
        const __m256i sx = _mm256_xor_si256(src, flip8), dx = _mm256_xor_si256(dst, flip8);
        auto half = [&](__m256i w, __m256i p) ZAVROSK_AVX2 {
            const __m256i t = _mm256_xor_si256(_mm256_maddubs_epi16(w, p), flip16);
            return _mm256_mulhi_epu16(t, c257);
        };
        const __m256i lo = half(_mm256_unpacklo_epi8(a, ia), _mm256_unpacklo_epi8(sx, dx));
        const __m256i hi = half(_mm256_unpackhi_epi8(a, ia), _mm256_unpackhi_epi8(sx, dx));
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
        // Then blend up to the next opaque stretch; nothing here calls out, so
        // the constants stay in registers.
        for (; i + 16 <= n && !opaque16(i); i += 16) {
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

bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// Source-over of n source pixels onto n destination pixels in vector
// groups: opaque runs are copied, runs onto an opaque destination blended in
// vector lanes, the rest pixel by pixel. dstOpaque: the destination is known
// to be opaque, so it need not be checked.
void compositeRow(uint32_t* d, const uint32_t* s, int32_t n, bool dstOpaque) {
    int32_t i = 0;
#if defined(ZAVROSK_RASTER_AVX2)
    if (hasAvx2()) i = compositeAvx2(d, s, n, dstOpaque);
#endif
#if defined(__SSE2__)
    // Four at a time: the whole row without AVX2, else what it left over.
    const __m128i opaque = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        auto* dp = reinterpret_cast<__m128i*>(d + i);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (allAlpha(sv, opaque)) {
            _mm_storeu_si128(dp, sv);
            continue;
        }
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

// n copies of one pixel, sixteen bytes per store where the target allows.
void fillPixels(uint32_t* p, int64_t n, uint32_t argb) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(argb));
    for (; i + 16 <= n; i += 16) {
        auto* q = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(q, v);
        _mm_storeu_si128(q + 1, v);
        _mm_storeu_si128(q + 2, v);
        _mm_storeu_si128(q + 3, v);
    }
#endif
    std::fill(p + i, p + n, argb);
}

}  // namespace

uint32_t RasterGraphics::sourceOver(uint32_t src, uint32_t dst) {
    return sourceOverPixel(src, dst);
}

RasterGraphics::RasterGraphics(std::shared_ptr<RasterImage> target)
    : m_target(std::move(target)), m_font(defaultFont) {
    m_clipX1 = m_target->width();
    m_clipY1 = m_target->height();
}

void RasterGraphics::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    m_clipX0 = 0;
    m_clipY0 = 0;
    m_clipX1 = m_target->width();
    m_clipY1 = m_target->height();
    clipRect(x, y, width, height);
}

void RasterGraphics::clipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const int64_t x1 = x0 + std::max<int64_t>(width, 0), y1 = y0 + std::max<int64_t>(height, 0);
    const int64_t nx0 = std::max<int64_t>(x0, m_clipX0), ny0 = std::max<int64_t>(y0, m_clipY0);
    const int64_t nx1 = std::min<int64_t>(x1, m_clipX1), ny1 = std::min<int64_t>(y1, m_clipY1);
    if (nx0 >= nx1 || ny0 >= ny1) {
        m_clipX0 = m_clipX1 = m_clipY0 = m_clipY1 = 0;
        return;
    }
    m_clipX0 = int32_t(nx0);
    m_clipY0 = int32_t(ny0);
    m_clipX1 = int32_t(nx1);
    m_clipY1 = int32_t(ny1);
}

void RasterGraphics::translate(int32_t dx, int32_t dy) {
    m_originX += dx;
    m_originY += dy;
}

void RasterGraphics::blendSpan(int32_t y, int32_t x0, int32_t x1) {
    uint32_t* row = m_target->compositingRow(y);
    const uint32_t a = m_color >> 24;
    if (a == 255) {
        fillPixels(row + x0, x1 - x0, m_color);
    } else if (a != 0) {
        for (int32_t x = x0; x < x1; ++x) row[x] = sourceOver(m_color, row[x]);
    }
}

void RasterGraphics::plot(int64_t x, int64_t y) {
    if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
    uint32_t& p = m_target->compositingRow(int32_t(y))[x];
    p = sourceOver(m_color, p);
}

// spanOf(row, left, right) gives the shape's raster-coordinate span of a row.
template <typename SpanOf>
void RasterGraphics::fillSpans(int64_t top, int64_t bottom, SpanOf spanOf) {
    const int64_t y0 = std::max<int64_t>(top, m_clipY0), y1 = std::min<int64_t>(bottom, m_clipY1);
    for (int64_t y = y0; y < y1; ++y) {
        int64_t l, r;
        spanOf(y, l, r);
        l = std::max<int64_t>(l, m_clipX0);
        r = std::min<int64_t>(r, m_clipX1);
        if (l < r) blendSpan(int32_t(y), int32_t(l), int32_t(r));
    }
}

void RasterGraphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const int64_t top = std::max<int64_t>(y0, m_clipY0);
    const int64_t bottom = std::min<int64_t>(y0 + height, m_clipY1);
    if ((m_color >> 24) == 255 && x0 <= 0 && x0 + width >= m_target->width() && m_clipX0 == 0 &&
        m_clipX1 == m_target->width() && top < bottom) {
        // Whole rows: one fill through contiguous memory.
        fillPixels(m_target->compositingRow(int32_t(top)), (bottom - top) * m_target->width(),
                   m_color);
    } else {
        fillSpans(y0, y0 + height, [&](int64_t, int64_t& l, int64_t& r) {
            l = x0;
            r = x0 + width;
        });
    }
    const bool wholeRaster = m_clipX0 == 0 && m_clipY0 == 0 && m_clipX1 == m_target->width() &&
                             m_clipY1 == m_target->height() && x0 <= 0 && y0 <= 0 &&
                             x0 + width >= m_clipX1 && y0 + height >= m_clipY1;
    if (wholeRaster && (m_color >> 24) == 255) m_target->setOpaque(true);
}

void RasterGraphics::drawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width < 0 || height < 0) return;
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const int64_t x1 = x0 + width, y1 = y0 + height;
    fillSpans(y0, y1 + 1, [&](int64_t row, int64_t& l, int64_t& r) {
        l = x0;
        r = x1 + 1;
        if (row != y0 && row != y1 && x1 > x0 + 1) {
            // Only the two side pixels on inner rows.
            plot(x0, row);
            l = x1;
        }
    });
}

void RasterGraphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    rasterLine(int64_t(x1) + m_originX, int64_t(y1) + m_originY, int64_t(x2) + m_originX,
               int64_t(y2) + m_originY);
}

void RasterGraphics::rasterLine(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) {
    const int64_t dx = X2 - X1, dy = Y2 - Y1;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        plot(X1, Y1);
        return;
    }
    // Step along the major axis; only the steps inside the clip are visited.
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const int64_t s = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t t = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t start = xMajor ? X1 : Y1, minor = xMajor ? Y1 : X1;
    const int64_t lo = xMajor ? m_clipX0 : m_clipY0, hi = (xMajor ? m_clipX1 : m_clipY1) - 1;
    int64_t i0, i1;
    if (s > 0) {
        i0 = lo - start;
        i1 = hi - start;
    } else {
        i0 = start - hi;
        i1 = start - lo;
    }
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min<int64_t>(i1, n);
    for (int64_t i = i0; i <= i1; ++i) {
        const int64_t major = start + s * i;
        // 128-bit: the product outgrows 64 bits for lines across the whole
        // coordinate range.
        using Wide = __int128;
        const int64_t off = minor + t * int64_t((Wide(2) * i * m + n) / (Wide(2) * n));
        if (xMajor)
            plot(major, off);
        else
            plot(off, major);
    }
}

void RasterGraphics::strokeOutline(const CurveRasterizer& path) {
    for (const auto& line : path.outlineLines()) rasterLine(line.x0, line.y0, line.x1, line.y1);
}

void RasterGraphics::fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t arcWidth, int32_t arcHeight) {
    CurveRasterizer path(CurveRasterizer::Use::Fill, m_originX, m_originY);
    appendRoundRect(path, float(x), float(y), float(width), float(height), float(arcWidth),
                    float(arcHeight));
    path.fill(m_clipX0, m_clipY0, m_clipX1, m_clipY1,
              [&](int32_t row, int32_t x0, int32_t x1) { blendSpan(row, x0, x1); });
}

void RasterGraphics::drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t arcWidth, int32_t arcHeight) {
    CurveRasterizer path(CurveRasterizer::Use::Outline, m_originX, m_originY);
    appendRoundRect(path, float(x), float(y), float(width), float(height), float(arcWidth),
                    float(arcHeight));
    strokeOutline(path);
}

void RasterGraphics::drawArc(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t startAngle, int32_t arcAngle) {
    CurveRasterizer path(CurveRasterizer::Use::Outline, m_originX, m_originY);
    appendArc(path, float(x), float(y), float(width), float(height), float(startAngle),
              float(arcAngle), ArcClosure::Open);
    strokeOutline(path);
}

void RasterGraphics::fillArc(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t startAngle, int32_t arcAngle) {
    CurveRasterizer path(CurveRasterizer::Use::Fill, m_originX, m_originY);
    appendArc(path, float(x), float(y), float(width), float(height), float(startAngle),
              float(arcAngle), ArcClosure::Pie);
    path.fill(m_clipX0, m_clipY0, m_clipX1, m_clipY1,
              [&](int32_t row, int32_t x0, int32_t x1) { blendSpan(row, x0, x1); });
}

void RasterGraphics::fillPolygon(std::span<const int32_t> xs, std::span<const int32_t> ys) {
    const size_t n = std::min(xs.size(), ys.size());
    if (n < 3) return;
    PolygonRasterizer path;
    path.setOffset(m_originX, m_originY);
    path.moveTo(float(xs[0]), float(ys[0]));
    for (size_t i = 1; i < n; ++i) path.lineTo(float(xs[i]), float(ys[i]));
    path.close();
    path.fill(m_clipX0, m_clipY0, m_clipX1, m_clipY1,
              [&](int32_t row, int32_t x0, int32_t x1) { blendSpan(row, x0, x1); });
}

void RasterGraphics::drawImage(const RasterImage& image, int32_t x, int32_t y) {
    const int64_t X = int64_t(x) + m_originX, Y = int64_t(y) + m_originY;
    const int64_t x0 = std::max<int64_t>(X, m_clipX0);
    const int64_t x1 = std::min<int64_t>(X + image.width(), m_clipX1);
    const int64_t y0 = std::max<int64_t>(Y, m_clipY0);
    const int64_t y1 = std::min<int64_t>(Y + image.height(), m_clipY1);
    if (x0 >= x1 || y0 >= y1) return;
    const int64_t width = x1 - x0;
    const bool dstOpaque = m_target->isOpaque();
    if (width == image.width() && width == m_target->width()) {
        // Whole rows of both rasters lie in one piece of memory.
        uint32_t* d = m_target->compositingRow(int32_t(y0));
        const uint32_t* s = image.row(int32_t(y0 - Y));
        if (image.isOpaque()) {
            std::memcpy(d, s, size_t((y1 - y0) * width) * 4);
            return;
        }
        // In slices short enough to stay cached between the check and the copy.
        const int64_t slice = std::max<int64_t>(1, 16384 / width) * width;
        for (int64_t done = 0, total = (y1 - y0) * width; done < total; done += slice) {
            compositeRow(d + done, s + done, int32_t(std::min(slice, total - done)), dstOpaque);
        }
        return;
    }
    for (int64_t row = y0; row < y1; ++row) {
        uint32_t* d = m_target->compositingRow(int32_t(row)) + x0;
        const uint32_t* s = image.row(int32_t(row - Y)) + (x0 - X);
        if (image.isOpaque()) {
            std::memcpy(d, s, size_t(width) * 4);
        } else {
            compositeRow(d, s, int32_t(width), dstOpaque);
        }
    }
}

void RasterGraphics::drawImage(const RasterImage& image, int32_t dx1, int32_t dy1, int32_t dx2,
                               int32_t dy2, int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2) {
    if (dx1 == dx2 || dy1 == dy2 || sx1 == sx2 || sy1 == sy2) return;
    // Each axis is counted from its smaller destination edge, which takes
    // the source corner paired with it; destination pixel i samples the
    // source at the centre it maps to in 32.32 fixed point with a truncated
    // step.
    struct Axis {
        int64_t lo, hi;            // destination pixels [lo, hi) in raster coordinates
        std::vector<int32_t> map;  // source coordinate per destination pixel, -1 outside
    };
    auto axis = [](int64_t d1, int64_t d2, int64_t s1, int64_t s2, int64_t clip0, int64_t clip1,
                   int32_t srcSize) {
        if (d2 < d1) {
            std::swap(d1, d2);
            std::swap(s1, s2);
        }
        Axis a;
        const int64_t dn = d2 - d1;
        const int64_t sn = s2 > s1 ? s2 - s1 : s1 - s2;
        a.lo = std::max(d1, clip0);
        a.hi = std::min(d2, clip1);
        const __int128 step = (__int128(sn) << 32) / dn;
        for (int64_t d = a.lo; d < a.hi; ++d) {
            const int64_t i = d - d1;
            const __int128 offset = (2 * i + 1) * step / 2;
            // A mirrored axis walks down from the source's far edge, so its
            // ties fall toward the higher pixel.
            const int64_t s =
                s2 > s1 ? s1 + int64_t(offset >> 32) : s1 - int64_t((offset + 0xFFFFFFFF) >> 32);
            a.map.push_back(s >= 0 && s < srcSize ? int32_t(s) : -1);
        }
        return a;
    };
    const Axis ax = axis(int64_t(dx1) + m_originX, int64_t(dx2) + m_originX, sx1, sx2, m_clipX0,
                         m_clipX1, image.width());
    if (ax.lo >= ax.hi) return;
    const Axis ay = axis(int64_t(dy1) + m_originY, int64_t(dy2) + m_originY, sy1, sy2, m_clipY0,
                         m_clipY1, image.height());
    for (int64_t row = ay.lo; row < ay.hi; ++row) {
        const int32_t sy = ay.map[size_t(row - ay.lo)];
        if (sy < 0) continue;
        const uint32_t* src = image.row(sy);
        uint32_t* dst = m_target->compositingRow(int32_t(row));
        for (int64_t col = ax.lo; col < ax.hi; ++col) {
            const int32_t sx = ax.map[size_t(col - ax.lo)];
            if (sx >= 0) dst[col] = sourceOver(src[sx], dst[col]);
        }
    }
}

void RasterGraphics::drawString(std::u16string_view s, int32_t x, int32_t y) {
    if (m_font) m_font->drawString(*this, s, x, y);
}

void RasterGraphics::drawMask(int32_t x, int32_t y, int32_t width, int32_t height,
                              const uint8_t* mask, int32_t stride) {
    if (width <= 0 || height <= 0 || mask == nullptr) return;
    const int64_t X = int64_t(x) + m_originX, Y = int64_t(y) + m_originY;
    const int64_t x0 = std::max<int64_t>(X, m_clipX0), x1 = std::min<int64_t>(X + width, m_clipX1);
    const int64_t y0 = std::max<int64_t>(Y, m_clipY0), y1 = std::min<int64_t>(Y + height, m_clipY1);
    for (int64_t row = y0; row < y1; ++row) {
        const uint8_t* m = mask + (row - Y) * int64_t(stride);
        for (int64_t col = x0; col < x1; ++col) {
            if (m[col - X] != 0) plot(col, row);
        }
    }
}

}  // namespace platform
