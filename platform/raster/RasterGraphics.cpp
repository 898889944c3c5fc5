#include "platform/raster/RasterGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZAVROSK_RASTER_AVX2 1
#endif

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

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
struct Blend8 {
    __m256i lanes, spread, c255, c128, c257, alpha;
    ZAVROSK_AVX2 Blend8()
        : lanes(_mm256_set1_epi32(0x00FF00FF)),
          // Each pixel's alpha byte copied into both of its 16-bit lanes.
          spread(_mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3,
                                  -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1)),
          c255(_mm256_set1_epi16(255)),
          c128(_mm256_set1_epi16(128)),
          c257(_mm256_set1_epi16(257)),
          alpha(_mm256_set1_epi32(static_cast<int>(0xFF000000u))) {}

    ZAVROSK_AVX2 __m256i lanes16(__m256i s, __m256i d, __m256i a, __m256i ia) const {
        const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, a),
                                           _mm256_add_epi16(_mm256_mullo_epi16(d, ia), c128));
        return _mm256_mulhi_epu16(t, c257);
    }

    // Eight source pixels over eight opaque destination pixels.
    ZAVROSK_AVX2 __m256i ontoOpaque(__m256i src, __m256i dst) const {
        const __m256i a = _mm256_shuffle_epi8(src, spread);
        const __m256i ia = _mm256_sub_epi16(c255, a);
        const __m256i rb = lanes16(_mm256_and_si256(src, lanes), _mm256_and_si256(dst, lanes), a, ia);
        const __m256i ag = lanes16(_mm256_srli_epi16(src, 8), _mm256_srli_epi16(dst, 8), a, ia);
        return _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi16(ag, 8)), alpha);
    }
};

ZAVROSK_AVX2 int32_t compositeAvx2(uint32_t* d, const uint32_t* s, int32_t n, bool dstOpaque) {
    const Blend8 blend;
    const __m256i opaque = _mm256_set1_epi32(255);
    auto opaque16 = [&](int32_t i) ZAVROSK_AVX2 {
        const auto* sp = reinterpret_cast<const __m256i*>(s + i);
        return allAlpha8(_mm256_and_si256(_mm256_loadu_si256(sp), _mm256_loadu_si256(sp + 1)), opaque);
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

int64_t ceilHalf(double v) { return static_cast<int64_t>(std::ceil(v - 0.5)); }

// Horizontal extent [left, right) of a rounded rectangle's row whose pixel
// centre lies cy below the box top; w, h the box size, aw, ah the corner
// ellipse's full width and height. Empty when the row misses the shape.
void roundRectSpan(double cy, double w, double h, double aw, double ah, int64_t& left,
                   int64_t& right) {
    left = 0;
    right = 0;
    if (cy < 0 || cy >= h) return;
    double inset = 0;
    const double ry = ah / 2, rx = aw / 2;
    double dy = 0;
    if (cy < ry) dy = ry - cy;
    else if (cy > h - ry) dy = cy - (h - ry);
    if (dy > 0) {
        const double n = dy / ry;
        if (n > 1) return;
        inset = rx - rx * std::sqrt(1 - n * n);
    }
    left = ceilHalf(inset);
    right = ceilHalf(w - inset);
}

}  // namespace

uint32_t RasterGraphics::sourceOver(uint32_t src, uint32_t dst) { return sourceOverPixel(src, dst); }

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

namespace {

// The one-pixel boundary of a span shape: the pixels of a row that are at its
// ends or have no shape pixel above or below them. Gives the row's boundary as
// the runs [l, is) and [ie, r).
template <typename SpanOf>
void boundaryOfRow(int64_t y, SpanOf span, int64_t& l, int64_t& is, int64_t& ie, int64_t& r) {
    int64_t la, ra, lb, rb;
    span(y, l, r);
    span(y - 1, la, ra);
    span(y + 1, lb, rb);
    is = std::max({l + 1, la, lb});
    ie = std::min({r - 1, ra, rb});
    if (l >= r || la >= ra || lb >= rb || is >= ie) is = ie = r;
}

}  // namespace

template <typename SpanOf>
void RasterGraphics::outlineSpans(int64_t top, int64_t bottom, SpanOf spanOf) {
    auto span = [&](int64_t y, int64_t& l, int64_t& r) {
        l = r = 0;
        if (y >= top && y < bottom) spanOf(y, l, r);
    };
    const int64_t y0 = std::max<int64_t>(top, m_clipY0), y1 = std::min<int64_t>(bottom, m_clipY1);
    for (int64_t y = y0; y < y1; ++y) {
        int64_t l, is, ie, r;
        boundaryOfRow(y, span, l, is, ie, r);
        for (auto [a, b] : {std::pair{l, is}, std::pair{ie, r}}) {
            a = std::max<int64_t>(a, m_clipX0);
            b = std::min<int64_t>(b, m_clipX1);
            if (a < b) blendSpan(int32_t(y), int32_t(a), int32_t(b));
        }
    }
}

void RasterGraphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const int64_t top = std::max<int64_t>(y0, m_clipY0);
    const int64_t bottom = std::min<int64_t>(y0 + height, m_clipY1);
    if ((m_color >> 24) == 255 && x0 <= 0 && x0 + width >= m_target->width() &&
        m_clipX0 == 0 && m_clipX1 == m_target->width() && top < bottom) {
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
    const int64_t X1 = int64_t(x1) + m_originX, Y1 = int64_t(y1) + m_originY;
    const int64_t X2 = int64_t(x2) + m_originX, Y2 = int64_t(y2) + m_originY;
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
        if (xMajor) plot(major, off);
        else plot(off, major);
    }
}

