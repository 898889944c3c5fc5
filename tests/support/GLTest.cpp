#include "tests/support/GLTest.h"

#include <cstdlib>
#include <thread>

#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "platform/gl/GLCalls.h"
#include "platform/null/HeadlessWindowSystem.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"

namespace gltest {

namespace {

class IgnoringListener final : public platform::WindowListener {
  public:
    void onWindowEvent(const platform::WindowEvent&) override {}
    void onRepaint() override {}
};

}  // namespace

void GLTest::installHeadless() {
    static const bool installed = [] {
        if (!platform::hasWindowSystem()) {
            auto owned = std::make_unique<platform::HeadlessWindowSystem>();
            static platform::HeadlessWindowSystem* windows = owned.get();
            platform::installWindowSystem(std::move(owned));
            static IgnoringListener listener;
            static std::thread windowThread([] { windows->run(listener); });
            std::atexit([] {
                windows->stop();
                windowThread.join();
            });
        }
        platform::installGLDisplay(std::make_unique<platform::SdlOffscreenGLDisplay>());
        return true;
    }();
    (void)installed;
}

void GLTest::SetUp() {
    installHeadless();
    host::HostState::canvasWidth = W;
    host::HostState::canvasHeight = H;
    host::GLMaster::enabled = true;
    host::GLMaster::initialize();
    ASSERT_TRUE(host::GLMaster::initialized) << "no OpenGL context";
    host::GLContextScope scope;
    const platform::gl::FramebufferBits bits = platform::gl::framebufferBits();
    ASSERT_EQ(bits.red, 8);
    ASSERT_EQ(bits.green, 8);
    ASSERT_EQ(bits.blue, 8);
    ASSERT_EQ(bits.alpha, 8);
    ASSERT_EQ(bits.depth, 24);
}

void GLTest::TearDown() {
    host::GLMaster::destroy();
    host::GLMaster::setZoomLevel(1.0f);
}

uint32_t GLTest::pixel(int32_t x, int32_t y) {
    host::GLContextScope scope;
    return platform::gl::readPixels(platform::gl::ReadBuffer::Back, x, H - 1 - y, 1, 1).at(0);
}

platform::RasterImage GLTest::drawn() {
    host::GLContextScope scope;
    const auto pixels = platform::gl::readPixels(platform::gl::ReadBuffer::Back, 0, 0, W, H);
    platform::RasterImage picture(W, H);
    for (int32_t y = 0; y < H; ++y) {
        std::copy_n(pixels.data() + static_cast<size_t>(H - 1 - y) * W, W, picture.row(y));
    }
    return picture;
}

}  // namespace gltest
