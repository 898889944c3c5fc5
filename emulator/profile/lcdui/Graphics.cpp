/*
 * Turns drawing calls into operations on a raster context, sg, or on the OpenGL back end when that
 * is enabled. sg stays the source of the clip and the origin on both paths; before an OpenGL draw
 * the clip is copied to the back end, and coordinates are moved from user space to display pixels.
 * Images and curved shapes go to OpenGL only for the screen's own context, while lines, plain
 * rectangles and text check just whether it is enabled. Text is measured and drawn by the current
 * font in the colour last set. A context must be attached before drawing, as the default
 * constructor leaves sg null.
 */
#include "emulator/profile/lcdui/Graphics.h"

#include <algorithm>
#include <string>

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/raster/PixelBoxes.h"
#include "platform/raster/ShapeSpans.h"

namespace lcdui {

namespace {

bool glPath() {
    return core::GLMaster::enabled.load();
}

// Forces the alpha byte to 255, since callers pass plain RGB: 0x0000FF becomes 0xFF0000FF.
uint32_t opaque(int32_t rgb) {
    return static_cast<uint32_t>(rgb) | 0xFF000000u;
}

// Prefers the image over its raster copy. The reference is to a member of img, so it must not
// outlive img, and it may be a null pointer that callers have to test.
const std::shared_ptr<platform::RasterImage>& pictureOf(const Image& img) {
    return img.image ? img.image : img.buffImage;
}

// The region (xSrc, ySrc, width, height) of the picture turned a quarter
// clockwise, height x width, every visible pixel made opaque; parts outside
// the source stay empty.
std::shared_ptr<platform::RasterImage> turnedRegion(const Image& src,
                                                    const platform::RasterImage& picture,
                                                    int32_t xSrc, int32_t ySrc, int32_t width,
                                                    int32_t height) {
    // Read from the raster copy when there is one.
    auto region = std::make_shared<platform::RasterImage>(width, height);
    if (const auto& copy = src.buffImage) {
        // Read as they are: drawing them would round translucent pixels.
        for (int32_t r = 0; r < height; ++r) {
            // Summed in 64 bits, so a source position near the int32_t limit cannot wrap round
            // into the picture.
            const int64_t sy = int64_t(ySrc) + r;
            if (sy < 0 || sy >= copy->height()) continue;
            for (int32_t c = 0; c < width; ++c) {
                const int64_t sx = int64_t(xSrc) + c;
                if (sx >= 0 && sx < copy->width()) {
                    region->setPixel(c, r, copy->pixel(int32_t(sx), int32_t(sy)));
                }
            }
        }
    } else {
        // Shifting the picture by (-xSrc, -ySrc) puts the region's corner at (0, 0), and the small
        // target cuts off the rest.
        platform::RasterGraphics(region).drawImage(picture, -xSrc, -ySrc);
    }
    auto turned = std::make_shared<platform::RasterImage>(height, width);
    for (int32_t r = 0; r < height; ++r) {
        const uint32_t* row = region->row(r);
        for (int32_t c = 0; c < width; ++c) {
            // Pixel (c, r) goes to column r, row width - 1 - c. In a region 3 wide and 2 high, the
            // top right pixel (2, 0) lands at (0, 0) and the top left one (0, 0) at (0, 2), the
            // bottom row. Pixels with alpha 0 are left out, and one with alpha 0x80 becomes fully
            // opaque.
            if (row[c] >> 24) turned->setPixel(r, width - 1 - c, row[c] | 0xFF000000u);
        }
    }
    return turned;
}

// How each drawRegion transform that mirrors copies the region: 0 none, 1
// upside down (mirror, rotated 180), 2 left-right (mirror), 3 both (rotated
// 180).
core::GLMaster::Mirror mirrorOf(int32_t transform) {
    switch (transform) {
        case 1:
            return core::GLMaster::Mirror::UPSIDE_DOWN;
        case 2:
            return core::GLMaster::Mirror::LEFT_RIGHT;
        case 3:
            return core::GLMaster::Mirror::BOTH;
        // Also taken by transforms that are not emulated, such as 5: the region is copied as it is
        // and drawRegion then outlines it. The quarter turn, 6, returns before this is asked.
        default:
            return core::GLMaster::Mirror::NONE;
    }
}

}  // namespace

void Graphics::announce() {
    core::DebugOutput::announceClassOpen("javax.microedition.lcdui.Graphics");
}

// Compares identity with the double buffer's context, so a Graphics on any other surface keeps
// drawing shapes and images into its raster even while OpenGL is enabled.
bool Graphics::isScreen() const {
    return core::HostState::doubleBufferGfx.get() == this;
}

bool Graphics::drawsThroughGL() const {
    return glPath() && isScreen();
}

// The back end has one clip for all contexts, so another Graphics may have changed it since the
// last draw. Each OpenGL draw therefore calls this first; when the clip already matches, the back
// end is left alone.
void Graphics::useClipOnGL() {
    const int32_t x = sg->clipLeft(), y = sg->clipTop();
    const int32_t w = sg->clipWidth(), h = sg->clipHeight();
    if (core::GLMaster::clipX != x || core::GLMaster::clipY != y || core::GLMaster::clipW != w ||
        core::GLMaster::clipH != h) {
        core::GLMaster::setClip(x, y, w, h);
    }
}

// Runs the shape against sg's state, collects the spans it emits as boxes and has the back end
// fill them in one call. Shapes take user coordinates, so callers do not add the origin here,
// unlike in direct GLMaster calls. No colour is passed: the back end uses the one set last.
template <typename Shape>
void Graphics::drawShapeOnGL(Shape shape) {
    useClipOnGL();
    platform::PixelBoxes pixels;
    shape(platform::ShapeSpans(sg->state()), pixels.adder());
    core::GLMaster::fillPixels(pixels);
}

Graphics::Graphics() {
    announce();
    // The first Graphics made may trigger the loading of the handset fonts here.
    currentFont = Font::getDefaultFont();
}

// Delegates first, so the default font is in place before the context is attached.
Graphics::Graphics(std::shared_ptr<platform::RasterGraphics> g) : Graphics() {
    sg = std::move(g);
}

Graphics::~Graphics() = default;

void Graphics::clipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    sg->clipRect(x, y, width, height);
    if (glPath()) useClipOnGL();
}

