/*
 * Draws filled rectangles, lines and textured pictures on the OpenGL display and runs the frame
 * cycle around them. A drawing call checks initialized, takes a GLContextScope, settles the
 * pending clear through beginDraw or startDrawing, sets blending through useState and then issues
 * its quads. Coordinates come in with y growing downwards and are turned to OpenGL's upward y at
 * the last step, by subtracting from modeHeight. Calls share the clip, currentColor,
 * graphicsEffect and the clear bookkeeping, so their order matters. presentFrame swaps the buffers
 * and leaves a new clear owed; until initialize has succeeded, drawing does nothing.
 */
#include "emulator/core/GLMaster.h"

#include <algorithm>
#include <filesystem>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostFiles.h"
#include "emulator/core/HostState.h"
#include "emulator/core/PngEncoder.h"
#include "emulator/core/Texture.h"
#include "emulator/core/TextureLoader.h"
#include "platform/gl/GLCalls.h"
#include "platform/raster/ShapeSpans.h"
#include "platform/window/GLDisplay.h"
#include "platform/window/WindowSystem.h"

namespace core {

namespace gl = platform::gl;
using gl::BlendFactor;
using gl::Capability;
using gl::TexEnvMode;

namespace {

// Bypasses DebugOutput, so these lines appear even while debug output is off.
void printOnStdout(const std::string& line) {
    base::ConsoleOutput::out().writeLine(line);
}

void reportOglError(const std::exception& e) {
    printOnStdout("OGL Error");
    printOnStdout(base::traceLine(e));
}

}  // namespace

// --- set-up and frames ----------------------------------------------------------

void GLMaster::initialize() {
    // A second call after success does nothing; after a failure or destroy the whole set-up runs
    // again.
    if (initialized) return;
    try {
        platform::GLDisplay* display = platform::glDisplay();
        if (!display) throw base::IllegalStateException("no OpenGL display on this host");
        modeWidth = HostConfiguration::canvasWidth;
        modeHeight = HostConfiguration::canvasHeight;
        display->create(modeWidth, modeHeight);
        // Follows create, so texture names left from an earlier context no longer match and are
        // dropped instead of deleting names of the new one.
        GLContextScope::nextGeneration();
        in3DFrame = false;
        // The context is let go around the full-screen switch, which waits
        // for the window thread.
        {
            GLContextScope scope;
            gl::clearColor(1, 1, 1, 1);
            gl::clearColorBuffer();
            gl::flush();
            swap();
            glInit();
            gl::clearColorBuffer();
            gl::flush();
            swap();
            // Must be set before the white passes: setClip and fillRect return early while it is
            // false.
            initialized = true;
            textureLoader = std::make_shared<TextureLoader>();
            whitePass(true);
            whitePass(true);
        }
        display->setFullScreen(fullScreenEnabled);
        {
            GLContextScope scope;
            whitePass(true);
            whitePass(false);  // the first frame presents this one
        }
        DebugOutput::println("**************** OPEN GL INITIALIZED");
    } catch (const std::exception& e) {
        // Unwinding has already ended the scope, so the context is not held while alert waits for
        // the window thread. With initialized false, later drawing calls return at once and
        // texture creation yields null.
        initialized = false;
        enabled = false;
        textureLoader = nullptr;
        if (platform::GLDisplay* display = platform::glDisplay()) display->destroy();
        GLContextScope::nextGeneration();
        alert("Warning",
              "Try installing the lastest video card drivers to get the best graphical effects.");
        reportOglError(e);
    }
}

// Needs the context current. Sets the defaults the 2D drawing relies on; useState later changes
// texturing, blending, alpha test and texture mode per draw, but not the projection or viewport.
void GLMaster::glInit() {
    // A new context: nothing set before holds.
    state.forget();
    gl::ortho2D(modeWidth, modeHeight);
    gl::viewport(0, 0, modeWidth, modeHeight);
    gl::clearColor(1, 1, 1, 1);
    gl::setEnabled(Capability::DepthTest, false);
    state.setEnabled(Capability::Blend, true);
    state.blendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
    // Under the plain blend a fragment of alpha 0 leaves its pixel as it was,
    // so the test is only on for the effects, which add colour whatever the
    // alpha; without it the rasteriser needs no per-fragment discard.
    state.setEnabled(Capability::AlphaTest, false);
    gl::alphaFuncGreater(0.0f);
    state.texEnvMode(TexEnvMode::Replace);
    gl::smoothShading();
    currentColor[3] = 1.0f;
}

void GLMaster::destroy() {
    {
        // Whoever draws finishes first; the names die with the context.
        std::unique_ptr<GLContextScope> scope;
        try {
            // Failing to get the context, because there is no display or a keeper is stuck, must
            // not stop the shutdown, so the teardown below goes on without it.
            scope = std::make_unique<GLContextScope>();
        } catch (const base::Exception&) {
        }
        textureLoader = nullptr;
        GLContextScope::nextGeneration();
        if (platform::GLDisplay* display = platform::glDisplay()) display->destroy();
        initialized = false;
    }
    // Set before the wake, so that a host loop woken by it already finds the flag.
    HostState::emuForceExit = true;
    HostState::hostLoopWake.notify();
}

void GLMaster::toggleFullScreen(bool on) {
    if (on == fullScreenEnabled) return;
    // Stored before the switch is tried and kept if that fails; initialize passes the stored value
    // to the display.
    fullScreenEnabled = on;
    try {
        // Not held across the switch itself, which waits for the window thread.
        const auto blank = [] {
            GLContextScope scope;
            gl::clearColorBuffer();
            gl::flush();
            swap();
        };
        // Also guards the next line: without a created display the scope inside throws, so the
        // null pointer is never dereferenced and the error is merely reported.
        blank();
        platform::glDisplay()->setFullScreen(on);
        blank();
    } catch (const std::exception& e) {
        reportOglError(e);
    }
}

void GLMaster::alert(const std::string& title, const std::string& message) {
    if (!platform::hasWindowSystem()) return;
    platform::WindowSystem& windows = platform::windowSystem();
    try {
        // Capturing by reference is sound because the call waits for the window thread to finish.
        // For the same reason a caller should not hold the GL context here.
        windows.runOnWindowThreadAndWait([&] { windows.showMessage(title, message); });
    } catch (const base::Exception&) {
        // No window thread any more: nobody to show it to.
    }
}

// The caller holds the context. With present false the white fill stays in the back buffer and its
// rows stay recorded in coveredRows, so a presentFrame straight afterwards finds no rows left to
// clear.
void GLMaster::whitePass(bool present) {
    gl::clearColorBuffer();
    setClip(0, 0, modeWidth, modeHeight);
    setColor(0xFFFFFF);
    fillRect(0, 0, modeWidth, modeHeight);
    if (present) swap();
}

// The caller holds the context. Nothing is cleared here: the clear is only marked as owed, and the
// next frame's first draws decide which rows need it.
void GLMaster::swap() {
    platform::glDisplay()->swapBuffers();
    clearPending = true;
    coveredRows.reset();
}

void GLMaster::presentFrame() {
    if (!initialized) return;
    GLContextScope scope;
    // A frame of nothing but whole rows still owes the clear to the others.
    if (clearPending && !coveredRows.empty()) startDrawing();
    // A pending screenshot keeps the frame before the swap, which may
    // leave the buffer undefined.
    if (HostState::emuMakeScreenShot) captured = readBackBuffer();
    // Resets the clip for the next frame. A leftover narrow clip would keep its first fill from
    // counting as whole rows, and would also confine a plain clear.
    setClip(0, 0, modeWidth, modeHeight);
    swap();
}

// Must run before the draw's own quad is issued, since a clear made afterwards would wipe it.
// Edges are in profile coordinates and 64 bits wide, so sums such as x + w cannot overflow.
void GLMaster::beginDraw(int64_t left, int64_t top, int64_t right, int64_t bottom, Cover cover) {
    // While a frame begins with opaque draws of whole rows (a sky, a
    // backdrop, a picture across the display), the clear waits: the rows
    // they set need none, and clearing them costs the rasteriser as much as
    // the draws.
    const bool acrossTheWidth =
        left <= 0 && right >= modeWidth && clipX <= 0 && int64_t(clipX) + clipW >= modeWidth;
    // Only rows that the clip and the display let through count as set: a fill of rows 0 to 200
    // under a clip of rows 20 to 120 covers [20,120).
    const int64_t from = std::max<int64_t>({top, clipY, 0});
    const int64_t to = std::min<int64_t>({bottom, int64_t(clipY) + clipH, modeHeight});
    // Example with a height of 320: opaque fills of [0,100) and [100,160) are both recorded and
    // nothing is cleared. A sprite drawn next is blended, so it falls through to startDrawing,
    // which clears [160,320) alone. An opaque fill that leaves a gap to the band ends the waiting
    // in the same way.
    if (clearPending && cover == Cover::OPAQUE && acrossTheWidth && from < to &&
        coveredRows.add(int32_t(from), int32_t(to))) {
        return;
    }
    startDrawing();
}

void GLMaster::startDrawing() {
    if (!clearPending) return;
    clearPending = false;
    // Only the rows the frame has not set yet.
    for (const auto& [top, bottom] : coveredRows.uncovered(modeHeight)) {
        // The scissor limits the clear to these rows, counted from the bottom: [160,320) of 320
        // becomes y 0 with height 160. It replaces the clip's scissor, hence applyScissor after
        // the loop.
        gl::scissor(0, modeHeight - bottom, modeWidth, bottom - top);
        gl::clearColorBuffer();
    }
    coveredRows.reset();
    applyScissor();
}

void GLMaster::begin3DFrame(Frame3D frame) {
    if (!initialized) return;
    GLContextScope scope;
    // The owed clear has to come before the 3D drawing, or a later 2D draw would trigger it and
    // erase the result.
    if (frame == Frame3D::ON_DISPLAY) startDrawing();
    gl::pushState();
    // The renderer sets GL state of its own; what the 2D drawing set comes
    // back with the state at the end.
    stateBefore3D = state;
    // Saved first, then forgotten, because the record no longer describes GL once the renderer
    // changes it. end3DFrame restores both sides together: popState for GL, stateBefore3D for the
    // record.
    state.forget();
    in3DFrame = true;
}

void GLMaster::end3DFrame() {
    // An end without a matching begin is ignored; popping then would unbalance the state stack.
    if (!initialized || !in3DFrame) return;
    GLContextScope scope;
    in3DFrame = false;
    gl::popState();
    state = stateBefore3D;
}

std::shared_ptr<platform::RasterImage> GLMaster::readBackBuffer() {
    const std::vector<uint32_t> pixels =
        gl::readPixels(gl::ReadBuffer::Back, 0, 0, modeWidth, modeHeight);
    auto picture = std::make_shared<platform::RasterImage>(modeWidth, modeHeight);
    for (int32_t y = 0; y < modeHeight; ++y) {
        // OpenGL returns the bottom row first, so rows are copied in reverse: with a height of
        // 320, picture row 0 comes from source row 319.
        const uint32_t* source =
            pixels.data() + static_cast<size_t>(modeHeight - 1 - y) * modeWidth;
        std::copy(source, source + modeWidth, picture->row(y));
    }
    picture->setOpaque(true);
    return picture;
}

std::shared_ptr<platform::RasterImage> GLMaster::readDisplay() {
    if (!initialized) return nullptr;
    GLContextScope scope;
    // Moving out leaves captured null, so a screenshot is handed out once and the next call reads
    // the buffer again.
    if (auto frame = std::move(captured)) return frame;
    // Nothing is drawn between a swap and the next frame's first call, so
    // the buffer still holds the frame where the swap keeps it (a front
    // buffer cannot be read back on every display).
    return readBackBuffer();
}

// --- drawing ---------------------------------------------------------------------

void GLMaster::setColor(int32_t argb) {
    const auto u = static_cast<uint32_t>(argb);
    const uint32_t a = u >> 24;
    currentColor = {float((u >> 16) & 0xFF) / 256.0f, float((u >> 8) & 0xFF) / 256.0f,
                    float(u & 0xFF) / 256.0f, a == 0 ? 1.0f : float(a) / 256.0f};
}

// Unlike setColor, takes alpha literally: 0 stays fully transparent, and 0xFF divided by 255 is
// exactly 1.0, the value fillRect tests for an opaque fill.
void GLMaster::setARGBColor(uint32_t argb) {
    currentColor = {float((argb >> 16) & 0xFF) / 256.0f, float((argb >> 8) & 0xFF) / 256.0f,
                    float(argb & 0xFF) / 256.0f, float(argb >> 24) / 255.0f};
}

void GLMaster::applyScissor() {
    gl::setEnabled(Capability::ScissorTest, true);
    // OpenGL wants the lower edge measured from the bottom: clip y 10 with height 20 on a display
    // of 320 gives 320 - 10 - 20 = 290.
    gl::scissor(clipX, modeHeight - clipY - clipH, clipW, clipH);
}

// The stored clip is also read on the CPU side, by beginDraw for the covered rows and by
// shapesInClip for lines and outlines, so fields and scissor have to change together.
void GLMaster::setClip(int32_t x, int32_t y, int32_t w, int32_t h) {
    clipX = x;
    clipY = y;
    clipW = w;
    clipH = h;
    if (!initialized) return;
    GLContextScope scope;
    applyScissor();
}

// Paints white over the whole display through fillRect, so a pending graphicsEffect applies to it.
// The full clip and the white colour remain set afterwards.
void GLMaster::cls() {
    setClip(0, 0, modeWidth, modeHeight);
    currentColor = {255.0f / 256.0f, 255.0f / 256.0f, 255.0f / 256.0f, 1.0f};
    fillRect(0, 0, modeWidth, modeHeight);
}

// Sets every one of these states per draw, so no draw inherits blending from the one before. A
// positive effect turns blending on even when Blend::NONE is asked for; zero and negative effects
// count as none.
void GLMaster::useState(Texturing texturing, Blend blend, int32_t effect) {
    state.setEnabled(Capability::Texture2D, texturing == Texturing::ON);
    // An effect leaves unchanged what it does not set: the plain blend and
    // the texture's own colours.
    BlendFactor source = BlendFactor::SrcAlpha, destination = BlendFactor::OneMinusSrcAlpha;
    TexEnvMode mode = TexEnvMode::Replace;
    switch (effect > 0 ? effect : GL_EFFECT_NONE) {
        case GL_EFFECT_NONE:
            break;
        case GL_EFFECT_COLOR_ADDITIVE:
            source = BlendFactor::One;
            destination = BlendFactor::One;
            break;
        case 2:
            mode = TexEnvMode::Decal;
            source = BlendFactor::OneMinusSrcColor;
            destination = BlendFactor::DstColor;
            break;
        case GL_EFFECT_ALPHA_ADDITIVE:
            mode = TexEnvMode::Modulate;
            destination = BlendFactor::One;
            break;
        // The result is destination times source, which can only darken: 0.8 on the display under
        // a texel of 0.5 becomes 0.4.
        case GL_EFFECT_COLOR_SUBSTRACT:
            source = BlendFactor::Zero;
            destination = BlendFactor::SrcColor;
            break;
        case GL_EFFECT_TRANSLUCENCY:
            destination = BlendFactor::One;
            break;
        case GL_EFFECT_COLOR_MODULATION:
            mode = TexEnvMode::Modulate;
            break;
        // Any other positive number lands here: source + destination * (1 - destination), so 0.5
        // drawn over 0.5 gives 0.75.
        default:
            source = BlendFactor::One;
            destination = BlendFactor::OneMinusDstColor;
            break;
    }
    // The effects blend whatever the alpha says, so only they need the
    // alpha test that keeps transparent texels out.
    state.setEnabled(Capability::Blend, effect > 0 || blend == Blend::PLAIN);
    state.setEnabled(Capability::AlphaTest, effect > 0);
    state.blendFunc(source, destination);
    state.texEnvMode(mode);
}

void GLMaster::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!initialized) return;
    GLContextScope scope;
    const int32_t effect = graphicsEffect;
    // An exact comparison: alpha other than 1.0 takes the blended path, which also ends the
    // waiting clear, since what lies beneath shows through.
    const bool translucent = currentColor[3] != 1.0f;
    beginDraw(x, y, int64_t(x) + w, int64_t(y) + h,
              translucent || effect > 0 ? Cover::BLENDED : Cover::OPAQUE);
    useState(Texturing::OFF, translucent ? Blend::PLAIN : Blend::NONE, effect);
    gl::color(currentColor[0], currentColor[1], currentColor[2], currentColor[3]);
    const int32_t H = modeHeight;
    gl::quad(float(x), float(H - y - h), float(x + w), float(H - y));
    // Alpha and effect serve one fill only; red, green and blue stay for the next draw.
    currentColor[3] = 1.0f;
    graphicsEffect = 0;
}

