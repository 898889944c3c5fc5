#pragma once

#include <cstdint>

namespace platform {

// The pixel loops of the raster, in SSE2 and (where the processor has it)
// AVX2 lanes: exact source-over of 0xAARRGGBB pixels, neither premultiplied.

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

// Source-over of one pixel.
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

// Source-over of n source pixels onto n destination pixels: opaque runs are
// copied, runs onto an opaque destination blended in vector lanes, the rest
// pixel by pixel. dstOpaque: the destination is known to be opaque.
void compositeRow(uint32_t* d, const uint32_t* s, int32_t n, bool dstOpaque);

// Source-over of one colour onto n destination pixels, the same as
// sourceOverPixel for each: groups of opaque destination pixels are blended
// in vector lanes, the rest pixel by pixel. dstOpaque: the destination is
// known to be opaque.
void blendColourRow(uint32_t* d, int32_t n, uint32_t argb, bool dstOpaque);

// n copies of one pixel.
void fillPixels(uint32_t* p, int64_t n, uint32_t argb);

}  // namespace platform