void Graphics::copyArea(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void Graphics::drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
    if (drawsThroughGL()) {
        return drawShapeOnGL([&](const platform::ShapeSpans& shapes, auto span) {
            shapes.drawArc(x, y, width, height, startAngle, arcAngle, span);
        });
    }
    sg->drawArc(x, y, width, height, startAngle, arcAngle);
}

void Graphics::drawChar(char16_t, int32_t, int32_t, int32_t) {}

void Graphics::drawChars(const std::vector<char16_t>&, int32_t, int32_t, int32_t, int32_t,
                         int32_t) {}

void Graphics::drawImage(const std::shared_ptr<Image>& img, int32_t x, int32_t y, int32_t anchor) {
    if (!img) throw base::NullPointerException("drawImage of a null image");
    // The anchor offsets are 0 or negative: they move the given point to the picture's top-left
    // corner.
    const int32_t ax = x + getHorizontalAnchor(anchor, img->getWidth());
    const int32_t ay = y + getVerticalAnchor(anchor, img->getHeight());
    if (drawsThroughGL()) {
        // The OpenGL back end draws the texture; nothing without one.
        useClipOnGL();
        // The back end knows nothing of translate, so sg's origin is added to get display pixels;
        // the raster call below takes user coordinates.
        return core::GLMaster::drawImage(img->glTexture.get(), ax + sg->originX(),
                                         ay + sg->originY());
    }
    if (const auto& picture = pictureOf(*img)) sg->drawImage(*picture, ax, ay);
}

