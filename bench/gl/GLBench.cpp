// The same busy 2D frame (clear, 100 image draws, three lines of handset-font
// text) drawn through the OpenGL path (llvmpipe, offscreen), 800 x 600,
// against a bare GL program drawing the same quads from the same textures on
// the same context (busy_frame), and against the raster path
// (busy_frame_vs_raster); the GL case also counts texture uploads per frame,
// which in the steady state should be 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/Clock.h"
#include "bench/common/RatioReporter.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/core/Texture.h"
#include "emulator/core/TextureLoader.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/gl/GLCalls.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"
#include "platform/window/GLDisplay.h"

namespace {

using core::GLMaster;
using lcdui::Graphics;
constexpr int32_t kW = 800, kH = 600;

// A disc on a background of 0. The strict test against 400 (20 squared) leaves row 0 empty and
// fills x = 5 to 43 on the middle row. The products x * 5 and y * 6 stay below 256, so neither
// spills into another colour channel.
std::shared_ptr<platform::RasterImage> sprite() {
    auto picture = std::make_shared<platform::RasterImage>(48, 40, 0);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 48; ++x) {
            if ((x - 24) * (x - 24) + (y - 20) * (y - 20) < 400) {
                picture->setPixel(x, y, 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 6));
            }
        }
    }
    return picture;
}

void busyFrame(Graphics& g, const std::shared_ptr<lcdui::Image>& image,
               const std::shared_ptr<lcdui::Font>& font) {
    g.setClip(0, 0, kW, kH);
    g.setColor(0x88AACC);
    g.fillRect(0, 0, kW, kH);
    // The remainders spread the sprites yet keep each whole 48 x 40 image inside the frame: x
    // stays within 0..751 and y within 0..559. For i = 11, 803 % 752 gives x = 51, and y is 407.
    for (int32_t i = 0; i < 100; ++i)
        g.drawImage(image, (i * 73) % (kW - 48), (i * 37) % (kH - 40), 20);
    g.setFont(font);
    const int32_t colors[] = {0xFFFFFF, 0x202020, 0xFFCC00};
    for (int32_t line = 0; line < 3; ++line) {
        g.setColor(colors[line]);
        g.drawString(u"Score 123456  Distance 789 m  Stunts x4", 20, 20 + line * 24, 20);
    }
}

struct GLSetUp {
    platform::SdlOffscreenGLDisplay display;
    std::shared_ptr<lcdui::Image> screen, image;
    std::shared_ptr<lcdui::Font> font;
    GLSetUp() {
        core::HostConfiguration::emuHandsetFont = "SE-S700";
        core::HostConfiguration::canvasWidth = kW;
        core::HostConfiguration::canvasHeight = kH;
        platform::installGLDisplay(&display);
        GLMaster::enabled = true;
        GLMaster::initialize();
        screen = lcdui::Image::createImage(kW, kH);
        core::HostState::doubleBufferImg = screen;
        core::HostState::doubleBufferGfx = screen->graphics;
        image = lcdui::Image::createDecodedImage(sprite());
        font = lcdui::Font::getCachedFont(0, lcdui::Font::STYLE_BOLD, lcdui::Font::SIZE_MEDIUM);
    }
};

// The static is built on the first call only, so both cases share one set-up whichever of them
// runs first or is run alone.
GLSetUp& gl() {
    static GLSetUp setUp;
    return setUp;
}

void BM_BusyFrameGL(benchmark::State& state) {
    GLSetUp& s = gl();
    if (!GLMaster::initialized) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    GLMaster::enabled = true;
    busyFrame(*s.screen->graphics, s.image, s.font);  // the font's colours, once
    const int64_t before = core::TextureLoader::uploadCount();
    for (auto _ : state) {
        // As the host paints and presents: the context stays bound between frames.
        {
            core::GLContextScope frame(core::GLContextScope::Release::KeepUntilNeeded);
            busyFrame(*s.screen->graphics, s.image, s.font);
            platform::gl::finish();
        }
        core::GLContextScope present(core::GLContextScope::Release::KeepUntilNeeded);
        GLMaster::presentFrame();
    }
    state.counters["uploads_per_frame"] = benchmark::Counter(
        double(core::TextureLoader::uploadCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_BusyFrameGL)->Name("busy_frame/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameGL)->Name("busy_frame_vs_raster/ours")->Unit(benchmark::kMillisecond);

// What a program of its own would send for that frame: the fill, one quad per
// image and one per glyph cell out of the font's atlas, with the context kept
// current throughout and the state set once.
void BM_BusyFrameBareGL(benchmark::State& state) {
    GLSetUp& s = gl();
    if (!GLMaster::initialized) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    namespace gl = platform::gl;
    GLMaster::enabled = true;
    busyFrame(*s.screen->graphics, s.image, s.font);  // the font's atlas exists
    core::Texture* sprite = s.image->glTexture.get();
    core::Texture* atlas = s.font->emuFontImg->glTexture.get();
    const std::u16string text = u"Score 123456  Distance 789 m  Stunts x4";
    const float H = float(kH);
    const int32_t glyphHeight = s.font->getHeight();
    core::GLContextScope context;
    for (auto _ : state) {
        gl::setEnabled(gl::Capability::Texture2D, false);
        gl::setEnabled(gl::Capability::Blend, false);
        gl::color(0x88 / 256.0f, 0xAA / 256.0f, 0xCC / 256.0f, 1.0f);
        gl::quad(0, 0, float(kW), H);
        gl::setEnabled(gl::Capability::Blend, true);
        gl::setEnabled(gl::Capability::Texture2D, true);
        gl::color(1, 1, 1, 1);
        sprite->bind();
        for (int32_t i = 0; i < 100; ++i) {
            const float x = float((i * 73) % (kW - 48)), y = float((i * 37) % (kH - 40));
            const float u = sprite->widthRatio, v = sprite->heightRatio;
            gl::texturedQuad({{{0, v, x, H - y - 40},
                               {u, v, x + 48, H - y - 40},
                               {u, 0, x + 48, H - y},
                               {0, 0, x, H - y}}});
        }
        atlas->bind();
        for (int32_t line = 0; line < 3; ++line) {
            float x = 20;
            const float top = H - float(20 + line * 24), bottom = top - float(glyphHeight);
            for (char16_t c : text) {
                const float w = float(s.font->charWidth(c));
                const float u = w / float(atlas->texWidth),
                            v = float(glyphHeight) / float(atlas->texHeight);
                gl::texturedQuad({{{0, v, x, bottom},
                                   {u, v, x + w, bottom},
                                   {u, 0, x + w, top},
                                   {0, 0, x, top}}});
                x += w;
            }
        }
        gl::finish();
        platform::glDisplay()->swapBuffers();
        gl::clearColorBuffer();
    }
}
BENCHMARK(BM_BusyFrameBareGL)->Name("busy_frame/reference")->Unit(benchmark::kMillisecond);

void BM_BusyFrameRaster(benchmark::State& state) {
    GLSetUp& s = gl();
    GLMaster::enabled = false;
    auto raster = std::make_shared<platform::RasterImage>(kW, kH);
    Graphics g(std::make_shared<platform::RasterGraphics>(raster));
    for (auto _ : state) {
        busyFrame(g, s.image, s.font);
        benchmark::DoNotOptimize(raster->pixels());
    }
    GLMaster::enabled = true;
}
BENCHMARK(BM_BusyFrameRaster)
    ->Name("busy_frame_vs_raster/reference")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int code = bench::runWithRatios(argc, argv);
    // The context, its textures and SDL's video stay up to the end, as in the
    // host, rather than going down in static destruction.
    base::exitProcess(code);
}
