// The game-facing desktop services forward to whatever host installed the
// hook; without a host they do nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator/core/HostState.h"
#include "emulator/profile/desktop/QBEmuUtils.h"
#include "emulator/profile/desktop/Util.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/support/HangGuard.h"

namespace {

using core::HostState;
using desktop::QBEmuUtils;

// Writes each hook call down as a line of text, so a test can compare names, arguments and order
// in one go. The mutex is needed because the older facade calls in from a thread of its own while
// the test thread reads.
class RecordingHost final : public core::DesktopServicesHook {
  public:
    // Returns a copy made under the lock, so the caller can compare it while calls still come in.
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // std::to_string turns a bool into an int, so true is recorded as 1 and false as 0.
    void setFullScreen(bool on) override { add("fullScreen " + std::to_string(on)); }
    void showCursor(bool visible) override { add("cursor " + std::to_string(visible)); }
    void setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                   int32_t hotY) override {
        add("cursorImage " + std::to_string(image->getWidth()) + " " + std::to_string(hotX) + "," +
            std::to_string(hotY));
    }
    void setIcon(const std::shared_ptr<lcdui::Image>& image) override {
        add("icon " + std::to_string(image->getWidth()));
    }
    void setTitle(const std::u16string& title) override {
        // Narrows each UTF-16 unit to a char, which keeps the text intact only for ASCII titles.
        add("title " + std::string(title.begin(), title.end()));
    }
    void setdownWindowAndWait() override { add("setdown"); }
    void setupWindowAndWait(bool full) override { add("setup " + std::to_string(full)); }
    void hideWindow() override { add("hide"); }

  private:
    void add(std::string call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

class DesktopServices : public testing::Test {
  protected:
    RecordingHost host;
    void SetUp() override {
        HostState::emuFullScreenEnabled = false;
        // The hook is a plain pointer to the fixture's own host. The setting starts as false,
        // which the tests of repeated requests build on.
        HostState::desktopServicesHook = &host;
    }
};

TEST_F(DesktopServices, EveryCallReachesTheHost) {
    auto image = lcdui::Image::createImage(3, 2);
    QBEmuUtils::setFullscreen(false);  // already so: not asked
    QBEmuUtils::setFullscreen(true);
    QBEmuUtils::setCursor(false);
    QBEmuUtils::setCursorImage(image, 2, 1);
    QBEmuUtils::setFrameIcon(image);
    QBEmuUtils::setTitle(u"Pelmar");
    QBEmuUtils::hideWindow();
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"fullScreen 1", "cursor 0", "cursorImage 3 2,1", "icon 3",
                                        "title Pelmar", "hide"}));
    // RecordingHost only notes the request and leaves the setting alone, so the test sets it
    // itself. Both getters read this setting and do not ask the host.
    HostState::emuFullScreenEnabled = true;
    EXPECT_TRUE(QBEmuUtils::getFullscreen());
    EXPECT_TRUE(desktop::Util::getFullscreen());
}

TEST_F(DesktopServices, TheOlderFacadeRebuildsTheWindowFromAThreadOfItsOwn) {
    desktop::Util::setFullscreen(true);
    const auto deadline =
        std::chrono::steady_clock::now() + testsupport::hangGuard(std::chrono::seconds(5));
    // Waits for both calls, not just the first, since the other thread may be between them. The
    // deadline ends the wait if they never come, and the comparison below then fails.
    while (host.calls().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The order matters: the old window has to be gone before the new one is set up.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"setdown", "setup 1"}));
}

TEST_F(DesktopServices, WithoutAHostNothingHappens) {
    // The host object itself stays alive, so a call that still reached it would show in its list.
    HostState::desktopServicesHook = nullptr;
    auto image = lcdui::Image::createImage(3, 2);
    QBEmuUtils::setFullscreen(true);
    QBEmuUtils::setCursor(false);
    QBEmuUtils::setCursorImage(image, 0, 0);
    QBEmuUtils::setFrameIcon(image);
    QBEmuUtils::setTitle(u"x");
    QBEmuUtils::hideWindow();
    desktop::Util util(true);
    // Runs the rebuild directly on the test thread, so nothing is left to wait for.
    util.run();
    EXPECT_TRUE(host.calls().empty());
    // Without a host the request does not change the setting either.
    EXPECT_FALSE(QBEmuUtils::getFullscreen());
}

}  // namespace
