#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ProcessState.h"
#include "emulator/core/CoveredRows.h"
#include "emulator/core/GLStateCache.h"
#include "platform/raster/PixelBoxes.h"
#include "platform/raster/RasterImage.h"
#include "platform/raster/ShapeSpans.h"

namespace base {
class ConsoleOutput;
}

namespace core {

class Texture;
class TextureLoader;

// The optional OpenGL back end of 2D drawing: the screen's primitives become
// coloured and textured quads and lines on the GL display. Only the generic
// launcher's "-3d" option turns it on; a failed start turns it off again and
// the raster path draws. Every call that touches GL holds the context
// (GLContextScope), so it may come from any thread; the host's repaint holds
// it across a whole frame.
class GLMaster {
  public:
    static constexpr int32_t GL_EFFECT_NONE = 0;
    static constexpr int32_t GL_EFFECT_COLOR_ADDITIVE = 1;
    static constexpr int32_t GL_EFFECT_ALPHA_ADDITIVE = 3;
    static constexpr int32_t GL_EFFECT_COLOR_SUBSTRACT = 4;
    static constexpr int32_t GL_EFFECT_TRANSLUCENCY = 5;
    static constexpr int32_t GL_EFFECT_COLOR_MODULATION = 6;

    struct ProcessData {
        std::atomic<bool> enabled{false};
        std::atomic<bool> initialized{false};
        bool fullScreenEnabled = false;
        // The display's size; its height turns profile y (down) into GL y (up).
        int32_t modeWidth = 0;
        int32_t modeHeight = 0;
        std::shared_ptr<TextureLoader> textureLoader;
        // State the 2D drawing path hands to the back end, on the painting thread.
        std::array<float, 4> currentColor{0.0f, 0.0f, 0.0f, 0.0f};  // R, G, B, A in 0..1
        int32_t clipX = 0;
        int32_t clipY = 0;
        int32_t clipW = 0;
        int32_t clipH = 0;
        int32_t graphicsEffect = 0;  // for the next drawImage or fillRect only
        float zoomLevel = 1.0f;
        float zoomLevelX = 1.0f;
        float zoomLevelY = 1.0f;
        int32_t nextTextID = 1000;
        bool clearPending = false;
        // The 2D state is saved on the GL stacks until the frame ends.
        bool in3DFrame = false;
        std::shared_ptr<platform::RasterImage> captured;
        // The rows the frame being drawn has set while its clear was put off.
        CoveredRows coveredRows;
        // The GL state the drawing set last, and what it was when a 3D frame began.
        GLStateCache state;
        GLStateCache stateBefore3D;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& enabled = base::ProcessState::of<ProcessData>().enabled;
    static constinit inline auto& initialized = base::ProcessState::of<ProcessData>().initialized;
    static constinit inline auto& fullScreenEnabled =
        base::ProcessState::of<ProcessData>().fullScreenEnabled;
    static constinit inline auto& modeWidth = base::ProcessState::of<ProcessData>().modeWidth;
    static constinit inline auto& modeHeight = base::ProcessState::of<ProcessData>().modeHeight;
    static constinit inline auto& textureLoader =
        base::ProcessState::of<ProcessData>().textureLoader;

    static constinit inline auto& currentColor = base::ProcessState::of<ProcessData>().currentColor;
    static constinit inline auto& clipX = base::ProcessState::of<ProcessData>().clipX;
    static constinit inline auto& clipY = base::ProcessState::of<ProcessData>().clipY;
    static constinit inline auto& clipW = base::ProcessState::of<ProcessData>().clipW;
    static constinit inline auto& clipH = base::ProcessState::of<ProcessData>().clipH;
    static constinit inline auto& graphicsEffect =
        base::ProcessState::of<ProcessData>().graphicsEffect;
    static constinit inline auto& zoomLevel = base::ProcessState::of<ProcessData>().zoomLevel;
    static constinit inline auto& zoomLevelX = base::ProcessState::of<ProcessData>().zoomLevelX;
    static constinit inline auto& zoomLevelY = base::ProcessState::of<ProcessData>().zoomLevelY;
    static constinit inline auto& nextTextID = base::ProcessState::of<ProcessData>().nextTextID;

    // --- set-up and frames ---------------------------------------------------
    // Creates the display of the canvas size and sets it up; on failure the
    // alert, "OGL Error" and the raster path.
    static void initialize();
    static void glInit();
    // Closes the display and raises the host's exit request.
    static void destroy();
    static void toggleFullScreen(bool on);
    static void alert(const std::string& title, const std::string& message);
    // Shows the frame drawn since the last one, with the clip reset to the
    // whole display; the next drawing starts on a cleared buffer.
    static void presentFrame();
    // Around a frame the 3D renderer draws with the display's context, which
    // the caller holds. On the display it first takes the clear pending since
    // the last present, so the 2D drawing after it keeps the 3D picture; every
    // GL state the 2D drawing relies on is saved and handed back as it was.
    enum class Frame3D { ON_DISPLAY, OFFSCREEN };
    static void begin3DFrame(Frame3D frame);
    static void end3DFrame();
    // What the display shows, top row first: the frame kept by the last
    // present when a screenshot was pending then, else read back now (on
    // request only: it stalls).
    static std::shared_ptr<platform::RasterImage> readDisplay();

