/*
 * Runs the host with its OpenGL presentation on an offscreen display and checks what reaches the
 * screen. A repaint draws the canvas, the presenter swaps the result, and RecordingGLDisplay
 * copies the back buffer at each swap so that a test can inspect it afterwards. The painter pauses
 * halfway through a frame, which makes a half-drawn frame visible as a missing colour. SetUp() has
 * to install the display before the presenter starts, and TearDown() closes the presenter before
 * removing it.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "base/Clock.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "platform/gl/GLCalls.h"
#include "platform/imagedecode/ImageDecoder.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"
#include "tests/emulator/host/HostFixture.h"

namespace hosttest {
namespace {

using core::GLMaster;
using core::HostState;
namespace fs = std::filesystem;

// The offscreen display, keeping what each swap showed.
class RecordingGLDisplay final : public platform::GLDisplay {
  public:
    // The size is kept because swapBuffers() needs it to read the whole surface.
    void create(int32_t w, int32_t h) override {
        m_width = w;
        m_height = h;
        m_real.create(w, h);
    }
    void destroy() override { m_real.destroy(); }
    bool isCreated() const override { return m_real.isCreated(); }
    void makeCurrent() override { m_real.makeCurrent(); }
    void releaseCurrent() override { m_real.releaseCurrent(); }
    // The copy is taken before the real swap, since the back buffer's contents are undefined
    // afterwards. The lock covers only the list, which the host loop's thread fills while the
    // test's thread may read it.
    void swapBuffers() override {
        // Bottom row first, as GL reads.
        auto shown =
            platform::gl::readPixels(platform::gl::ReadBuffer::Back, 0, 0, m_width, m_height);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_frames.push_back(std::move(shown));
        }
        m_real.swapBuffers();
    }
    void setFullScreen(bool) override {}
    bool isCloseRequested() const override { return m_close; }
    bool isVisible() const override { return true; }
    bool isActive() const override { return true; }
    bool isDirty() const override { return false; }

    // Returns a copy made under the lock, so the caller can walk it while further swaps are
    // recorded.
    std::vector<std::vector<uint32_t>> frames() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_frames;
    }
    void clearFrames() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_frames.clear();
    }
    std::atomic<bool> m_close{false};

  private:
    platform::SdlOffscreenGLDisplay m_real;
    int32_t m_width = 0, m_height = 0;
    std::mutex m_lock;
    std::vector<std::vector<uint32_t>> m_frames;
};

// As an 8-bit value, 255/256 of full intensity is 255 * 255 / 256 = 254, or 0xFE.
constexpr uint32_t RED = 0xFFFE0000;  // 255 drawn as 255/256
constexpr uint32_t BLUE = 0xFF0000FE;

class GLPresentationTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        owned = std::make_unique<RecordingGLDisplay>();
        display = owned.get();
        platform::installGLDisplay(display);
        GLMaster::enabled = true;
        emulator().presenter().openGL.start();
        ASSERT_TRUE(GLMaster::initialized);
        // Drops whatever was swapped during start-up, so frame counts begin with the test's own
        // repaints.
        display->clearFrames();
        // Fills columns 0 to 3 red, waits 30 ms, then fills columns 4 to 7 blue. A present that
        // slips into the wait would show red without blue.
        canvas.painter = [](lcdui::Graphics& g) {
            g.setColor(0xFF0000);
            g.fillRect(0, 0, 4, 6);
            base::sleepMillis(30);
            g.setColor(0x0000FF);
            g.fillRect(4, 0, 4, 6);
        };
    }
    void TearDown() override {
        emulator().presenter().openGL.close();
        // The installed pointer does not own the display, so it is cleared before owned destroys
        // the object.
        platform::installGLDisplay(nullptr);
        owned.reset();
        HostTest::TearDown();
    }
    std::unique_ptr<RecordingGLDisplay> owned;
    RecordingGLDisplay* display = nullptr;
    RecordingCanvas canvas;
};

TEST_F(GLPresentationTest, EveryPresentedFrameIsACompletedRepaint) {
    std::atomic<bool> stop{false};
    // Passes run about every millisecond, many of them during each painter's 30 ms pause, which
    // gives a premature present plenty of chances to happen.
    std::thread hostLoop([&] {
        while (!stop) {
            emulator().presenter().openGL.pass();
            base::sleepMillis(1);
        }
    });
    for (int i = 0; i < 3; ++i) emulator().makeMIDletRepaint();
    stop = true;
    hostLoop.join();

    const auto frames = display->frames();
    // Exactly three: passes that find no new frame must not swap, and no repaint may be lost.
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) {
        // Row 0 of the read-back is the canvas's bottom row; both halves are there.
        EXPECT_EQ(frame[0 * 8 + 1], RED);
        // Pixels are indexed as row * 8 + column, so this is index 46: the top row, in the blue
        // half.
        EXPECT_EQ(frame[5 * 8 + 6], BLUE);
    }
}

TEST_F(GLPresentationTest, ScreenshotReadsTheDisplayBackOnRequest) {
    const fs::path old = fs::current_path();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zavrosk-glshot-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Screenshots are looked for in a folder relative to the working directory, so the test moves
    // into a directory of its own.
    fs::current_path(dir);
    emulator().makeMIDletRepaint();
    EXPECT_FALSE(fs::exists("Screenshots"));  // no request, no read-back
    HostState::emuMakeScreenShot = true;
    emulator().makeMIDletRepaint();
    std::vector<fs::path> shots;
    if (fs::exists("Screenshots")) {
        for (const auto& entry : fs::directory_iterator("Screenshots"))
            shots.push_back(entry.path());
    }
    std::shared_ptr<platform::RasterImage> picture;
    if (shots.size() == 1) {
        std::ifstream file(shots[0], std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        picture = platform::ImageDecoder::decode(bytes);
    }
    // The directory is restored and removed before the assertions, because a failing ASSERT
    // returns at once and would leave later tests in the temporary folder.
    fs::current_path(old);
    fs::remove_all(dir);
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_TRUE(picture);
    // The expected values are the rounded GL ones; a picture saved with the drawn 0xFF would not
    // match.
    EXPECT_EQ(picture->pixel(0, 0), RED);
    EXPECT_EQ(picture->pixel(7, 5), BLUE);
}

TEST_F(GLPresentationTest, ClosingTheDisplayEndsTheHost) {
    // The request is only a flag; the next pass() has to notice it and shut the host down.
    display->m_close = true;
    emulator().presenter().openGL.pass();
    EXPECT_FALSE(GLMaster::initialized);
    EXPECT_TRUE(HostState::emuForceExit);
    // Drawing after the close goes nowhere and fails nothing.
    canvas.painter = [](lcdui::Graphics& g) { g.fillRect(0, 0, 8, 6); };
    EXPECT_NO_THROW(emulator().makeMIDletRepaint());
}

}  // namespace
}  // namespace hosttest