// Intersects the clip with the display. The lower bound of each second clamp is the first edge, so
// a clip wholly outside gives an empty range, never a reversed one. Example: clipX -10 with clipW
// 50 gives columns 0 to 40.
platform::ShapeSpans GLMaster::shapesInClip() {
    platform::DrawingState clip;
    clip.clipX0 = std::clamp(clipX, 0, modeWidth);
    clip.clipY0 = std::clamp(clipY, 0, modeHeight);
    clip.clipX1 = int32_t(std::clamp<int64_t>(int64_t(clipX) + clipW, clip.clipX0, modeWidth));
    clip.clipY1 = int32_t(std::clamp<int64_t>(int64_t(clipY) + clipH, clip.clipY0, modeHeight));
    return platform::ShapeSpans(clip);
}

// The pixels are worked out on the CPU as boxes inside the clip, then filled by fillPixels, so the
// shape does not depend on the driver's line rasterising.
void GLMaster::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!initialized) return;
    platform::PixelBoxes pixels;
    shapesInClip().drawLine(x1, y1, x2, y2, pixels.adder());
    fillPixels(pixels);
}

void GLMaster::drawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!initialized) return;
    platform::PixelBoxes pixels;
    shapesInClip().drawRect(x, y, w, h, pixels.adder());
    fillPixels(pixels);
}

