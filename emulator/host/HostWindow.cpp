/*
 * Opens, sizes, rotates and rebuilds the host's one window, and keeps the title, icon and cursors
 * that outlive any single window. Size and mode come from the shared HostConfiguration and
 * HostState values, so a change is made there first and the window is then brought into line. A
 * screen-mode switch takes two steps: setFullScreen records the request and wakes the host loop,
 * and switchScreenMode later rebuilds the window. Work that touches the window is posted to the
 * window thread or expected to be there already, and resizing, rotating and rebuilding hold the
 * frame hand-off so that no frame is presented halfway.
 */
#include "emulator/host/HostWindow.h"

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"
#include "emulator/host/ImageConverter.h"

using core::GLMaster;
using core::HostConfiguration;
using core::HostState;

namespace host {

// Without a window system the three cursor pointers stay null, which is why later code tests a
// cursor before setting it.
HostWindow::HostWindow(Emulator& host) : m_host(host) {
    platformTargetDesktop = HostConfiguration::emuUsePCKeyboard.load();
    if (platform::hasWindowSystem()) {
        platform::WindowSystem& device = platform::windowSystem();
        invisibleCursor =
            device.createCursor(platform::RasterImage(16, 16, 0), CURSOR_HOT_SPOT_TOP_LEFT_X,
                                CURSOR_HOT_SPOT_TOP_LEFT_Y);
        defaultSystemCursor = device.defaultCursor();
    }
}

std::optional<platform::DisplayMode> HostWindow::getBestDisplayMode(
    const platform::WindowSystem& device) {
    // The table is the outer loop, so its order decides and not the display's. A display listing
    // 800x600 at 16 bits before 800x600 at 32 still yields the 32-bit mode. The mode returned is
    // the display's own entry; only width, height and depth are compared.
    const std::vector<platform::DisplayMode> modes = device.displayModes();
    for (const platform::DisplayMode& wanted : BEST_DISPLAY_MODES) {
        for (const platform::DisplayMode& mode : modes) {
            if (mode.width == wanted.width && mode.height == wanted.height &&
                mode.bitDepth == wanted.bitDepth) {
                return mode;
            }
        }
    }
    return std::nullopt;
}

void HostWindow::setupWindow(bool full) {
    canvasAxisX = 0;
    canvasAxisY = 0;
    // With a desktop target the argument is ignored and the shared flag alone picks the branch
    // below.
    if (!platformTargetDesktop) HostState::emuFullScreenEnabled = full;
    platform::WindowSystem& device = platform::windowSystem();
    platform::WindowSpec spec;
    spec.title = applicationWindowTitleSet ? applicationWindowTitle : std::string("Zavrosk\u2122");
    spec.alwaysOnTop = HostState::emuAlwaysOnTop;
    if (HostState::emuFullScreenEnabled) {
        // Full screen shows the canvas unscaled, and the former zoom is not kept: a return to a
        // framed window starts at zoom 1.
        HostConfiguration::canvasZoom = 1;
        spec.fullScreen = true;
        bestDisplayMode = getBestDisplayMode(device);
        // Empty when no table entry matches; the window is then opened with no mode requested.
        spec.displayMode = bestDisplayMode;
        spec.clientWidth = HostConfiguration::canvasWidth;
        spec.clientHeight = HostConfiguration::canvasHeight;
        device.openWindow(spec);
        m_host.presenter().requestPresent();
    } else {
        spec.clientWidth = HostConfiguration::canvasWidth * HostConfiguration::canvasZoom;
        spec.clientHeight = HostConfiguration::canvasHeight * HostConfiguration::canvasZoom;
        device.openWindow(spec);
        // Centres and shows the window and requests the present, so this branch needs no request
        // of its own.
        resizeWindow();
    }
    // The cursor belongs to the window; a new window gets the current one.
    std::shared_ptr<platform::Cursor> cursor =
        cursorShown ? (customizedCursor ? customizedCursor : defaultSystemCursor) : invisibleCursor;
    if (cursor) device.setCursor(cursor);
}

// Does nothing without a window, so a second call does no harm.
void HostWindow::setdownWindow() {
    if (platform::windowSystem().hasWindow()) platform::windowSystem().closeWindow();
}

void HostWindow::setdownWindowAndWait() {
    platform::windowSystem().runOnWindowThreadAndWait([this] { setdownWindow(); });
}

void HostWindow::setupWindowAndWait(bool full) {
    platform::windowSystem().runOnWindowThreadAndWait([this, full] { setupWindow(full); });
}

void HostWindow::hideWindow() {
    // Not waited for: the window thread may itself be waiting for the
    // application (a close in progress), and then the window goes with the process.
    platform::windowSystem().runOnWindowThread([] {
        // Tested inside the task, because the window may have been closed between posting and
        // running.
        if (platform::windowSystem().hasWindow()) platform::windowSystem().setVisible(false);
    });
}

void HostWindow::resizeWindow() {
    // rotateWindow and rebuildWindow already hold the hand-off when they get here, so a Hold has
    // to nest on one thread.
    FrameHandOff::Hold hold(m_host.presenter().frameHandOff);
    platform::WindowSystem& device = platform::windowSystem();
    device.setVisible(false);
    // Client coordinates start at the canvas: the window has no insets to add.
    const int32_t width = HostConfiguration::canvasWidth * HostConfiguration::canvasZoom;
    const int32_t height = HostConfiguration::canvasHeight * HostConfiguration::canvasZoom;
    const platform::DisplayMode screen = device.currentDisplayMode();
    // Centres the window: a 240x320 canvas at zoom 2 is 480x640, which on a 1920x1080 screen
    // starts at (720, 220). A window larger than the screen gets a negative origin.
    device.setClientBounds((screen.width - width) / 2, (screen.height - height) / 2, width, height);
    canvasAxisX = 0;
    canvasAxisY = 0;
    device.setVisible(true);
    m_host.presenter().requestPresent();
}

void HostWindow::rotateWindow() {
    // Held across the swap, emuInit and the resize, so no frame is presented while the canvas
    // size, the off-screen image and the window disagree.
    FrameHandOff::Hold hold(m_host.presenter().frameHandOff);
    const int32_t width = HostConfiguration::canvasWidth;
    HostConfiguration::canvasWidth = HostConfiguration::canvasHeight.load();
    HostConfiguration::canvasHeight = width;
    m_host.emuInit();
    resizeWindow();
}

void HostWindow::setFullScreen(bool value) {
    // A request made while another is pending is dropped, not queued. The flag is set before the
    // notify below, so the woken loop finds it.
    if (value == HostState::emuFullScreenEnabled || screenModeChangeRequested) return;
    HostState::emuFullScreenEnabled = value;
    screenModeChangeRequested = true;
    HostState::hostLoopWake.notify();
}

void HostWindow::rebuildWindow() {
    // No repaint runs between the old window and the new one.
    FrameHandOff::Hold hold(m_host.presenter().frameHandOff);
    setdownWindow();
    setupWindow(HostState::emuFullScreenEnabled);
    if (!HostState::emuFullScreenEnabled) {
        setTitle(base::fromUtf8(applicationWindowTitle));
        if (applicationIcon) setIcon();
    }
    // Saved last, so a rebuild that throws leaves the stored setting alone.
    m_host.saveSettings();
}

void HostWindow::switchScreenMode() {
    // Once OpenGL is initialized it carries out the switch itself, and the window is not rebuilt
    // here.
    if (GLMaster::initialized) {
        return m_host.presenter().openGL.switchScreenMode(HostState::emuFullScreenEnabled);
    }
    try {
        platform::windowSystem().runOnWindowThreadAndWait([this] { rebuildWindow(); });
    } catch (const std::exception& e) {
        // A failed rebuild is only printed, so the calling loop goes on.
        base::printTrace(e);
    }
}

// --- title, icon, cursors: kept here, applied on the window thread -------------------

// The kept title and icon are read by window rebuilds, so they are written on
// the window thread too.
void HostWindow::setTitle(const std::u16string& title) {
    // Converted before posting: the task owns its copy, since the caller's string may be gone when
    // it runs.
    std::string text = base::toUtf8(title);
    platform::windowSystem().runOnWindowThread([this, text] {
        applicationWindowTitle = text;
        applicationWindowTitleSet = true;
        if (platform::windowSystem().hasWindow()) platform::windowSystem().setTitle(text);
    });
}

void HostWindow::setIcon(const std::shared_ptr<lcdui::Image>& image) {
    // Converted on the calling thread, so the task carries a finished picture and does not touch
    // the handset image.
    std::shared_ptr<platform::RasterImage> icon = ImageConverter::convertImage(image);
    platform::windowSystem().runOnWindowThread([this, icon] {
        applicationIcon = icon;
        setIcon();
    });
}

void HostWindow::setIcon() {
    // The local pointer keeps the picture alive until the task has run, even if another icon
    // replaces it meanwhile.
    std::shared_ptr<platform::RasterImage> icon = applicationIcon;
    if (!icon) return;
    platform::windowSystem().runOnWindowThread([icon] {
        if (platform::windowSystem().hasWindow()) platform::windowSystem().setIcon(*icon);
    });
}

void HostWindow::showCursor(bool show) {
    platform::windowSystem().runOnWindowThread([this, show] {
        // Compared on the window thread, so several calls in a row are judged in the order they
        // were posted.
        if (show == cursorShown) return;
        cursorShown = show;
        std::shared_ptr<platform::Cursor> cursor =
            show ? (customizedCursor ? customizedCursor : defaultSystemCursor) : invisibleCursor;
        if (cursor) platform::windowSystem().setCursor(cursor);
    });
}

void HostWindow::setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX, int32_t hotY) {
    std::shared_ptr<platform::RasterImage> picture = ImageConverter::convertImage(image);
    platform::windowSystem().runOnWindowThread([this, picture, hotX, hotY] {
        // Kept so that showCursor and setupWindow prefer it to the system cursor from now on.
        customizedCursor = platform::windowSystem().createCursor(*picture, hotX, hotY);
        platform::windowSystem().setCursor(customizedCursor);
    });
}

}  // namespace host
