#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "base/Errors.h"
#include "base/ThreadEntry.h"
#include "base/ThreadToken.h"

namespace {

// Whatever the body ends with, the thread finishes normally (no
// std::terminate), the rest of the body does not run, and the failure, if
// any, is printed as the thread's last line.
TEST(ThreadEntry, EveryEndOfABodyFinishesTheThread) {
    struct Case {
        const char* what;
        void (*end)();
        const char* printed;
    };
    const Case cases[] = {
        {"returns", [] {}, ""},
        {"asked to end", [] { throw base::ThreadExit(); }, ""},
        {"our failure", [] { throw base::IllegalStateException("lost"); },
         "IllegalStateException: lost\n"},
        {"a library failure", [] { throw std::out_of_range("index"); },
         "RuntimeException: index\n"},
        {"something else", [] { throw 42; }, "unknown failure\n"},
    };
    for (const Case& c : cases) {
        std::atomic<bool> reachedEnd{false};
        std::shared_ptr<base::ThreadToken> token;
        testing::internal::CaptureStderr();
        std::thread thread = base::ThreadEntry::start("ending", [&] {
            token = base::ThreadToken::current();
            c.end();
            reachedEnd = true;
        });
        thread.join();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.what;
        EXPECT_EQ(reachedEnd, std::string(c.what) == "returns") << c.what;
        ASSERT_TRUE(token) << c.what;
        EXPECT_FALSE(token->isAlive()) << c.what;
    }
}

}  // namespace
