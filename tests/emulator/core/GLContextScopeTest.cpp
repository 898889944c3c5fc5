#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "base/Errors.h"
#include "emulator/core/GLContextScope.h"
#include "platform/window/GLDisplay.h"
#include "tests/support/HangGuard.h"

namespace {

using core::GLContextScope;
using Release = GLContextScope::Release;

constexpr auto kGuard = testsupport::hangGuard(std::chrono::seconds(5));

// A display that counts bindings and, as EGL and GLX do, refuses to bind a
// context that is bound on another thread.
class BindingDisplay final : public platform::GLDisplay {
  public:
    void create(int32_t, int32_t) override {}
    void destroy() override {}
    bool isCreated() const override { return true; }
    void makeCurrent() override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_boundOn != std::thread::id() && m_boundOn != std::this_thread::get_id()) {
            ++m_refused;
            throw base::IllegalStateException("bound on another thread");
        }
        m_boundOn = std::this_thread::get_id();
        ++m_binds;
    }
    void releaseCurrent() override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_boundOn == std::this_thread::get_id()) m_boundOn = std::thread::id();
    }
    void swapBuffers() override {}
    void setFullScreen(bool) override {}
    bool isCloseRequested() const override { return false; }
    bool isVisible() const override { return true; }
    bool isActive() const override { return true; }
    bool isDirty() const override { return false; }

    int32_t binds() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_binds;
    }
    int32_t refused() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_refused;
    }
    bool boundHere() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_boundOn == std::this_thread::get_id();
    }

  private:
    mutable std::mutex m_lock;
    std::thread::id m_boundOn;
    int32_t m_binds = 0;
    int32_t m_refused = 0;
};

class GLContextScopeTest : public testing::Test {
  protected:
    void SetUp() override {
        owned = std::make_unique<BindingDisplay>();
        display = owned.get();
        platform::installGLDisplay(display);
        // A fresh generation: nothing kept from an earlier test counts.
        GLContextScope::nextGeneration();
    }
    void TearDown() override {
        GLContextScope::letGo();
        platform::installGLDisplay(nullptr);
        owned.reset();
    }
    std::unique_ptr<BindingDisplay> owned;
    BindingDisplay* display = nullptr;
};

TEST_F(GLContextScopeTest, FramesOnOneThreadBindOnceWhenKeptAndEachTimeOtherwise) {
    for (int i = 0; i < 10; ++i) GLContextScope frame(Release::KeepUntilNeeded);
    EXPECT_EQ(display->binds(), 1);
    EXPECT_TRUE(display->boundHere());
    GLContextScope::letGo();
    EXPECT_FALSE(display->boundHere());
    for (int i = 0; i < 10; ++i) GLContextScope call;
    EXPECT_EQ(display->binds(), 11);
    EXPECT_FALSE(display->boundHere());
}

// Another thread gets the context from a keeper that goes on drawing, from
// one that lets go while it waits elsewhere, and from one that ends.
TEST_F(GLContextScopeTest, AnotherThreadGetsItFromTheKeeper) {
    const auto other = [] {
        std::thread([] {
            try {
                GLContextScope scope;
            } catch (const base::IllegalStateException& e) {
                ADD_FAILURE() << "the other thread got no context: " << e.what();
            }
        }).join();
    };
    {
        std::atomic<int32_t> frames{0};
        std::atomic<bool> done{false};
        std::thread painter([&] {
            while (!done) {
                GLContextScope frame(Release::KeepUntilNeeded);
                ++frames;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a frame's pace
            }
            GLContextScope::letGo();
        });
        // After its first frame the painter keeps the context between frames.
        EXPECT_TRUE(testsupport::waitUntil([&] { return frames > 0; }));
        other();
        const int32_t framesBefore = frames;
        EXPECT_TRUE(testsupport::waitUntil([&] { return frames > framesBefore; }));
        done = true;
        painter.join();
        // Bound once by the painter, once by the other thread and once more
        // by the painter when it took it back.
        EXPECT_EQ(display->binds(), 3);
    }
    {
        std::promise<void> kept, asking, taken;
        std::thread parked([&] {
            { GLContextScope frame(Release::KeepUntilNeeded); }
            kept.set_value();
            // Someone wants the context: let go, then wait for them, as a
            // painter that parks does.
            EXPECT_EQ(asking.get_future().wait_for(kGuard), std::future_status::ready);
            GLContextScope::letGo();
            EXPECT_EQ(taken.get_future().wait_for(kGuard), std::future_status::ready);
        });
        EXPECT_EQ(kept.get_future().wait_for(kGuard), std::future_status::ready);
        asking.set_value();
        other();
        taken.set_value();
        parked.join();
    }
    std::thread([] { GLContextScope frame(Release::KeepUntilNeeded); }).join();
    other();
    EXPECT_EQ(display->refused(), 0);
}

}  // namespace
