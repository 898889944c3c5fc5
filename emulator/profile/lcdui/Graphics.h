#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "platform/raster/RasterGraphics.h"

namespace lcdui {

// Both types appear here only behind shared pointers and references, so declarations are enough.
// Inline code that uses their members would need the full headers.
class Font;
class Image;

// The profile's drawing context. On the raster path every operation goes to
// the raster drawing context `sg`; while the OpenGL path is switched on the
// screen's drawing goes to its back end instead, in the same pixels: the
// translation and the clip (`sg`'s, which keeps them) apply there too, and
// the shapes are the raster path's own runs of pixels drawn as quads.
class Graphics : public base::Object {
  public:
    // Anchor values are separate bits, so one horizontal and one vertical choice can be joined
    // with |. HCENTER | BOTTOM is 33; for a 10 x 6 box at (50, 40) it puts the top-left corner at
    // (45, 34).
    static constexpr int32_t HCENTER = 1;
    static constexpr int32_t VCENTER = 2;
    static constexpr int32_t LEFT = 4;
    static constexpr int32_t RIGHT = 8;
    static constexpr int32_t TOP = 16;
    static constexpr int32_t BOTTOM = 32;
    static constexpr int32_t BASELINE = 64;
    static constexpr int32_t SOLID = 0;
    static constexpr int32_t DOTTED = 1;

    // The clip rectangle last set and the translation live in `sg`'s drawing
    // state (its one owner); the getters read them from there.
    int32_t emuColorRGB = 0;
    // Null after the default constructor until it is assigned or setGraphics is called. It is
    // shared, so a holder of getGraphics() draws on the same target and sees the same clip.
    std::shared_ptr<platform::RasterGraphics> sg;
    // Starts as the default font. setFont may store null, after which drawString raises
    // NullPointerException.
    std::shared_ptr<Font> currentFont;

    Graphics();
    explicit Graphics(std::shared_ptr<platform::RasterGraphics> g);
    ~Graphics() override;

    virtual void clipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void copyArea(int32_t xSrc, int32_t ySrc, int32_t width, int32_t height, int32_t xDest,
                          int32_t yDest, int32_t anchor);
    virtual void drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                         int32_t arcAngle);
    virtual void drawChar(char16_t character, int32_t x, int32_t y, int32_t anchor);
    virtual void drawChars(const std::vector<char16_t>& data, int32_t offset, int32_t length,
                           int32_t x, int32_t y, int32_t anchor);
    // Raises NullPointerException for a null image; an image without a picture draws nothing.
    virtual void drawImage(const std::shared_ptr<Image>& img, int32_t x, int32_t y, int32_t anchor);
    virtual void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Pixel (i, j) is read from rgbData[offset + j * scanlength + i], and scanlength may be
    // negative. On the raster path, a region reaching outside the array raises before anything is
    // drawn.
    virtual void drawRGB(const std::vector<int32_t>& rgbData, int32_t offset, int32_t scanlength,
                         int32_t x, int32_t y, int32_t width, int32_t height, bool processAlpha);
    virtual void drawRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void drawRegion(const std::shared_ptr<Image>& src, int32_t xSrc, int32_t ySrc,
                            int32_t width, int32_t height, int32_t transform, int32_t xDest,
                            int32_t yDest, int32_t anchor);
    virtual void drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t arcWidth, int32_t arcHeight);
    // str null (the model's none) is measured as width 0 and draws nothing.
    virtual void drawString(const std::u16string* str, int32_t x, int32_t y, int32_t anchor);
    // Not virtual: it forwards to the pointer form, so a subclass that overrides that one also
    // receives these calls.
    void drawString(const std::u16string& str, int32_t x, int32_t y, int32_t anchor) {
        drawString(&str, x, y, anchor);
    }
    virtual void drawSubstring(const std::u16string& str, int32_t offset, int32_t len, int32_t x,
                               int32_t y, int32_t anchor);
    virtual void fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                         int32_t arcAngle);
    virtual void fillRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t arcWidth, int32_t arcHeight);
    virtual void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3);
    virtual int32_t getBlueComponent();
    virtual int32_t getClipHeight();
    virtual int32_t getClipWidth();
    virtual int32_t getClipX();
    virtual int32_t getClipY();
    // Returns the value last given to setColor, without the alpha that is added for the raster
    // context.
    virtual int32_t getColor();
    virtual int32_t getDisplayColor(int32_t color);
    virtual std::shared_ptr<Font> getFont();
    // Drawing through the returned context goes straight to the raster and bypasses the OpenGL
    // switch.
    virtual std::shared_ptr<platform::RasterGraphics> getGraphics();
    virtual int32_t getGrayScale();
    virtual int32_t getGreenComponent();
    // Returns the amount to add to x, zero or negative for a width that is not negative;
    // getVerticalAnchor does the same for y.
    virtual int32_t getHorizontalAnchor(int32_t anchor, int32_t width);
    virtual int32_t getRedComponent();
    virtual int32_t getStrokeStyle();
    virtual int32_t getTranslateX();
    virtual int32_t getTranslateY();
    virtual int32_t getVerticalAnchor(int32_t anchor, int32_t height);
    virtual void setClip(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void setColor(int32_t rgb);
    // Components must lie in 0..255, otherwise IllegalArgumentException is raised.
    virtual void setColor(int32_t red, int32_t green, int32_t blue);
    virtual void setFont(const std::shared_ptr<Font>& font);
    virtual void setGraphics(std::shared_ptr<platform::RasterGraphics> g);
    virtual void setGrayScale(int32_t value);
    virtual void setStrokeStyle(int32_t style);
    virtual void translate(int32_t x, int32_t y);

    static void announce();

    // The raster surface's colour was set from outside (a vendor's ARGB
    // colour): what this context fills through OpenGL takes it too, as what
    // it fills on the surface does. The lcdui colour stays as it was.
    void emuFollowSurfaceColor();

    // drawImage at (x, y), TOP|LEFT, limited to the rectangle within the
    // clip; the clip stays as it is. Text draws each glyph out of its strip
    // so, which on the OpenGL path needs no scissor change per glyph.
    void drawImageWithin(const Image& img, int32_t x, int32_t y, int32_t cutX, int32_t cutY,
                         int32_t cutW, int32_t cutH);

  private:
    bool isScreen() const;
    // The screen's pictures and shapes go through the OpenGL back end.
    bool drawsThroughGL() const;
    // The back end's scissor made this context's clip, in display pixels,
    // which another context's setClip may have moved since.
    void useClipOnGL();
    // The pixels of a shape from `sg`'s clip and origin, drawn by the back end.
    template <typename Shape>
    void drawShapeOnGL(Shape shape);
};

}  // namespace lcdui
