#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <future>
#include <optional>

#include "base/Clock.h"
#include "base/Errors.h"
#include "platform/sdl/SdlKeyCodes.h"

namespace platform {
namespace {

class SdlCursor final : public Cursor {
  public:
    // SDL's own cursor, which SDL frees itself.
    explicit SdlCursor(SDL_Cursor* system) : m_cursor(system) {}
    explicit SdlCursor(SdlCursorHandle made) : m_cursor(made.get()), m_made(std::move(made)) {}
    SDL_Cursor* get() const { return m_cursor; }

  private:
    SDL_Cursor* m_cursor;
    SdlCursorHandle m_made;
};

// A surface over the picture's own pixels (valid while the picture lives).
SdlSurfaceHandle wrap(const RasterImage& picture) {
    return SdlSurfaceHandle(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture.pixels()), picture.width(), picture.height(), 32,
        picture.width() * 4, SDL_PIXELFORMAT_ARGB8888));
}

DisplayMode toMode(const SDL_DisplayMode& m) {
    return {m.w, m.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(m.format) * 8), m.refresh_rate};
}

WindowEvent::Type buttonType(bool down) {
    return down ? WindowEvent::Type::MousePressed : WindowEvent::Type::MouseReleased;
}

}  // namespace

SdlWindowSystem::SdlWindowSystem() {
    m_tasks.bindToCurrentThread();
    // A full-screen window stays when focus moves elsewhere, and the signal
    // handlers stay the process's own.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw base::IllegalStateException(std::string("no display: ") + SDL_GetError());
    }
    // Without a display that answers, SDL falls back to a driver that shows
    // nothing; a game nobody can see would run until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw base::IllegalStateException(
            "no display: DISPLAY is not set or its server does not answer "
            "(ZAVROSK_HEADLESS=1 runs without one)");
    }
    m_wakeEvent = SDL_RegisterEvents(1);
    SDL_SetEventFilter(&SdlWindowSystem::filterEvent, this);
    SDL_StopTextInput();
}