void Graphics::drawImageWithin(const Image& img, int32_t x, int32_t y, int32_t cutX, int32_t cutY,
                               int32_t cutW, int32_t cutH) {
    if (drawsThroughGL()) {
        useClipOnGL();
        // The cut in display pixels, within the clip.
        const int32_t dx = sg->originX(), dy = sg->originY();
        // The sums are done in 64 bits because cutX plus the origin plus cutW may pass the int32_t
        // range. With cutX 5, cutW 10, origin 3 and a clip from 0 to 12, left is 8 and right is
        // min(18, 12) = 12, so 4 columns remain.
        const int64_t left = std::max<int64_t>(int64_t(cutX) + dx, sg->clipLeft());
        const int64_t top = std::max<int64_t>(int64_t(cutY) + dy, sg->clipTop());
        const int64_t right =
            std::min<int64_t>(int64_t(cutX) + dx + cutW, sg->clipLeft() + sg->clipWidth());
        const int64_t bottom =
            std::min<int64_t>(int64_t(cutY) + dy + cutH, sg->clipTop() + sg->clipHeight());
        // An empty overlap draws nothing, and past this point the four values lie within the clip,
        // so narrowing them back to int32_t loses nothing.
        if (right <= left || bottom <= top) return;
        return core::GLMaster::drawImageWithin(img.glTexture.get(), x + dx, y + dy, int32_t(left),
                                               int32_t(top), int32_t(right - left),
                                               int32_t(bottom - top));
    }
    if (const auto& picture = pictureOf(img))
        sg->drawImageWithin(*picture, x, y, cutX, cutY, cutW, cutH);
}

void Graphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (glPath()) {
        useClipOnGL();
        const int32_t dx = sg->originX(), dy = sg->originY();
        return core::GLMaster::drawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    }
    sg->drawLine(x1, y1, x2, y2);
}

void Graphics::drawRGB(const std::vector<int32_t>& rgbData, int32_t offset, int32_t scanlength,
                       int32_t x, int32_t y, int32_t width, int32_t height, bool processAlpha) {
    if (width <= 0 || height <= 0) return;
    // Every index the rows reach must lie inside the array.
    const int64_t first = int64_t(offset) + std::min<int64_t>(0, int64_t(height - 1) * scanlength);
    // The index of the last pixel: for offset 2, scanlength 5, width 4 and height 3 it is 2 + 10 +
    // 3 = 15, so the array needs at least 16 entries. A negative scanlength walks backwards, and
    // then the last row sets the lower bound instead.
    const int64_t last =
        int64_t(offset) + std::max<int64_t>(0, int64_t(height - 1) * scanlength) + width - 1;
    if (first < 0 || last >= int64_t(rgbData.size())) {
        throw base::ArrayIndexOutOfBoundsException("drawRGB region outside the pixel array");
    }
    // The rows are packed without gaps, since the image is built from width * height consecutive
    // pixels and scanlength may differ from width.
    std::vector<int32_t> packed(size_t(width) * size_t(height));
    for (int32_t j = 0; j < height; ++j) {
        const int32_t* src = rgbData.data() + offset + int64_t(j) * scanlength;
        std::copy(src, src + width, packed.begin() + int64_t(j) * width);
    }
    const auto image = Image::createRGBImage(packed, width, height, processAlpha);
    if (drawsThroughGL()) {
        // An upload each call: the pixels are the caller's to change.
        useClipOnGL();
        const auto texture = core::GLMaster::createTexture(*image->buffImage);
        return core::GLMaster::drawRegion(texture.get(), 0, 0, width, height,
                                          core::GLMaster::Mirror::NONE, x + sg->originX(),
                                          y + sg->originY());
    }
    sg->drawImage(*image->buffImage, x, y);
}

