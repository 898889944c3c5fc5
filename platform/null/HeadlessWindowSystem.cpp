#include "platform/null/HeadlessWindowSystem.h"

#include <exception>

namespace platform {

void HeadlessWindowSystem::run(WindowListener& listener) {
    std::unique_lock<std::mutex> guard(m_lock);
    m_windowThread = std::this_thread::get_id();
    while (!m_stopped) {
        m_wake.wait(guard, [&] { return m_stopped || m_repaintRequested || !m_queue.empty(); });
        // A repaint asked for by one task is answered before the next task,
        // so a test's barrier task sees the frame presented.
        for (;;) {
            if (m_repaintRequested) {
                m_repaintRequested = false;
                guard.unlock();
                listener.onRepaint();
                guard.lock();
                continue;
            }
            if (m_queue.empty()) break;
            auto item = std::move(m_queue.front());
            m_queue.pop_front();
            guard.unlock();
            item(listener);
            guard.lock();
        }
    }
    m_windowThread = std::thread::id();
}

void HeadlessWindowSystem::runOnWindowThreadAndWait(const std::function<void()>& task) {
    if (isWindowThread()) {
        task();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back([&](WindowListener&) {
            try {
                task();
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> g(doneLock);
            done = true;
            doneSignal.notify_all();
        });
    }
    m_wake.notify_all();
    std::unique_lock<std::mutex> wait(doneLock);
    doneSignal.wait(wait, [&] { return done; });
    if (failure) std::rethrow_exception(failure);
}

void HeadlessWindowSystem::requestRepaint() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_repaintRequested = true;
    }
    m_wake.notify_all();
}

bool HeadlessWindowSystem::isWindowThread() const {
    return std::this_thread::get_id() == m_windowThread;
}

void HeadlessWindowSystem::openWindow(const WindowSpec& spec) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_spec = spec;
    m_hasWindow = true;
    m_visible = spec.fullScreen;
    m_bounds = {0, 0, spec.clientWidth, spec.clientHeight};
}

void HeadlessWindowSystem::closeWindow() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_hasWindow = false;
    m_visible = false;
}

bool HeadlessWindowSystem::hasWindow() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_hasWindow;
}

void HeadlessWindowSystem::setTitle(const std::string& title) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_spec.title = title;
}

void HeadlessWindowSystem::setAlwaysOnTop(bool onTop) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_spec.alwaysOnTop = onTop;
}

void HeadlessWindowSystem::showMessage(const std::string& title, const std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.emplace_back(title, text);
}

std::vector<std::pair<std::string, std::string>> HeadlessWindowSystem::messages() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messages;
}

void HeadlessWindowSystem::present(const RasterImage& frame, int32_t scaleX, int32_t scaleY) {
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_presentedCount;
    if (!m_keepFrames) return;
    RasterImage shown(frame.width() * scaleX, frame.height() * scaleY);
    for (int32_t y = 0; y < shown.height(); ++y) {
        const uint32_t* src = frame.row(y / scaleY);
        uint32_t* dst = shown.row(y);
        for (int32_t x = 0; x < shown.width(); ++x) dst[x] = src[x / scaleX];
    }
    m_frames.push_back({std::move(shown), scaleX, scaleY});
}

void HeadlessWindowSystem::runOnWindowThread(std::function<void()> task) {
    if (isWindowThread()) {
        task();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back([task = std::move(task)](WindowListener&) { task(); });
    }
    m_wake.notify_all();
}

void HeadlessWindowSystem::setIcon(const RasterImage& icon) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_icon = icon;
}

void HeadlessWindowSystem::setClientBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bounds = {x, y, width, height};
}

void HeadlessWindowSystem::setVisible(bool visible) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_visible = visible;
}

DisplayMode HeadlessWindowSystem::currentDisplayMode() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_display;
}

std::vector<DisplayMode> HeadlessWindowSystem::displayModes() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_modes;
}

void HeadlessWindowSystem::restoreDisplayMode() {}

std::shared_ptr<Cursor> HeadlessWindowSystem::defaultCursor() {
    m_defaultCursor->isDefault = true;
    return m_defaultCursor;
}

std::shared_ptr<Cursor> HeadlessWindowSystem::createCursor(const RasterImage& picture,
                                                           int32_t hotX, int32_t hotY) {
    auto cursor = std::make_shared<HeadlessCursor>();
    cursor->width = picture.width();
    cursor->height = picture.height();
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    for (int32_t i = 0; i < picture.width() * picture.height(); ++i) {
        if (picture.pixels()[i] >> 24) cursor->transparent = false;
    }
    return cursor;
}

void HeadlessWindowSystem::setCursor(const std::shared_ptr<Cursor>& cursor) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_cursor = std::dynamic_pointer_cast<HeadlessCursor>(cursor);
}

HeadlessWindowSystem::Bounds HeadlessWindowSystem::clientBounds() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bounds;
}

bool HeadlessWindowSystem::isVisible() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_visible;
}

std::shared_ptr<HeadlessWindowSystem::HeadlessCursor> HeadlessWindowSystem::currentCursor() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursor;
}

std::optional<RasterImage> HeadlessWindowSystem::icon() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_icon;
}

void HeadlessWindowSystem::setDisplay(const DisplayMode& current, std::vector<DisplayMode> modes) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_display = current;
    m_modes = std::move(modes);
}

void HeadlessWindowSystem::postEvent(const WindowEvent& event) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back([event](WindowListener& listener) { listener.onWindowEvent(event); });
    }
    m_wake.notify_all();
}

void HeadlessWindowSystem::stop() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopped = true;
    }
    m_wake.notify_all();
}

WindowSpec HeadlessWindowSystem::windowSpec() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_spec;
}

size_t HeadlessWindowSystem::presentedCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_presentedCount;
}

std::vector<HeadlessWindowSystem::PresentedFrame> HeadlessWindowSystem::presentedFrames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

void HeadlessWindowSystem::setKeepFrames(bool keep) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_keepFrames = keep;
}

}  // namespace platform