SdlWindowSystem::~SdlWindowSystem() {
    m_tasks.shutdown();
    closeWindow();
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- the window thread -----------------------------------------------------------

bool SdlWindowSystem::isWindowThread() const {
    return m_tasks.isWindowThread();
}

void SdlWindowSystem::wake() {
    // SDL holds its event-filter lock, which pushing an event takes too, while
    // the filter presents; the event presented for is on its way to the queue,
    // so the window thread looks at its tasks and repaints right after anyway.
    if (m_presentingInFilter) return;
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

void SdlWindowSystem::runOnWindowThread(std::function<void()> task) {
    m_tasks.post(std::move(task));
}

void SdlWindowSystem::runOnWindowThreadAndWait(const std::function<void()>& task) {
    m_tasks.runAndWait(task);
}

void SdlWindowSystem::requestRepaint() {
    m_repaintRequested = true;
    if (!isWindowThread()) wake();
}

void SdlWindowSystem::run(WindowListener& listener) {
    m_tasks.bindToCurrentThread();
    m_listener = &listener;
    auto waitEvent = [this](SDL_Event& event, int timeoutMs) {
        m_pumping = true;
        const bool got = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) != 0
                                       : SDL_PollEvent(&event) != 0;
        m_pumping = false;
        return got;
    };
    for (;;) {
        SDL_Event event;
        if (waitEvent(event, 50)) {
            do {
                dispatch(event, listener);
            } while (waitEvent(event, 0));
        }
        m_tasks.runAll();
        releaseKeysLetGo(listener);
        if (m_repaintRequested.exchange(false)) listener.onRepaint();
    }
}

void SdlWindowSystem::presentIfRequested() {
    // Not inside a present: SDL may send window events while it presents.
    // The first frame waits for the loop, after the window's first events:
    // the focus the window gets on appearing reaches the host at once, not
    // after a first present long enough for the application to start first.
    if (m_presenting || !m_listener || !m_presentedOnce) return;
    if (!m_repaintRequested.exchange(false)) return;
    m_presenting = true;
    m_presentingInFilter = true;
    m_listener->onRepaint();
    m_presentingInFilter = false;
    m_presenting = false;
}

int SdlWindowSystem::filterEvent(void* self, SDL_Event* event) {
    auto* system = static_cast<SdlWindowSystem*>(self);
    // SDL reworks a full-screen window on every map, unmap and focus change,
    // waiting on the display each time while it drains the queue; a storm of
    // them would hold a pending frame, and the game thread with it, until the
    // last one. The window events it sends on the way are our chance to
    // present in between.
    if (event->type == SDL_WINDOWEVENT && system->isWindowThread() && system->m_pumping) {
        system->presentIfRequested();
    }
    // Destroying the focused window (ours, or the one an OpenGL renderer
    // remakes) makes SDL release every key it holds. Windows are destroyed
    // on the window thread, which is where SDL sends these.
    if (event->type != SDL_KEYUP || !system->m_rebuildingWindow) return 1;
    system->m_heldBackReleases.holdBack(event->key.keysym.scancode,
                                        SdlKeyCodes::toWindowKey(event->key.keysym.sym),
                                        static_cast<int64_t>(SDL_GetTicks64()));
    return 0;
}

void SdlWindowSystem::releaseKeysLetGo(WindowListener& listener) {
    if (m_heldBackReleases.empty()) return;
    for (int32_t key : m_heldBackReleases.takeDue(static_cast<int64_t>(SDL_GetTicks64()))) {
        WindowEvent released{WindowEvent::Type::KeyReleased};
        released.keyCode = key;
        listener.onWindowEvent(released);
    }
}

void SdlWindowSystem::closeAndExit(WindowListener& listener) {
    // The listener may block (the application waiting for its own threads);
    // the host thread then ends the process on its own. The window goes
    // first, so a close never leaves it on the screen meanwhile.
    if (m_window) SDL_HideWindow(m_window.get());
    if (!m_closing.exchange(true)) {
        WindowEvent closing{WindowEvent::Type::Closing};
        listener.onWindowEvent(closing);
    }
    restoreDisplayMode();
    base::exitProcess(0);
}

void SdlWindowSystem::dispatch(const SDL_Event& event, WindowListener& listener) {
    using Type = WindowEvent::Type;
    WindowEvent out{Type::Closing};
    switch (event.type) {
        case SDL_QUIT:
            closeAndExit(listener);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            m_heldBackReleases.keySeen(event.key.keysym.scancode);
            out.type = event.type == SDL_KEYDOWN ? Type::KeyPressed : Type::KeyReleased;
            // Keys without a code of their own still reach the listener (as
            // 0), since any release ends the held state of the last key.
            out.keyCode = SdlKeyCodes::toWindowKey(event.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button < 1 || event.button.button > 3) return;
            out.type = buttonType(event.type == SDL_MOUSEBUTTONDOWN);
            out.x = event.button.x;
            out.y = event.button.y;
            out.button = event.button.button;
            break;
        case SDL_MOUSEMOTION: {
            // A window mapped, raised or rebuilt under a pointer that stays
            // put reports a motion as well; only a pointer that moved on the
            // screen is one, or the menus' hover would follow the window.
            int windowX = 0, windowY = 0;
            if (SDL_Window* w = SDL_GetWindowFromID(event.motion.windowID))
                SDL_GetWindowPosition(w, &windowX, &windowY);
            const std::pair<int, int> onScreen{windowX + event.motion.x, windowY + event.motion.y};
            if (m_pointerOnScreen == onScreen) return;
            m_pointerOnScreen = onScreen;
            out.type = event.motion.state ? Type::MouseDragged : Type::MouseMoved;
            out.x = event.motion.x;
            out.y = event.motion.y;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.y == 0) return;
            int32_t rotation =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
            out.type = Type::MouseWheel;
            out.wheelRotation = rotation;
            SDL_GetMouseState(&out.x, &out.y);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeAndExit(listener);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.type = Type::FocusGained;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.type = Type::FocusLost;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.type = Type::Iconified;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    out.type = Type::Deiconified;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The window's content is ours to redraw: present when a frame is pending.
                    m_repaintRequested = true;
                    m_exposed = true;
                    return;
                default:
                    return;
            }
            break;
        default:
            return;
    }
    listener.onWindowEvent(out);
}

