#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/ProcessState.h"

namespace {

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

struct Scores {
    std::atomic<int32_t> best{-1};
    std::vector<int32_t> table{1, 2, 3};
    std::string owner = "nobody";
    std::unique_ptr<Counted> held;
};

// Names its fields the way the subsystems do.
class ScoreBoard {
  public:
    static Scores& processData() { return base::ProcessState::of<Scores>(); }
    static inline auto& best = processData().best;
    static inline auto& table = processData().table;
    static inline auto& owner = processData().owner;
};

// A state whose first values come from another one, which this test alone
// reaches, so the first reach builds both, the inner one inside the outer.
struct Inner {
    std::string name = "inner";
};
struct Outer {
    std::string copied = base::ProcessState::of<Inner>().name + "'s";
};

}  // namespace

TEST(ProcessState, ResetGivesEveryFieldItsFirstValueThroughTheNamesTakenBefore) {
    ScoreBoard::best = 900;
    ScoreBoard::table.assign({7});
    ScoreBoard::owner = "Ada";
    base::ProcessState::reset();
    EXPECT_EQ(ScoreBoard::best.load(), -1);
    EXPECT_EQ(ScoreBoard::table, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(ScoreBoard::owner, "nobody");
    // The names still reach the one copy.
    ScoreBoard::owner = "Bo";
    EXPECT_EQ(base::ProcessState::of<Scores>().owner, "Bo");
}

TEST(ProcessState, ResetReleasesWhatTheStatesHeld) {
    base::ProcessState::of<Scores>().held = std::make_unique<Counted>();
    ASSERT_EQ(Counted::alive, 1);
    base::ProcessState::reset();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(base::ProcessState::of<Scores>().held, nullptr);
}

TEST(ProcessState, AStateBuiltFromAnotherTakesTheOthersFirstValuesAgainOnReset) {
    EXPECT_EQ(base::ProcessState::of<Outer>().copied, "inner's");
    base::ProcessState::of<Inner>().name = "changed";
    base::ProcessState::reset();
    EXPECT_EQ(base::ProcessState::of<Inner>().name, "inner");
    EXPECT_EQ(base::ProcessState::of<Outer>().copied, "inner's");
}
