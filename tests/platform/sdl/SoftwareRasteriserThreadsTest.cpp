/*
 * Checks limitSoftwareRasteriserThreads through what it leaves in LP_NUM_THREADS. The environment
 * belongs to the whole process, so the fixture clears the variable before each case and restores
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl/SoftwareRasteriserThreads.h"

namespace {

// The variable as the test found it, put back after each case.
class SoftwareRasteriserThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string, since the pointer from getenv may not outlive the changes to the
        // environment that follow.
        if (const char* value = std::getenv("LP_NUM_THREADS")) m_before = value;
        ::unsetenv("LP_NUM_THREADS");
    }
    void TearDown() override {
        if (m_before) {
            ::setenv("LP_NUM_THREADS", m_before->c_str(), 1);
        } else {
            ::unsetenv("LP_NUM_THREADS");
        }
    }
    static std::optional<std::string> current() {
        // An unset variable becomes nullopt, which stays distinct from one set to an empty value.
        const char* value = std::getenv("LP_NUM_THREADS");
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

  private:
    std::optional<std::string> m_before;
};

TEST_F(SoftwareRasteriserThreads, FourWhereTheMachineHasMoreCoresAndTheDefaultOtherwise) {
    platform::limitSoftwareRasteriserThreads();
    if (std::thread::hardware_concurrency() > 4) {
        EXPECT_EQ(std::optional<std::string>("4"), current());
    } else {
        // Also reached when hardware_concurrency returns 0 because the core count is unknown.
        EXPECT_EQ(std::nullopt, current());
    }
}

TEST_F(SoftwareRasteriserThreads, AValueTheUserSetStays) {
    for (const char* value : {"1", "16", ""}) {
        ::setenv("LP_NUM_THREADS", value, 1);
        platform::limitSoftwareRasteriserThreads();
        EXPECT_EQ(std::optional<std::string>(value), current());
    }
}

}  // namespace