void RasterGraphics::fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t arcWidth, int32_t arcHeight) {
    if (width <= 0 || height <= 0) return;
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const double aw = std::clamp<double>(arcWidth, 0, width);
    const double ah = std::clamp<double>(arcHeight, 0, height);
    fillSpans(y0, y0 + height, [&](int64_t row, int64_t& l, int64_t& r) {
        roundRectSpan(double(row - y0) + 0.5, width, height, aw, ah, l, r);
        l += x0;
        r += x0;
    });
}

void RasterGraphics::drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t arcWidth, int32_t arcHeight) {
    if (width < 0 || height < 0) return;
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const double w = double(width) + 1, h = double(height) + 1;
    const double aw = std::clamp<double>(arcWidth, 0, w);
    const double ah = std::clamp<double>(arcHeight, 0, h);
    outlineSpans(y0, y0 + int64_t(height) + 1, [&](int64_t row, int64_t& l, int64_t& r) {
        roundRectSpan(double(row - y0) + 0.5, w, h, aw, ah, l, r);
        l += x0;
        r += x0;
    });
}

void RasterGraphics::drawArc(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t startAngle, int32_t arcAngle) {
    arc(x, y, width, height, startAngle, arcAngle, false);
}

void RasterGraphics::fillArc(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t startAngle, int32_t arcAngle) {
    arc(x, y, width, height, startAngle, arcAngle, true);
}