void GLMaster::drawImage(Texture* t, int32_t x, int32_t y) {
    if (!initialized) return;
    const int32_t effect = graphicsEffect;
    // The effect is used up even when the texture is null, so it cannot leak into the next draw.
    // drawImageRect, by contrast, leaves a pending effect in place.
    graphicsEffect = 0;
    if (!t) return;
    drawImageRectCut(t, 0, 0, t->width, t->height, x, y, nullptr, effect);
}

void GLMaster::drawImageWithin(Texture* t, int32_t x, int32_t y, int32_t cutX, int32_t cutY,
                               int32_t cutW, int32_t cutH) {
    if (!initialized) return;
    const int32_t effect = graphicsEffect;
    graphicsEffect = 0;
    // An empty cut draws nothing, yet the effect has already been consumed.
    if (!t || cutW <= 0 || cutH <= 0) return;
    const Cut cut{cutX, cutY, cutW, cutH};
    drawImageRectCut(t, 0, 0, t->width, t->height, x, y, &cut, effect);
}

void GLMaster::drawImageRect(Texture* t, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                             int32_t dstX, int32_t dstY) {
    drawImageRectCut(t, srcX, srcY, srcW, srcH, dstX, dstY, nullptr, GL_EFFECT_NONE);
}

void GLMaster::drawImageRectCut(Texture* t, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                int32_t dstX, int32_t dstY, const Cut* cut, int32_t effect) {
    if (!initialized || !t || t->width <= 0 || t->height <= 0) return;
    GLContextScope scope;
    // Only texels of the picture itself are known to be opaque, not the
    // storage around it.
    const bool opaque = t->opaque && effect <= 0 && srcX >= 0 && srcY >= 0 &&
                        int64_t(srcX) + srcW <= t->width && int64_t(srcY) + srcH <= t->height;
    const float width = float(t->width), height = float(t->height);
    // The ratios scale picture fractions to storage fractions: with width 100 and widthRatio 0.5,
    // srcX 50 gives u = 0.25.
    float uLeft = float(srcX) / width * t->widthRatio;
    float vTop = float(srcY) / height * t->heightRatio;
    float uRight = float(srcX + srcW) / width * t->widthRatio;
    float vBottom = float(srcY + srcH) / height * t->heightRatio;
    // Trims a source reaching past the storage, shrinking the quad too so texels keep their size.
    // With width 100, widthRatio 0.5 and srcW 300, uRight is 1.5; srcW becomes 300 - 0.5 / 0.5 *
    // 100 = 200.
    if (uRight > 1.0f) {
        srcW = int32_t(float(srcW) - (uRight - 1.0f) / t->widthRatio * width);
        uRight = 1.0f;
    }
    if (vBottom > 1.0f) {
        srcH = int32_t(float(srcH) - (vBottom - 1.0f) / t->heightRatio * height);
        vBottom = 1.0f;
    }
    // Zoom scales the drawn size only: the texture coordinates are already fixed and the
    // destination corner stays put. Fractions are cut off.
    if (zoomLevelX != 1.0f || zoomLevelY != 1.0f) {
        srcW = int32_t(float(srcW) * zoomLevelX);
        srcH = int32_t(float(srcH) * zoomLevelY);
    }
    // Edges in profile coordinates (y down) until the quad is drawn.
    float left = float(dstX), right = float(dstX + srcW);
    float top = float(dstY), bottom = float(dstY) + float(srcH);
    if (cut && srcW > 0 && srcH > 0) {
        // The texture coordinates follow the edges, so every pixel inside
        // samples the texel it would sample in the whole quad.
        const float cutLeft = std::max(left, float(cut->x));
        const float cutRight = std::min(right, float(cut->x + cut->w));
        const float cutTop = std::max(top, float(cut->y));
        const float cutBottom = std::min(bottom, float(cut->y + cut->h));
        // Besides skipping invisible draws, this proves right > left and bottom > top, so the
        // divisions below never meet zero.
        if (cutRight <= cutLeft || cutBottom <= cutTop) return;
        const float du = (uRight - uLeft) / (right - left), dv = (vBottom - vTop) / (bottom - top);
        // The old edges are kept because both new ones are computed from them. Example: u 0 to 1
        // across x 10 to 110, cut to 35 to 60, gives du 0.01 and u 0.25 to 0.5.
        const float u0 = uLeft, v0 = vTop, x0 = left, y0 = top;
        uLeft = u0 + (cutLeft - x0) * du;
        uRight = u0 + (cutRight - x0) * du;
        vTop = v0 + (cutTop - y0) * dv;
        vBottom = v0 + (cutBottom - y0) * dv;
        left = cutLeft, right = cutRight, top = cutTop, bottom = cutBottom;
    }
    const bool upright = srcW > 0 && srcH > 0;
    if (upright) {
        beginDraw(int64_t(left), int64_t(top), int64_t(right), int64_t(bottom),
                  opaque ? Cover::OPAQUE : Cover::BLENDED);
    } else {
        // Reversed edges describe no range of rows, so the clear is settled now. It must precede
        // the scissor below, as startDrawing ends by setting the clip's scissor.
        startDrawing();
    }
    if (cut && !upright) {
        // A mirrored or empty picture: the scissor cuts it, as a clip would.
        gl::scissor(cut->x, modeHeight - cut->y - cut->h, cut->w, cut->h);
    }
    useState(Texturing::ON, opaque ? Blend::NONE : Blend::PLAIN, effect);
    t->bind();
    // Has no effect on the texture's colours under Replace; Modulate multiplies them by it.
    gl::color(currentColor[0], currentColor[1], currentColor[2], currentColor[3]);
    const float H = float(modeHeight);
    gl::texturedQuad({{{uLeft, vBottom, left, H - bottom},
                       {uRight, vBottom, right, H - bottom},
                       {uRight, vTop, right, H - top},
                       {uLeft, vTop, left, H - top}}});
    if (cut && !upright) applyScissor();
}