void Graphics::drawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (glPath()) {
        useClipOnGL();
        return core::GLMaster::drawRect(x + sg->originX(), y + sg->originY(), width, height);
    }
    sg->drawRect(x, y, width, height);
}

void Graphics::drawRegion(const std::shared_ptr<Image>& src, int32_t xSrc, int32_t ySrc,
                          int32_t width, int32_t height, int32_t transform, int32_t xDest,
                          int32_t yDest, int32_t anchor) {
    if (!src) throw base::NullPointerException("drawRegion of a null image");
    const auto& picture = pictureOf(*src);
    // Applies to both paths, so a source without a picture draws nothing on OpenGL either, and no
    // outline appears for an empty region.
    if (!picture || width <= 0 || height <= 0) return;
    const int32_t x = xDest + getHorizontalAnchor(anchor, width);
    const int32_t y = yDest + getVerticalAnchor(anchor, height);
    // Ends of the source region, one past its last column and row.
    const int32_t sx2 = xSrc + width, sy2 = ySrc + height;
    if (drawsThroughGL()) {
        // The region from the picture's texture, pixel for pixel (nothing
        // without one); the quarter turn from a picture turned here.
        useClipOnGL();
        const int32_t dx = x + sg->originX(), dy = y + sg->originY();
        // Handled before the general call, because mirroring alone cannot express a quarter turn.
        if (transform == 6) {
            // Stretched into the box as the raster path stretches it.
            const auto box = std::make_shared<platform::RasterImage>(width, height);
            platform::RasterGraphics(box).drawImage(
                *turnedRegion(*src, *picture, xSrc, ySrc, width, height), 0, 0, width, height, 0, 0,
                height, width);
            const auto texture = core::GLMaster::createTexture(*box);
            return core::GLMaster::drawRegion(texture.get(), 0, 0, width, height,
                                              core::GLMaster::Mirror::NONE, dx, dy);
        }
        core::GLMaster::drawRegion(src->glTexture.get(), xSrc, ySrc, width, height,
                                   mirrorOf(transform), dx, dy);
        // The emulated transforms are finished here; the others go on to the outline below.
        if (transform >= 0 && transform <= 3) return;
    } else {
        switch (transform) {
            case 1:
                // Swapping destination corners makes the mirror image: here the source's top edge
                // goes to y + height and its bottom edge to y. Case 2 swaps the x pair and case 3
                // both.
                sg->drawImage(*picture, x, y + height, x + width, y, xSrc, ySrc, sx2, sy2);
                return;
            case 2:
                sg->drawImage(*picture, x + width, y, x, y + height, xSrc, ySrc, sx2, sy2);
                return;
            case 3:
                sg->drawImage(*picture, x + width, y + height, x, y, xSrc, ySrc, sx2, sy2);
                return;
            case 0:
                sg->drawImage(*picture, x, y, x + width, y + height, xSrc, ySrc, sx2, sy2);
                return;
            case 6:
                sg->drawImage(*turnedRegion(*src, *picture, xSrc, ySrc, width, height), x, y,
                              x + width, y + height, 0, 0, height, width);
                return;
            // Breaks instead of returning, so that the outline and the message below are reached.
            default:
                sg->drawImage(*picture, x, y, x + width, y + height, xSrc, ySrc, sx2, sy2);
                break;
        }
    }
    // A transform not emulated: the region unturned in a red outline, and
    // the red stays the colour until the next setColor.
    sg->setColor(0xFFFF0000u);
    if (drawsThroughGL()) {
        // The back end keeps its own colour, so it has to be set to red as well. emuColorRGB is
        // not touched, and getColor still returns the colour set before.
        core::GLMaster::setColor(0xFF0000);
        drawShapeOnGL([&](const platform::ShapeSpans& shapes, auto span) {
            shapes.drawRect(x, y, width - 1, height - 1, span);
        });
    } else {
        // A rectangle outline includes its far edges, so width - 1 and height - 1 keep it inside
        // the region's width x height pixels.
        sg->drawRect(x, y, width - 1, height - 1);
    }
    core::DebugOutput::println(
        "Graphics.drawRegion(transformation not emulated: " + std::to_string(transform) + ")");
}