    // --- drawing ----------------------------------------------------------------
    static void setColor(int32_t argb);
    // The colour with its alpha as it stands: 0 draws nothing, 255 is opaque.
    static void setARGBColor(uint32_t argb);
    static void setClip(int32_t x, int32_t y, int32_t w, int32_t h);
    static void cls();
    static void fillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // A line (both ends included) and an outline of (w + 1) x (h + 1), in
    // the pixels the raster path gives them, cut to the clip; opaque.
    static void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static void drawRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // A null texture draws nothing.
    static void drawImage(Texture* t, int32_t x, int32_t y);
    static void drawImageRect(Texture* t, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                              int32_t dstX, int32_t dstY);
    static void drawImageToTexture(Texture* target, Texture* source, int32_t x, int32_t y);
    // drawImage limited to the rectangle (cutX, cutY, cutW, cutH), which the
    // caller keeps inside the clip: the quad and its texture coordinates are
    // cut to it instead of the scissor box, which stays as it is. Text draws
    // each glyph so, from one atlas.
    static void drawImageWithin(Texture* t, int32_t x, int32_t y, int32_t cutX, int32_t cutY,
                                int32_t cutW, int32_t cutH);
    // The region (srcX, srcY, width, height) of the picture, pixel for pixel
    // with its top-left corner at (dstX, dstY), mirrored as asked; only the
    // part that lies on the picture draws. Neither the effect nor the zoom
    // level applies.
    enum class Mirror { NONE, LEFT_RIGHT, UPSIDE_DOWN, BOTH };
    static void drawRegion(Texture* t, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                           Mirror mirror, int32_t dstX, int32_t dstY);
    // The pixels of a shape (display pixels, top row first), in the colour
    // made opaque, as lines draw.
    static void fillPixels(const platform::PixelBoxes& pixels);

    // --- textures (null before the display exists or on failure) --------------
    static std::shared_ptr<Texture> createTexture(const platform::RasterImage& img);
    static std::shared_ptr<Texture> createTexture(int32_t width, int32_t height);
    static std::shared_ptr<Texture> createTexture(const std::string& name);
    static void saveTexture(const platform::RasterImage& img);

    static void setGraphicsEffect(int32_t e) { graphicsEffect = e; }
    static int32_t getGraphicsEffect() { return graphicsEffect; }
    static void setZoomLevel(float z) { zoomLevel = zoomLevelX = zoomLevelY = z; }
    static float getZoomLevel() { return zoomLevel; }
    static int32_t getClipX() { return clipX; }
    static int32_t getClipY() { return clipY; }
    static int32_t getClipWidth() { return clipW; }
    static int32_t getClipHeight() { return clipH; }

  private:
    struct Cut {
        int32_t x, y, w, h;
    };
    static void drawImageRectCut(Texture* t, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                 int32_t dstX, int32_t dstY, const Cut* cut, int32_t effect);
    // The state one draw needs: texturing or none, and the plain blend
    // (source alpha over what is there) or none; an effect above 0 brings
    // its own blend, and the alpha test with it.
    enum class Texturing { OFF, ON };
    enum class Blend { NONE, PLAIN };
    static void useState(Texturing texturing, Blend blend, int32_t effect = GL_EFFECT_NONE);
    static void applyScissor();
    // The raster path's shapes under the clip (cut to the display), with no
    // translation: display pixels.
    static platform::ShapeSpans shapesInClip();
    // Clears the buffer when a frame was presented since the last drawing.
    static void startDrawing();
    // startDrawing before a draw into the box [left, right) x [top, bottom)
    // (display pixels, y down), unless the clear is still put off and the
    // draw sets whole rows opaque next to those set so far: then they join
    // them, and the clear later spares them.
    enum class Cover { OPAQUE, BLENDED };
    static void beginDraw(int64_t left, int64_t top, int64_t right, int64_t bottom, Cover cover);
    static void swap();
    // Clears and fills the display white, for the start-up frames.
    static void whitePass(bool present);

    static std::shared_ptr<platform::RasterImage> readBackBuffer();
    // The texture made with the context held; a failure is reported on the
    // stream and gives none.
    static std::shared_ptr<Texture> upload(const std::function<std::shared_ptr<Texture>()>& make,
                                           base::ConsoleOutput& report);

    static constinit inline auto& clearPending = base::ProcessState::of<ProcessData>().clearPending;
    static constinit inline auto& in3DFrame = base::ProcessState::of<ProcessData>().in3DFrame;
    static constinit inline auto& captured = base::ProcessState::of<ProcessData>().captured;
    static constinit inline auto& coveredRows = base::ProcessState::of<ProcessData>().coveredRows;
    static constinit inline auto& state = base::ProcessState::of<ProcessData>().state;
    static constinit inline auto& stateBefore3D =
        base::ProcessState::of<ProcessData>().stateBefore3D;
};

}  // namespace core