void GLMaster::drawRegion(Texture* t, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                          Mirror mirror, int32_t dstX, int32_t dstY) {
    if (!initialized || !t || t->texWidth <= 0 || t->texHeight <= 0) return;
    // Outside the picture the storage is transparent, or black in an opaque
    // picture's: only the region's part on the picture is drawn.
    const int64_t left = std::max<int64_t>(srcX, 0), top = std::max<int64_t>(srcY, 0);
    // Clamped in 64 bits, so srcX + width cannot overflow before it is compared with the picture's
    // size.
    const int64_t right = std::min<int64_t>(int64_t(srcX) + width, t->width);
    const int64_t bottom = std::min<int64_t>(int64_t(srcY) + height, t->height);
    if (right <= left || bottom <= top) return;
    const bool leftRight = mirror == Mirror::LEFT_RIGHT || mirror == Mirror::BOTH;
    const bool upsideDown = mirror == Mirror::UPSIDE_DOWN || mirror == Mirror::BOTH;
    // A mirrored axis puts the region's far edge at the destination's start.
    const float x0 = float(dstX + (leftRight ? int64_t(srcX) + width - right : left - srcX));
    const float y0 = float(dstY + (upsideDown ? int64_t(srcY) + height - bottom : top - srcY));
    const float x1 = x0 + float(right - left), y1 = y0 + float(bottom - top);
    float uLeft = float(left) / float(t->texWidth), uRight = float(right) / float(t->texWidth);
    float vTop = float(top) / float(t->texHeight), vBottom = float(bottom) / float(t->texHeight);
    // Mirroring swaps texture coordinates, not quad edges, so beginDraw still gets left before
    // right and top before bottom.
    if (leftRight) std::swap(uLeft, uRight);
    if (upsideDown) std::swap(vTop, vBottom);
    GLContextScope scope;
    beginDraw(int64_t(x0), int64_t(y0), int64_t(x1), int64_t(y1),
              t->opaque ? Cover::OPAQUE : Cover::BLENDED);
    useState(Texturing::ON, t->opaque ? Blend::NONE : Blend::PLAIN);
    t->bind();
    const float H = float(modeHeight);
    gl::texturedQuad({{{uLeft, vBottom, x0, H - y1},
                       {uRight, vBottom, x1, H - y1},
                       {uRight, vTop, x1, H - y0},
                       {uLeft, vTop, x0, H - y0}}});
}

