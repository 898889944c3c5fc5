#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/raster/RasterImage.h"
#include "platform/window/WindowSystem.h"

namespace lcdui {
class Image;
}  // namespace lcdui

namespace host {

class Emulator;

// The host window: framed or full screen, its rebuild on a screen-mode
// switch, title, icon and cursors. Runs on the window thread unless said.
class HostWindow final {
  public:
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_X = 0;
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_Y = 0;
    static inline const std::array<platform::DisplayMode, 3> BEST_DISPLAY_MODES{
        platform::DisplayMode{800, 600, 32, 0}, platform::DisplayMode{800, 600, 16, 0},
        platform::DisplayMode{800, 600, 8, 0}};

    // The host's off-screen image and setting are rebuilt through it.
    explicit HostWindow(Emulator& host);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void setupWindow(bool full);
    void setdownWindow();
    // The two from another thread, waiting for each.
    void setdownWindowAndWait();
    void setupWindowAndWait(bool full);
    // Hides the window on the window thread; any thread, without waiting.
    void hideWindow();
    void resizeWindow();
    void rotateWindow();
    // Requests a switch to full screen or back; the host loop carries it out.
    // Any thread.
    void setFullScreen(bool value);
    // Rebuilds the window on the window thread and waits for it (host thread).
    void switchScreenMode();
    // The first mode of the display that matches BEST_DISPLAY_MODES, in the
    // table's order.
    static std::optional<platform::DisplayMode> getBestDisplayMode(
        const platform::WindowSystem& device);
    // Title, icon and cursors: any thread; kept here and applied on the
    // window thread.
    void setTitle(const std::u16string& title);
    void setIcon(const std::shared_ptr<lcdui::Image>& image);
    void setIcon();
    void showCursor(bool show);
    void setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX, int32_t hotY);

    bool platformTargetDesktop = false;
    int32_t canvasAxisX = 0;
    int32_t canvasAxisY = 0;
    std::atomic<bool> screenModeChangeRequested{false};
    std::string applicationWindowTitle;  // empty: never set
    bool applicationWindowTitleSet = false;
    bool cursorShown = true;
    std::optional<platform::DisplayMode> bestDisplayMode;
    std::shared_ptr<platform::RasterImage> applicationIcon;
    std::shared_ptr<platform::Cursor> invisibleCursor;
    std::shared_ptr<platform::Cursor> defaultSystemCursor;
    std::shared_ptr<platform::Cursor> customizedCursor;

  private:
    void rebuildWindow();

    Emulator& m_host;
};

}  // namespace host
