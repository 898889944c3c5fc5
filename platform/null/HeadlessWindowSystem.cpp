/*
 * Runs a window thread without a screen: run() sleeps on m_wake until a repaint, a queued task or
 * a stop arrives, and calls the listener or the task on its own thread. Window calls just store
 * state under m_lock, and the query methods return copies of it. Scripted events travel as tasks
 * in the same queue, so they keep their order among the other tasks.
 */
#include "platform/null/HeadlessWindowSystem.h"

namespace platform {

void HeadlessWindowSystem::wake() {
    // Taking the lock orders the wake after a waiter's check of the queue.
    { std::lock_guard<std::mutex> guard(m_lock); }
    m_wake.notify_all();
}

void HeadlessWindowSystem::run(WindowListener& listener) {
    m_listener = &listener;
    m_tasks.bindToCurrentThread();
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_stopped) {
        // The condition covers work that came in before the wait began, so the loop does not sleep
        // on it.
        m_wake.wait(guard, [&] { return m_stopped || m_repaintRequested || !m_tasks.empty(); });
        // A repaint asked for by one task is answered before the next task,
        // so a test's barrier task sees the frame presented.
        for (;;) {
            if (m_repaintRequested) {
                // Cleared before the call, so a request made during onRepaint causes another
                // round. Several requests made before this point are answered by one repaint.
                m_repaintRequested = false;
                // The lock is released around the listener and the tasks because they may call
                // methods here that take it, and std::mutex cannot be locked twice by one thread.
                guard.unlock();
                listener.onRepaint();
                guard.lock();
                continue;
            }
            guard.unlock();
            const bool ran = m_tasks.runOne();
            guard.lock();
            // Leaves once the queue is empty. The stop flag is looked at after that, so tasks
            // already queued when stop() is called still run.
            if (!ran) break;
        }
    }
    guard.unlock();
    // Whoever still waits for the window thread is let go.
    m_tasks.shutdown();
    m_tasks.unbind();
    m_listener = nullptr;
}

void HeadlessWindowSystem::runOnWindowThreadAndWait(const std::function<void()>& task) {
    m_tasks.runAndWait(task);
}

void HeadlessWindowSystem::requestRepaint() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_repaintRequested = true;
    }
    m_wake.notify_all();
}

bool HeadlessWindowSystem::isWindowThread() const {
    return m_tasks.isWindowThread();
}

void HeadlessWindowSystem::openWindow(const WindowSpec& spec) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_spec = spec;
    m_hasWindow = true;
    // A full-screen window is visible from the start; another stays hidden until setVisible.
    m_visible = spec.fullScreen;
    m_bounds = {0, 0, spec.clientWidth, spec.clientHeight};
}

void HeadlessWindowSystem::closeWindow() {
    std::lock_guard<std::mutex> guard(m_lock);
    // The spec and bounds are kept, so they can still be queried after closing.
    m_hasWindow = false;
    m_visible = false;
}

bool HeadlessWindowSystem::hasWindow() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_hasWindow;
}

void HeadlessWindowSystem::setTitle(const std::string& title) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Changes the stored spec, so windowSpec() shows the current title and not the one the window
    // was opened with.
    m_spec.title = title;
}

void HeadlessWindowSystem::setAlwaysOnTop(bool onTop) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_spec.alwaysOnTop = onTop;
}

void HeadlessWindowSystem::showMessage(const std::string& title, const std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns at once instead of waiting for an answer; the text is kept for messages().
    m_messages.emplace_back(title, text);
}

std::vector<std::pair<std::string, std::string>> HeadlessWindowSystem::messages() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messages;
}

void HeadlessWindowSystem::present(const RasterImage& frame, int32_t scaleX, int32_t scaleY) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Counted even when the picture is not kept.
    ++m_presentedCount;
    if (!m_keepFrames) return;
    RasterImage shown(frame.width() * scaleX, frame.height() * scaleY);
    for (int32_t y = 0; y < shown.height(); ++y) {
        // Each source pixel becomes a block of scaleX by scaleY: at scale 2, columns 4 and 5 both
        // come from source column 2.
        const uint32_t* src = frame.row(y / scaleY);
        uint32_t* dst = shown.row(y);
        for (int32_t x = 0; x < shown.width(); ++x) dst[x] = src[x / scaleX];
    }
    m_frames.push_back({std::move(shown), scaleX, scaleY});
}

void HeadlessWindowSystem::runOnWindowThread(std::function<void()> task) {
    m_tasks.post(std::move(task));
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

// Nothing to undo, as no window call here switches the display mode; m_display changes through
// setDisplay alone.
void HeadlessWindowSystem::restoreDisplayMode() {}

std::shared_ptr<Cursor> HeadlessWindowSystem::defaultCursor() {
    // The same object is returned on every call, so callers can compare pointers.
    m_defaultCursor->isDefault = true;
    return m_defaultCursor;
}

std::shared_ptr<Cursor> HeadlessWindowSystem::createCursor(const RasterImage& picture, int32_t hotX,
                                                           int32_t hotY) {
    auto cursor = std::make_shared<HeadlessCursor>();
    cursor->width = picture.width();
    cursor->height = picture.height();
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    for (int32_t i = 0; i < picture.width() * picture.height(); ++i) {
        // The top byte is alpha. One pixel with a nonzero alpha, even 0x01000000, makes the cursor
        // count as visible.
        if (picture.pixels()[i] >> 24) cursor->transparent = false;
    }
    return cursor;
}

void HeadlessWindowSystem::setCursor(const std::shared_ptr<Cursor>& cursor) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Null, or a cursor of another type, is stored as null.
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
    // The pointer is shared, not a copy of the cursor.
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
    // Events wait in the task queue, in order with the tasks; the listener is
    // known once run() has started, which is also when the queue is drained.
    m_tasks.post([this, event] {
        // The listener is looked up when the task runs, not when it is posted, so an event may be
        // queued before run() starts. The event is captured by value and outlives the caller's.
        if (WindowListener* listener = m_listener.load()) listener->onWindowEvent(event);
    });
}

void HeadlessWindowSystem::stop() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Nothing sets this back, so a later run() would skip its loop and go straight to shutting
        // down the queue.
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
    // Copies every kept picture while holding the lock, which holds up present() meanwhile.
    return m_frames;
}

void HeadlessWindowSystem::setKeepFrames(bool keep) {
    std::lock_guard<std::mutex> guard(m_lock);
    // True stores a scaled copy of each later frame, false just counts them. Frames already kept
    // remain.
    m_keepFrames = keep;
}

}  // namespace platform
