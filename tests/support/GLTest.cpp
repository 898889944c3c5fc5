/*
 * Gives GL tests a working context without a visible window and reads back what they drew. SetUp
 * installs the shared headless systems, starts GLMaster and checks the framebuffer format;
 * TearDown destroys GLMaster's state but leaves the shared systems running. The read helpers turn
 * GL's bottom-up rows into top-down coordinates.
 */
#include "tests/support/GLTest.h"

#include <cstdlib>
#include <thread>

#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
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

// One headless window system with its window thread and one off-screen GL
// display serve the whole process (a context is slow to make); every test's
// fresh process state has none installed, so each install puts them back.
struct GLTest::Headless {
    platform::HeadlessWindowSystem windows;
    IgnoringListener listener;
    // Starts running during construction and uses windows and listener, so both must be declared
    // before it.
    std::thread windowThread{[this] { windows.run(listener); }};
    platform::SdlOffscreenGLDisplay display;
};

void GLTest::installHeadless() {
    // Built on the first call only and never deleted; later calls just install the same pointers
    // again.
    static Headless* const headless = [] {
        auto* made = new Headless();
        std::atexit([] {
            // The loop has to be told to stop before the join, which would otherwise wait for it
            // forever.
            headless->windows.stop();
            headless->windowThread.join();
        });
        return made;
    }();
    platform::installWindowSystem(&headless->windows);
    platform::installGLDisplay(&headless->display);
}

void GLTest::SetUp() {
    installHeadless();
    core::HostConfiguration::canvasWidth = W;
    core::HostConfiguration::canvasHeight = H;
    core::GLMaster::enabled = true;
    core::GLMaster::initialize();
    // A fatal failure in SetUp keeps the test body from running without a context.
    ASSERT_TRUE(core::GLMaster::initialized) << "no OpenGL context";
    core::GLContextScope scope;
    const platform::gl::FramebufferBits bits = platform::gl::framebufferBits();
    ASSERT_EQ(bits.red, 8);
    ASSERT_EQ(bits.green, 8);
    ASSERT_EQ(bits.blue, 8);
    ASSERT_EQ(bits.alpha, 8);
    ASSERT_EQ(bits.depth, 24);
}

void GLTest::TearDown() {
    core::GLMaster::destroy();
    // The zoom level is put back to 1 so a test that changed it doesn't affect the next.
    core::GLMaster::setZoomLevel(1.0f);
}

uint32_t GLTest::pixel(int32_t x, int32_t y) {
    core::GLContextScope scope;
    // GL counts rows from the bottom, so y 0 reads row H - 1 and y H - 1 reads row 0.
    return platform::gl::readPixels(platform::gl::ReadBuffer::Back, x, H - 1 - y, 1, 1).at(0);
}

platform::RasterImage GLTest::drawn() {
    core::GLContextScope scope;
    const auto pixels = platform::gl::readPixels(platform::gl::ReadBuffer::Back, 0, 0, W, H);
    platform::RasterImage picture(W, H);
    for (int32_t y = 0; y < H; ++y) {
        // Copies whole rows in reverse order, so picture row 0 is the last row GL returned.
        std::copy_n(pixels.data() + static_cast<size_t>(H - 1 - y) * W, W, picture.row(y));
    }
    return picture;
}

}  // namespace gltest
