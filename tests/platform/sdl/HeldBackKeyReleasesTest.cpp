// Releases made up for keys held while their window went away: forgotten when
// the key shows up again, due once the grace time has passed without it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/HeldBackKeyReleases.h"

namespace {

using platform::HeldBackKeyReleases;

constexpr int64_t GRACE = 1000;
constexpr int32_t F11_SCANCODE = 68, F11 = 122, A_SCANCODE = 4, A = 65;

TEST(HeldBackKeyReleases, KeyStillDownAfterTheRebuildLosesItsMadeUpRelease) {
    HeldBackKeyReleases releases(GRACE);
    releases.holdBack(F11_SCANCODE, F11, 100);
    releases.keySeen(F11_SCANCODE);  // its auto-repeat over the new window
    EXPECT_TRUE(releases.takeDue(100 + 5 * GRACE).empty());
    EXPECT_TRUE(releases.empty());
}

TEST(HeldBackKeyReleases, KeyLetGoDuringTheRebuildIsReleasedOnceAfterTheGrace) {
    HeldBackKeyReleases releases(GRACE);
    releases.holdBack(F11_SCANCODE, F11, 100);
    EXPECT_TRUE(releases.takeDue(100 + GRACE - 1).empty());
    EXPECT_EQ(releases.takeDue(100 + GRACE), std::vector<int32_t>{F11});
    EXPECT_TRUE(releases.takeDue(100 + 2 * GRACE).empty());
}

TEST(HeldBackKeyReleases, EachKeyHasItsOwnFate) {
    HeldBackKeyReleases releases(GRACE);
    releases.holdBack(F11_SCANCODE, F11, 100);
    releases.holdBack(A_SCANCODE, A, 300);
    releases.keySeen(F11_SCANCODE);
    EXPECT_TRUE(releases.takeDue(1200).empty());
    EXPECT_EQ(releases.takeDue(1300), std::vector<int32_t>{A});
}

TEST(HeldBackKeyReleases, ASecondRebuildDoesNotExtendTheGrace) {
    HeldBackKeyReleases releases(GRACE);
    releases.holdBack(F11_SCANCODE, F11, 100);
    releases.holdBack(F11_SCANCODE, F11, 900);
    EXPECT_EQ(releases.takeDue(1100), std::vector<int32_t>{F11});
}

}  // namespace
