#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <utility>

#include "platform/sdl/HeldBackKeyReleases.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTaskQueue.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

// The window system on SDL2. The thread that constructs it is the window
// thread: start-up builds the window there before run() turns it into the
// event pump. Frames go through a streaming texture scaled with
// nearest-neighbour sampling, on the accelerated renderer where there is one.
class SdlWindowSystem final : public WindowSystem {
  public:
    // Raises IllegalStateException when SDL's video cannot start or finds no
    // display to show windows on (only a driver that draws nowhere).
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    void run(WindowListener& listener) override;
    void runOnWindowThreadAndWait(const std::function<void()>& task) override;
    void runOnWindowThread(std::function<void()> task) override;
    void requestRepaint() override;
    bool isWindowThread() const override;

    void openWindow(const WindowSpec& spec) override;
    void closeWindow() override;
    bool hasWindow() const override;
    void setTitle(const std::string& title) override;
    void setAlwaysOnTop(bool onTop) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void setIcon(const RasterImage& icon) override;
    void setClientBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setVisible(bool visible) override;
    DisplayMode currentDisplayMode() const override;
    std::vector<DisplayMode> displayModes() const override;
    void restoreDisplayMode() override;

    std::shared_ptr<Cursor> defaultCursor() override;
    std::shared_ptr<Cursor> createCursor(const RasterImage& picture, int32_t hotX,
                                         int32_t hotY) override;
    void setCursor(const std::shared_ptr<Cursor>& cursor) override;

    void present(const RasterImage& frame, int32_t scaleX, int32_t scaleY) override;

    // --- the OpenGL path (SdlGLDisplay) ---
    // On the window thread: remakes the window as an OpenGL window with a
    // client area of the given size, in place of the accelerated renderer;
    // later windows are OpenGL windows too and present() leaves them alone.
    SDL_Window* useOpenGL(int32_t width, int32_t height);
    // The current OpenGL window, or none.
    SDL_Window* glWindow() const { return m_openGL ? m_window.get() : nullptr; }
    bool closeRequested() const { return m_closing; }
    // Whether the window was exposed since the last call, which clears it.
    bool takeExposed() { return m_exposed.exchange(false); }

  private:
    void wake();
    static int filterEvent(void* self, SDL_Event* event);
    void releaseKeysLetGo(WindowListener& listener);
    // From the event filter on the window thread, while run() waits in SDL:
    // presents when a repaint is pending.
    void presentIfRequested();
    void dispatch(const SDL_Event& event, WindowListener& listener);
    [[noreturn]] void closeAndExit(WindowListener& listener);
    void leaveFullScreen();
    void openFullScreen(const WindowSpec& spec, uint32_t flags);

    uint32_t m_wakeEvent = 0;
    WindowTaskQueue m_tasks{[this] { wake(); }};
    std::atomic<bool> m_repaintRequested{false};
    std::atomic<bool> m_closing{false};
    // Window thread only: the listener run() serves, whether SDL is pumping
    // events for run() at this moment, and whether a present is under way.
    WindowListener* m_listener = nullptr;
    bool m_pumping = false;
    bool m_presenting = false;
    // Set while the event filter presents; any thread reads it.
    std::atomic<bool> m_presentingInFilter{false};
    // Window thread only: whether a frame has been presented yet.
    bool m_presentedOnce = false;
    // Set while a window is destroyed or remade, when SDL releases the held keys.
    std::atomic<bool> m_rebuildingWindow{false};
    // Longer than the usual auto-repeat delays (0.25-1 s), so a held key shows
    // itself again before its made-up release is taken for real.
    HeldBackKeyReleases m_heldBackReleases{1200};

    // In this order, so the texture goes before its renderer and the renderer
    // before its window.
    SdlWindowHandle m_window;
    SdlRendererHandle m_renderer;
    SdlTextureHandle m_texture;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    // Set while a full-screen window has switched the display's mode.
    std::atomic<bool> m_modeSwitched{false};
    std::atomic<bool> m_openGL{false};
    std::atomic<bool> m_exposed{false};
    // Where the last pointer motion put the pointer on the screen (window
    // thread only).
    std::optional<std::pair<int, int>> m_pointerOnScreen;
};

}  // namespace platform