void Graphics::drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                             int32_t arcHeight) {
    if (drawsThroughGL()) {
        return drawShapeOnGL([&](const platform::ShapeSpans& shapes, auto span) {
            shapes.drawRoundRect(x, y, width, height, arcWidth, arcHeight, span);
        });
    }
    sg->drawRoundRect(x, y, width, height, arcWidth, arcHeight);
}

void Graphics::drawString(const std::u16string* str, int32_t x, int32_t y, int32_t anchor) {
    if (!currentFont) throw base::NullPointerException("drawString without a font");
    // A null string measures 0 and is then ignored by the font on either path, so it draws nothing
    // and raises nothing.
    const int32_t width = currentFont->stringWidth(str);
    const int32_t height =
        currentFont->emuFontImg ? currentFont->printFontHeight : Font::FALLBACK_SIZE;
    const int32_t ax = x + getHorizontalAnchor(anchor, width);
    // The font draws from the text's top-left corner. With BOTTOM, y = 100 and a height of 12, the
    // text starts at 88.
    const int32_t ay = y + getVerticalAnchor(anchor, height);
    if (glPath()) {
        // The glyphs are cut to the back end's clip, made this context's.
        useClipOnGL();
        // The font's OpenGL path has no context to read an origin from, so it gets display pixels.
        return currentFont->drawStringGL(str, ax + sg->originX(), ay + sg->originY(), emuColorRGB);
    }
    currentFont->drawString(*sg, str, ax, ay, emuColorRGB);
}

void Graphics::drawSubstring(const std::u16string&, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void Graphics::fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
    if (drawsThroughGL()) {
        return drawShapeOnGL([&](const platform::ShapeSpans& shapes, auto span) {
            shapes.fillArc(x, y, width, height, startAngle, arcAngle, span);
        });
    }
    sg->fillArc(x, y, width, height, startAngle, arcAngle);
}

void Graphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (glPath()) {
        useClipOnGL();
        return core::GLMaster::fillRect(x + sg->originX(), y + sg->originY(), width, height);
    }
    sg->fillRect(x, y, width, height);
}

void Graphics::fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                             int32_t arcHeight) {
    if (drawsThroughGL()) {
        return drawShapeOnGL([&](const platform::ShapeSpans& shapes, auto span) {
            shapes.fillRoundRect(x, y, width, height, arcWidth, arcHeight, span);
        });
    }
    sg->fillRoundRect(x, y, width, height, arcWidth, arcHeight);
}

void Graphics::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                            int32_t y3) {
    // The lambda refers to these arrays; that holds because drawShapeOnGL runs it before
    // returning.
    const int32_t xs[] = {x1, x2, x3};
    const int32_t ys[] = {y1, y2, y3};
    if (drawsThroughGL()) {
        return drawShapeOnGL([&](const platform::ShapeSpans& shapes, auto span) {
            shapes.fillPolygon(xs, ys, span);
        });
    }
    sg->fillPolygon(xs, ys);
}

int32_t Graphics::getBlueComponent() {
    return 0;
}
int32_t Graphics::getClipHeight() {
    // Reports the clip as it was requested, which sg's state keeps apart from the clip that
    // drawing uses. The four clip getters give 0 while no context is attached.
    return sg ? sg->state().requestedClipHeight : 0;
}
int32_t Graphics::getClipWidth() {
    return sg ? sg->state().requestedClipWidth : 0;
}
int32_t Graphics::getClipX() {
    return sg ? sg->state().requestedClipX : 0;
}
int32_t Graphics::getClipY() {
    return sg ? sg->state().requestedClipY : 0;
}
int32_t Graphics::getColor() {
    // Returns what setColor(int32_t) was given, including any top byte.
    return emuColorRGB;
}
int32_t Graphics::getDisplayColor(int32_t) {
    return 0;
}
std::shared_ptr<Font> Graphics::getFont() {
    return currentFont;
}
std::shared_ptr<platform::RasterGraphics> Graphics::getGraphics() {
    return sg;
}
int32_t Graphics::getGrayScale() {
    return 0;
}
int32_t Graphics::getGreenComponent() {
    return 0;
}