// Draws opaque whatever alpha is set, and leaves currentColor unchanged. It settles the clear
// directly instead of offering its boxes as covered rows.
void GLMaster::fillPixels(const platform::PixelBoxes& pixels) {
    if (!initialized || pixels.empty()) return;
    GLContextScope scope;
    startDrawing();
    useState(Texturing::OFF, Blend::NONE);
    gl::color(currentColor[0], currentColor[1], currentColor[2], 1.0f);
    const float H = float(modeHeight);
    std::vector<gl::QuadCorners> quads;
    quads.reserve(pixels.boxes().size());
    for (const platform::PixelBoxes::Box& b : pixels.boxes()) {
        quads.push_back({float(b.x0), H - float(b.y1), float(b.x1), H - float(b.y0)});
    }
    gl::quads(quads);
}

void GLMaster::drawImageToTexture(Texture* target, Texture* source, int32_t, int32_t) {
    if (!initialized || !target || !source) return;
    GLContextScope scope;
    source->bind();
    printOnStdout("target " + std::to_string(target->textureID));
}

// --- textures -------------------------------------------------------------------------

std::shared_ptr<Texture> GLMaster::createTexture(const platform::RasterImage& img) {
    return upload([&] { return textureLoader->getTexture(img); }, base::ConsoleOutput::out());
}

