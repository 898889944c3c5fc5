#pragma once

#include <cstdint>

namespace platform {

// The pixel loops of the raster, in SSE2 and (where the processor has it)
// AVX2 lanes: source-over of 0xAARRGGBB pixels, neither premultiplied, with
// the desktop 2D library's rounding: the source's and the destination's
// shares of a channel are each rounded to a whole step, then added.

// round(v / 255) for v in 0..65025, per 16-bit lane of the packed form.
inline uint32_t div255Packed(uint32_t t) {
    t += 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// round(a * b / 255) for a, b in 0..255.
inline uint32_t mul8(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// v * 255 / a rounded as the library's table does, 255 at most; 0 < a, v <= 255.
inline uint32_t div8(uint32_t v, uint32_t a) {
    if (v >= a) return 255;
    const uint64_t step = ((uint64_t(255) << 24) + a / 2) / a;
    return uint32_t((v * step + (uint64_t(1) << 23)) >> 24);
}

// Source-over onto an opaque destination: the common case of the canvas.
inline uint32_t blendOntoOpaque(uint32_t src, uint32_t dst, uint32_t sa) {
    const uint32_t ia = 255 - sa;
    const uint32_t rb =
        div255Packed((src & 0x00FF00FFu) * sa) + div255Packed((dst & 0x00FF00FFu) * ia);
    const uint32_t g = mul8((src >> 8) & 0xFFu, sa) + mul8((dst >> 8) & 0xFFu, ia);
    return 0xFF000000u | rb | (g << 8);
}

// Source-over of one pixel.
inline uint32_t sourceOverPixel(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    const uint32_t da = dst >> 24;
    if (da == 255) return blendOntoOpaque(src, dst, sa);
    // General case: the shares in premultiplied steps, then divided by the
    // result's coverage.
    const uint32_t dstShare = mul8(255 - sa, da);
    const uint32_t ra = sa + dstShare;
    auto channel = [&](int shift) {
        const uint32_t c = mul8(sa, (src >> shift) & 0xFF) + mul8(dstShare, (dst >> shift) & 0xFF);
        return (ra < 255 ? div8(c, ra) : c) << shift;
    };
    return (ra << 24) | channel(16) | channel(8) | channel(0);
}

// Source-over of n source pixels onto n destination pixels: opaque runs are
// copied, fully transparent runs skipped, runs onto an opaque destination blended in vector lanes,
// the rest pixel by pixel. dstOpaque: the destination is known to be opaque.
void compositeRow(uint32_t* d, const uint32_t* s, int32_t n, bool dstOpaque);

// Source-over of one colour onto n destination pixels, the same as
// sourceOverPixel for each: groups of opaque destination pixels are blended
// in vector lanes, the rest pixel by pixel. dstOpaque: the destination is
// known to be opaque.
void blendColourRow(uint32_t* d, int32_t n, uint32_t argb, bool dstOpaque);

// n copies of one pixel.
void fillPixels(uint32_t* p, int64_t n, uint32_t argb);

}  // namespace platform