// --- the window ----------------------------------------------------------------------

void SdlWindowSystem::openWindow(const WindowSpec& spec) {
    closeWindow();
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (spec.fullScreen) flags |= SDL_WINDOW_BORDERLESS;
    if (spec.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (m_openGL) flags |= SDL_WINDOW_OPENGL;
    if (!spec.fullScreen) {
        m_window.reset(SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, std::max(1, spec.clientWidth),
                                        std::max(1, spec.clientHeight), flags));
        if (!m_window) throw base::IllegalStateException(std::string("window: ") + SDL_GetError());
    } else {
        openFullScreen(spec, flags);
    }
    if (m_openGL) {
        // The OpenGL display draws and presents this window itself.
        if (spec.fullScreen) SDL_ShowWindow(m_window.get());
        return;
    }
    // The accelerated renderer where the machine has one; software otherwise.
    // An OpenGL renderer remakes the window it is given, which is one more
    // reason to show the window only once the renderer is there.
    m_rebuildingWindow = true;
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!m_renderer) {
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    m_rebuildingWindow = false;
    if (!m_renderer) {
        const std::string reason = SDL_GetError();
        closeWindow();
        throw base::IllegalStateException("renderer: " + reason);
    }
    SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
    // A framed window is shown once the host has placed it.
    if (spec.fullScreen) SDL_ShowWindow(m_window.get());
}

void SdlWindowSystem::openFullScreen(const WindowSpec& spec, uint32_t flags) {
    // The display's mode of the table, when the host found one.
    std::optional<SDL_DisplayMode> mode;
    if (spec.displayMode) {
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count && !mode; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
            DisplayMode d = toMode(m);
            if (d.width == spec.displayMode->width && d.height == spec.displayMode->height &&
                d.bitDepth == spec.displayMode->bitDepth) {
                mode = m;
            }
        }
    }
    const DisplayMode desktop = currentDisplayMode();
    if (mode) {
        m_window.reset(SDL_CreateWindow(spec.title.c_str(), 0, 0, mode->w, mode->h, flags));
        if (m_window && (SDL_SetWindowDisplayMode(m_window.get(), &*mode) != 0 ||
                         SDL_SetWindowFullscreen(m_window.get(), SDL_WINDOW_FULLSCREEN) != 0)) {
            m_window.reset();
        }
        m_modeSwitched = m_window && (desktop.width != mode->w || desktop.height != mode->h);
    }
    if (!m_window) {
        // The current mode stays; the window covers the screen, the canvas in
        // its top-left corner. The size is given as well as the flag, for
        // displays without a window manager to apply the flag.
        m_window.reset(SDL_CreateWindow(spec.title.c_str(), 0, 0, std::max(1, desktop.width),
                                        std::max(1, desktop.height),
                                        flags | SDL_WINDOW_FULLSCREEN_DESKTOP));
    }
    if (!m_window) throw base::IllegalStateException(std::string("window: ") + SDL_GetError());
}

void SdlWindowSystem::closeWindow() {
    m_texture.reset();
    m_renderer.reset();
    // Destroying a full-screen window gives the display its desktop mode back.
    m_rebuildingWindow = true;
    m_window.reset();
    m_rebuildingWindow = false;
    m_textureWidth = m_textureHeight = 0;
    m_modeSwitched = false;
}

bool SdlWindowSystem::hasWindow() const {
    return m_window != nullptr;
}

void SdlWindowSystem::setTitle(const std::string& title) {
    if (m_window) SDL_SetWindowTitle(m_window.get(), title.c_str());
}

void SdlWindowSystem::setAlwaysOnTop(bool onTop) {
    if (m_window) SDL_SetWindowAlwaysOnTop(m_window.get(), onTop ? SDL_TRUE : SDL_FALSE);
}

void SdlWindowSystem::showMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                             m_window.get());
}

void SdlWindowSystem::setIcon(const RasterImage& icon) {
    if (!m_window) return;
    SdlSurfaceHandle surface = wrap(icon);
    if (surface) SDL_SetWindowIcon(m_window.get(), surface.get());
}