void RasterGraphics::arc(int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t startAngle, int32_t arcAngle, bool fill) {
    if (arcAngle == 0 || width < 0 || height < 0 || (fill && (width == 0 || height == 0))) return;
    // Fills cover the w x h box, outlines the (w + 1) x (h + 1) one.
    const double w = fill ? width : double(width) + 1, h = fill ? height : double(height) + 1;
    const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
    const int64_t rows = fill ? int64_t(height) : int64_t(height) + 1;
    const bool full = arcAngle >= 360 || arcAngle <= -360;
    double start = arcAngle < 0 ? double(startAngle) + arcAngle : double(startAngle);
    const double extent = arcAngle < 0 ? -double(arcAngle) : double(arcAngle);
    start = std::fmod(start, 360.0);
    if (start < 0) start += 360;
    auto inAngle = [&](int64_t px, int64_t py) {
        if (full) return true;
        // Angles on the box taken as a square, y up.
        const double nx = (double(px - x0) + 0.5 - w / 2) / w;
        const double ny = -(double(py - y0) + 0.5 - h / 2) / h;
        double deg = std::atan2(ny, nx) * 180 / kPi;
        double rel = std::fmod(deg - start, 360.0);
        if (rel < 0) rel += 360;
        return rel <= extent;
    };
    auto ellipse = [&](int64_t row, int64_t& l, int64_t& r) {
        roundRectSpan(double(row - y0) + 0.5, w, h, w, h, l, r);
        l += x0;
        r += x0;
    };
    if (full) {
        if (fill) fillSpans(y0, y0 + rows, ellipse);
        else outlineSpans(y0, y0 + rows, ellipse);
        return;
    }
    // Partial arcs: the shape's pixels row by row, kept inside the angle range.
    const int64_t ys = std::max<int64_t>(y0, m_clipY0), ye = std::min<int64_t>(y0 + rows, m_clipY1);
    auto visit = [&](int64_t row, int64_t l, int64_t r) {
        l = std::max<int64_t>(l, m_clipX0);
        r = std::min<int64_t>(r, m_clipX1);
        for (int64_t px = l; px < r; ++px) {
            if (inAngle(px, row)) plot(px, row);
        }
    };
    if (fill) {
        for (int64_t row = ys; row < ye; ++row) {
            int64_t l, r;
            ellipse(row, l, r);
            visit(row, l, r);
        }
        return;
    }
    // Outline: the boundary rule of outlineSpans, filtered by angle.
    auto span = [&](int64_t row, int64_t& l, int64_t& r) {
        l = r = 0;
        if (row >= y0 && row < y0 + rows) ellipse(row, l, r);
    };
    for (int64_t row = ys; row < ye; ++row) {
        int64_t l, is, ie, r;
        boundaryOfRow(row, span, l, is, ie, r);
        visit(row, l, is);
        visit(row, ie, r);
    }
}

void RasterGraphics::fillPolygon(std::span<const int32_t> xs, std::span<const int32_t> ys) {
    const size_t n = std::min(xs.size(), ys.size());
    if (n < 3) return;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (size_t i = 0; i < n; ++i) {
        top = std::min<int64_t>(top, int64_t(ys[i]) + m_originY);
        bottom = std::max<int64_t>(bottom, int64_t(ys[i]) + m_originY);
    }
    const int64_t y0 = std::max<int64_t>(top, m_clipY0), y1 = std::min<int64_t>(bottom, m_clipY1);
    std::vector<double> cross;
    for (int64_t y = y0; y < y1; ++y) {
        // Pixel centres of this row against each edge, half-open in y.
        const double cy = double(y) + 0.5;
        cross.clear();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const double ax = double(xs[i]) + m_originX, ay = double(ys[i]) + m_originY;
            const double bx = double(xs[j]) + m_originX, by = double(ys[j]) + m_originY;
            if ((ay <= cy && cy < by) || (by <= cy && cy < ay)) {
                cross.push_back(ax + (cy - ay) * (bx - ax) / (by - ay));
            }
        }
        std::sort(cross.begin(), cross.end());
        for (size_t k = 0; k + 1 < cross.size(); k += 2) {
            const int64_t l = std::max<int64_t>(ceilHalf(cross[k]), m_clipX0);
            const int64_t r = std::min<int64_t>(ceilHalf(cross[k + 1]), m_clipX1);
            if (l < r) blendSpan(int32_t(y), int32_t(l), int32_t(r));
        }
    }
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
    // Destination pixel i (counted from corner 1) samples the source at the
    // centre it maps to, counted from source corner 1 in its direction.
    struct Axis {
        int64_t lo, hi;   // destination pixels [lo, hi) in raster coordinates
        std::vector<int32_t> map;  // source coordinate per destination pixel, -1 outside
    };
    auto axis = [](int64_t d1, int64_t d2, int64_t s1, int64_t s2, int64_t clip0, int64_t clip1,
                   int32_t srcSize) {
        Axis a;
        const int64_t dn = d2 > d1 ? d2 - d1 : d1 - d2;
        const int64_t sn = s2 > s1 ? s2 - s1 : s1 - s2;
        const int64_t dl = std::min(d1, d2);
        a.lo = std::max(dl, clip0);
        a.hi = std::min(dl + dn, clip1);
        for (int64_t d = a.lo; d < a.hi; ++d) {
            const int64_t i = d2 > d1 ? d - dl : dl + dn - 1 - d;
            const int64_t k = int64_t((__int128(2 * i + 1) * sn) / (__int128(2) * dn));
            const int64_t s = s2 > s1 ? s1 + k : s1 - 1 - k;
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