std::shared_ptr<Texture> GLMaster::createTexture(int32_t width, int32_t height) {
    return upload([&] { return textureLoader->getTexture(width, height); },
                  base::ConsoleOutput::err());
}

std::shared_ptr<Texture> GLMaster::createTexture(const std::string& name) {
    return upload([&] { return textureLoader->getTexture(name); }, base::ConsoleOutput::out());
}

// Runs make under the context and turns a failure into a reported line and a null result, so
// callers must check for null. The initialized test comes first because textureLoader is null
// after a failed set-up or destroy.
std::shared_ptr<Texture> GLMaster::upload(const std::function<std::shared_ptr<Texture>()>& make,
                                          base::ConsoleOutput& report) {
    if (!initialized) return nullptr;
    try {
        GLContextScope scope;
        return make();
    } catch (const std::exception& e) {
        report.writeLine("*** OGL ERROR: " + base::traceLine(e));
        return nullptr;
    }
}

void GLMaster::saveTexture(const platform::RasterImage& img) {
    std::error_code error;
    std::filesystem::create_directory("Textures", error);
    std::string name;
    // Skips numbers whose files exist, so earlier dumps are not overwritten. Single digits are
    // padded: 7 gives texture_07.png, 12 gives texture_12.png.
    do {
        std::string number = std::to_string(nextTextID++);
        if (number.size() == 1) number = "0" + number;
        name = "Textures/texture_" + number + ".png";
    } while (std::filesystem::exists(name, error));
    // The deleter does nothing because the caller owns the image; this pointer must not outlive
    // the call.
    auto view = std::shared_ptr<const platform::RasterImage>(&img, [](auto*) {});
    PngEncoder encoder(view, PngEncoder::ENCODE_ALPHA, PngEncoder::FILTER_NONE, 0);
    if (auto png = encoder.pngEncode()) HostFiles::saveFile(name, *png);
}

}  // namespace core