// HCENTER wins if RIGHT is set too. Halving rounds down before the sign is applied, so a width of
// 5 centred gives -2; with neither bit the x stays the left edge.
int32_t Graphics::getHorizontalAnchor(int32_t anchor, int32_t width) {
    if (anchor & HCENTER) return -(width / 2);
    if (anchor & RIGHT) return -width;
    return 0;
}

int32_t Graphics::getRedComponent() {
    return 0;
}
int32_t Graphics::getStrokeStyle() {
    return 0;
}
int32_t Graphics::getTranslateX() {
    return sg ? sg->originX() : 0;
}
int32_t Graphics::getTranslateY() {
    return sg ? sg->originY() : 0;
}

// VCENTER wins over BOTTOM: a height of 12 gives -6 or -12. Any other bits leave y as the top
// edge.
int32_t Graphics::getVerticalAnchor(int32_t anchor, int32_t height) {
    if (anchor & VCENTER) return -(height / 2);
    if (anchor & BOTTOM) return -height;
    return 0;
}

void Graphics::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    sg->setClip(x, y, width, height);
    if (glPath()) useClipOnGL();
}

void Graphics::setColor(int32_t rgb) {
    // The colour is held in three places that must change together: emuColorRGB for text and
    // getColor, sg for raster shapes and fallback text, and the back end for OpenGL.
    emuColorRGB = rgb;
    sg->setColor(opaque(rgb));
    if (glPath()) core::GLMaster::setColor(rgb);
}

void Graphics::emuFollowSurfaceColor() {
    // Takes the colour from sg, with its alpha, so the back end matches the context even when sg's
    // colour was set directly. emuColorRGB stays as it was.
    if (glPath() && sg) core::GLMaster::setARGBColor(sg->color());
}

void Graphics::setColor(int32_t red, int32_t green, int32_t blue) {
    emuColorRGB = ((red & 255) << 16) + ((green & 255) << 8) + (blue & 255);
    // One test covers all three components: a value above 255 or below 0 has bits outside the low
    // byte. The masked colour is already stored by now, so setColor(256, 0, 0) raises with
    // emuColorRGB at 0, while sg and the back end keep their colour.
    if ((red | green | blue) & ~255) {
        throw base::IllegalArgumentException("colour component outside 0..255");
    }
    sg->setColor(opaque(emuColorRGB));
    // The top byte is 0 here, which the back end takes as opaque.
    if (glPath()) core::GLMaster::setColor(emuColorRGB);
}

void Graphics::setFont(const std::shared_ptr<Font>& font) {
    currentFont = font;
    // sg gets the shared desktop font whatever font was chosen, because it draws text itself only
    // as the fallback. A null font is accepted here and makes the next drawString raise.
    sg->setFont(Font::font);
}

void Graphics::setGraphics(std::shared_ptr<platform::RasterGraphics> g) {
    // The back end is not told of the new context: its clip follows at the next OpenGL draw, but
    // its colour needs setColor or emuFollowSurfaceColor.
    sg = std::move(g);
}
void Graphics::setGrayScale(int32_t) {}
void Graphics::setStrokeStyle(int32_t) {}

void Graphics::translate(int32_t x, int32_t y) {
    // Nothing is passed to the back end, as each OpenGL draw reads sg's current origin.
    sg->translate(x, y);
}

}  // namespace lcdui
