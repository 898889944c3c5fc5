/*
 * Feeds the snapshot timer hand-picked amounts of time and checks state and time after each step.
 * A live photo runs through still, flash, loading and showing; a replay begins and ends at the
 * flash. step returns true once the photo is over.
 */
#include <gtest/gtest.h>

#include "game/flight/SnapshotTimer.h"

namespace {

using game::SnapshotTimer;

// The time goes from -300 by 700 to 400 and by 100 to 500, stands there during loading, and ends
// the photo at 1500.
TEST(SnapshotTimer, EachStepWaitsForItsTimeAndAPaintedFrame) {
    SnapshotTimer t;
    t.start(4, 900, false, 1);
    EXPECT_EQ(4, t.m_currentSnapShot);
    EXPECT_EQ(900, t.m_snapShotPoints);
    EXPECT_EQ(-300, t.m_snapShotTime);
    // The first pass only counts: nothing has been painted yet.
    EXPECT_FALSE(t.step(700, false));
    EXPECT_EQ(SnapshotTimer::STATE_STILL, t.m_snapShotState);
    EXPECT_FALSE(t.step(0, false));
    EXPECT_EQ(SnapshotTimer::STATE_FLASH, t.m_snapShotState);
    EXPECT_FALSE(t.step(100, false));
    EXPECT_EQ(SnapshotTimer::STATE_PICTURE_LOADING, t.m_snapShotState);
    // The time stands still while the picture loads.
    EXPECT_FALSE(t.step(5000, false));
    EXPECT_EQ(500, t.m_snapShotTime);
    EXPECT_EQ(SnapshotTimer::STATE_PICTURE_SHOW, t.m_snapShotState);
    EXPECT_FALSE(t.step(999, false));
    EXPECT_TRUE(t.step(1, false));
}

// 100 + 99 is one short of the 200 that end a replayed flash.
TEST(SnapshotTimer, AReplayStartsAtTheFlashAndGoesOnAfterIt) {
    SnapshotTimer t;
    t.m_currentSnapShot = 2;
    t.start(5, 600, true, 3);
    EXPECT_EQ(2, t.m_currentSnapShot);
    EXPECT_EQ(SnapshotTimer::STATE_FLASH, t.m_snapShotState);
    EXPECT_EQ(SnapshotTimer::STILL_TIME, t.m_snapShotTime);
    EXPECT_FALSE(t.step(100, true));
    EXPECT_FALSE(t.step(99, true));
    EXPECT_TRUE(t.step(1, true));
    EXPECT_EQ(SnapshotTimer::STATE_FLASH, t.m_snapShotState);
}

TEST(SnapshotTimer, ResetReturnsToTheStill) {
    SnapshotTimer t;
    t.start(0, 500, true, 1);
    t.reset();
    EXPECT_EQ(SnapshotTimer::STATE_STILL, t.m_snapShotState);
    EXPECT_EQ(0, t.m_snapShotTime);
}

}  // namespace