void SdlWindowSystem::setClientBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!m_window) return;
    SDL_SetWindowSize(m_window.get(), width, height);
    SDL_SetWindowPosition(m_window.get(), x, y);
}

void SdlWindowSystem::setVisible(bool visible) {
    if (!m_window) return;
    if (visible) {
        SDL_ShowWindow(m_window.get());
        SDL_RaiseWindow(m_window.get());
    } else {
        SDL_HideWindow(m_window.get());
    }
}

DisplayMode SdlWindowSystem::currentDisplayMode() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return toMode(mode);
}

std::vector<DisplayMode> SdlWindowSystem::displayModes() const {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(toMode(mode));
    }
    return modes;
}

void SdlWindowSystem::leaveFullScreen() {
    if (m_window) SDL_SetWindowFullscreen(m_window.get(), 0);
    m_modeSwitched = false;
}

void SdlWindowSystem::restoreDisplayMode() {
    if (!m_modeSwitched) return;
    if (isWindowThread()) {
        leaveFullScreen();
        return;
    }
    // The window thread may be stuck in the application's closing handler;
    // after a short wait the mode is put back from here.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    runOnWindowThread([this, done] {
        leaveFullScreen();
        done->set_value();
    });
    if (finished.wait_for(std::chrono::milliseconds(300)) != std::future_status::ready) {
        leaveFullScreen();
    }
}

std::shared_ptr<Cursor> SdlWindowSystem::defaultCursor() {
    return std::make_shared<SdlCursor>(SDL_GetDefaultCursor());
}

std::shared_ptr<Cursor> SdlWindowSystem::createCursor(const RasterImage& picture, int32_t hotX,
                                                      int32_t hotY) {
    SdlSurfaceHandle surface = wrap(picture);
    if (!surface) return defaultCursor();
    SdlCursorHandle cursor(SDL_CreateColorCursor(surface.get(), hotX, hotY));
    if (!cursor) return defaultCursor();
    return std::make_shared<SdlCursor>(std::move(cursor));
}

void SdlWindowSystem::setCursor(const std::shared_ptr<Cursor>& cursor) {
    auto* sdl = dynamic_cast<SdlCursor*>(cursor.get());
    if (sdl && sdl->get()) SDL_SetCursor(sdl->get());
}

SDL_Window* SdlWindowSystem::useOpenGL(int32_t width, int32_t height) {
    // Centred, as the framed window is, at the surface's own size.
    const int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    std::string title;
    bool shown = true;
    if (m_window) {
        title = SDL_GetWindowTitle(m_window.get());
        shown = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_SHOWN) != 0;
    }
    closeWindow();
    m_openGL = true;
    m_window.reset(SDL_CreateWindow(title.c_str(), x, y, std::max(1, width), std::max(1, height),
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!m_window) {
        m_openGL = false;
        throw base::IllegalStateException(std::string("OpenGL window: ") + SDL_GetError());
    }
    if (shown) SDL_ShowWindow(m_window.get());
    return m_window.get();
}

void SdlWindowSystem::present(const RasterImage& frame, int32_t scaleX, int32_t scaleY) {
    if (!m_renderer) return;
    m_presentedOnce = true;
    if (!m_texture || m_textureWidth != frame.width() || m_textureHeight != frame.height()) {
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                          frame.height()));
        if (!m_texture) return;
        // The canvas is opaque; its alpha must not blend with the window. Zooms
        // are whole numbers: every pixel becomes a block, never a blend.
        SDL_SetTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
        m_textureWidth = frame.width();
        m_textureHeight = frame.height();
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture.get(), nullptr, &pixels, &pitch) != 0) return;
    const size_t rowBytes = static_cast<size_t>(frame.width()) * 4;
    for (int32_t y = 0; y < frame.height(); ++y) {
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, frame.row(y),
                    rowBytes);
    }
    SDL_UnlockTexture(m_texture.get());
    SDL_Rect target{0, 0, frame.width() * scaleX, frame.height() * scaleY};
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &outputWidth, &outputHeight);
    if (outputWidth > target.w || outputHeight > target.h) SDL_RenderClear(m_renderer.get());
    SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, &target);
    SDL_RenderPresent(m_renderer.get());
}

}  // namespace platform
