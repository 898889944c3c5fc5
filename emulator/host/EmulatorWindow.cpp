// The host window: framed or full screen, its rebuild on a screen-mode
// switch, title, icon and cursors.
#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/GLMaster.h"
#include "emulator/host/Emulator.h"
#include "emulator/host/ImageConverter.h"

namespace host {

// Shared by painting, presenting and window changes. It is recursive because rotateWindow() holds
// it while resizeWindow() locks it again on the same thread.
std::recursive_mutex& Emulator::gameThreadGate() {
    static std::recursive_mutex gate;
    return gate;
}

// The outer loop runs over BEST_DISPLAY_MODES, so the order of that list decides and not the order
// in which the device reports its modes. Only width, height and bit depth are compared, and the
// device's own entry is returned. With no match the result is empty.
std::optional<platform::DisplayMode> Emulator::getBestDisplayMode(
    const platform::WindowSystem& device) {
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

void Emulator::setupWindow(bool full) {
    canvasAxisX = 0;
    canvasAxisY = 0;
    // On the desktop target the argument is ignored and the current emuFullScreenEnabled decides.
    if (!platformTargetDesktop) emuFullScreenEnabled = full;
    platform::WindowSystem& device = platform::windowSystem();
    platform::WindowSpec spec;
    spec.title = applicationWindowTitleSet ? applicationWindowTitle : std::string("Zavrosk\u2122");
    spec.alwaysOnTop = emuAlwaysOnTop;
    if (emuFullScreenEnabled) {
        canvasZoom = 1;
        spec.fullScreen = true;
        bestDisplayMode = getBestDisplayMode(device);
        spec.displayMode = bestDisplayMode;
        spec.clientWidth = canvasWidth;
        spec.clientHeight = canvasHeight;
        device.openWindow(spec);
        // The full-screen branch does not pass through resizeWindow(), which marks the frame
        // pending for a framed window, so it is marked here.
        emuMakePaint = true;
    } else {
        spec.clientWidth = canvasWidth * canvasZoom;
        spec.clientHeight = canvasHeight * canvasZoom;
        device.openWindow(spec);
        resizeWindow();
    }
    // The cursor belongs to the window; a new window gets the current one.
    std::shared_ptr<platform::Cursor> cursor =
        cursorShown ? (customizedCursor ? customizedCursor : defaultSystemCursor) : invisibleCursor;
    if (cursor) device.setCursor(cursor);
}

void Emulator::setdownWindow() {
    // The check makes a call without an open window do nothing.
    if (platform::windowSystem().hasWindow()) platform::windowSystem().closeWindow();
}

// Holding the gate waits for a paint in progress and keeps the next one out until the bounds are
// set. The window is hidden meanwhile, so the move is not seen.
void Emulator::resizeWindow() {
    std::lock_guard<std::recursive_mutex> hold(gameThreadGate());
    platform::WindowSystem& device = platform::windowSystem();
    device.setVisible(false);
    // Client coordinates start at the canvas: the window has no insets to add.
    const int32_t width = canvasWidth * canvasZoom;
    const int32_t height = canvasHeight * canvasZoom;
    const platform::DisplayMode screen = device.currentDisplayMode();
    // Centres the window: on a 1920x1080 screen a 240x320 canvas at zoom 2 is 480x640 and lands at
    // 720, 220. A window larger than the screen gets negative offsets and stays centred.
    device.setClientBounds((screen.width - width) / 2, (screen.height - height) / 2, width, height);
    canvasAxisX = 0;
    canvasAxisY = 0;
    // Without this flag update() would return at once and the repaint requested below would show
    // nothing.
    emuMakePaint = true;
    device.setVisible(true);
    device.requestRepaint();
}

// The gate covers the swap, emuInit() and the resize together, so no paint can see only one side
// exchanged. emuInit() comes after the swap and runs with the new size: 240x320 has become 320x240
// by then.
void Emulator::rotateWindow() {
    std::lock_guard<std::recursive_mutex> hold(gameThreadGate());
    const int32_t width = canvasWidth;
    canvasWidth = canvasHeight.load();
    canvasHeight = width;
    emuInit();
    resizeWindow();
}

// Only records the wish; the window is not touched here. While a change is still pending further
// calls are dropped, not queued.
void Emulator::setFullScreen(bool value) {
    if (value == emuFullScreenEnabled || screenModeChangeRequested) return;
    emuFullScreenEnabled = value;
    screenModeChangeRequested = true;
}

// Closes the old window before opening the new one. Title and icon belong to a window, so a framed
// one is given the kept ones again.
void Emulator::rebuildWindow() {
    setdownWindow();
    setupWindow(emuFullScreenEnabled);
    if (!emuFullScreenEnabled) {
        setTitle(base::fromUtf8(applicationWindowTitle));
        if (applicationIcon) setIcon();
    }
    saveSettings();
}

// Waits for the rebuild, so the caller goes on with the new window in place. A failure is printed
// and not passed on.
void Emulator::switchScreenMode() {
    if (GLMaster::initialized) return switchGLScreenMode();
    try {
        platform::windowSystem().runOnWindowThreadAndWait([this] { rebuildWindow(); });
    } catch (const std::exception& e) {
        base::printTrace(e);
    }
}

// --- title, icon, cursors: kept here, applied on the window thread -------------------

// The kept title and icon are read by window rebuilds, so they are written on
// the window thread too.
void Emulator::setTitle(const std::u16string& title) {
    std::string text = base::toUtf8(title);
    // The text is captured by value because the caller's string may be gone when this runs. With
    // no window open it is only kept, and setupWindow() uses it for the next one.
    platform::windowSystem().runOnWindowThread([this, text] {
        applicationWindowTitle = text;
        applicationWindowTitleSet = true;
        if (platform::windowSystem().hasWindow()) platform::windowSystem().setTitle(text);
    });
}

void Emulator::setIcon(const std::shared_ptr<lcdui::Image>& image) {
    // The conversion is done on the calling thread; only the finished picture is handed to the
    // window thread.
    std::shared_ptr<platform::RasterImage> icon = ImageConverter::convertImage(image);
    platform::windowSystem().runOnWindowThread([this, icon] {
        applicationIcon = icon;
        setIcon();
    });
}

void Emulator::setIcon() {
    // The local pointer goes into the task and keeps the picture alive even if applicationIcon is
    // replaced before the task runs.
    std::shared_ptr<platform::RasterImage> icon = applicationIcon;
    if (!icon) return;
    platform::windowSystem().runOnWindowThread([icon] {
        if (platform::windowSystem().hasWindow()) platform::windowSystem().setIcon(*icon);
    });
}

void Emulator::showCursor(bool show) {
    platform::windowSystem().runOnWindowThread([this, show] {
        // Compared on the window thread, where cursorShown is also written, so quick successive
        // calls are judged in the order they were queued.
        if (show == cursorShown) return;
        cursorShown = show;
        std::shared_ptr<platform::Cursor> cursor =
            show ? (customizedCursor ? customizedCursor : defaultSystemCursor) : invisibleCursor;
        if (cursor) platform::windowSystem().setCursor(cursor);
    });
}

void Emulator::setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX, int32_t hotY) {
    std::shared_ptr<platform::RasterImage> picture = ImageConverter::convertImage(image);
    platform::windowSystem().runOnWindowThread([this, picture, hotX, hotY] {
        // Kept so that showCursor() and a rebuilt window pick it in place of the system cursor.
        customizedCursor = platform::windowSystem().createCursor(*picture, hotX, hotY);
        platform::windowSystem().setCursor(customizedCursor);
    });
}

}  // namespace host
