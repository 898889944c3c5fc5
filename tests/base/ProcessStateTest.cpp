/*
 * Exercises a store that keeps one object per state type, reached through of<T>(), and that
 * reset() puts back to its first values while references bound earlier stay good. Some tests
 * change fields, reset and look again; others compare what start-up code in other files recorded
 * before main. The last two run threads beside the reset, which has to wait for them, refuse, or
 * pass them over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "base/ProcessState.h"
#include "base/ThreadEntry.h"
#include "tests/base/TurnBoard.h"

// Called by another file's start-up code, perhaps before this file's own dynamic initialisation.
// That works because the reference is constinit and so needs no code to run before it is bound.
const void* turnsName() {
    return &TurnBoard::taken;
}
extern const void* turnsNameSeenAtStartUp;
extern int32_t turnsSeenAtStartUp;
extern std::string playerSeenAtStartUp;

namespace {

// Counts its live instances, so a test can tell whether a reset let go of what a state owned.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

// The first three fields start at values other than zero or empty, so a reset that merely cleared
// them would be noticed.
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
    // A reference cannot be bound again, so these names stay good only as long as a reset keeps
    // the state at the same address.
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
    // Changes the inner state alone: if the reset built Outer from the old Inner, its copy would
    // read "changed's".
    base::ProcessState::of<Inner>().name = "changed";
    base::ProcessState::reset();
    EXPECT_EQ(base::ProcessState::of<Inner>().name, "inner");
    EXPECT_EQ(base::ProcessState::of<Outer>().copied, "inner's");
}

TEST(ProcessState, ANameIsBoundBeforeAnyStartUpCodeRuns) {
    EXPECT_EQ(turnsNameSeenAtStartUp, &base::ProcessState::of<TurnBoard::ProcessData>().taken);
}

TEST(ProcessState, AStateIsBuiltBeforeTheStartUpCodeOfAFileThatNamesIt) {
    // These are copies taken before main, so a test that changed TurnBoard earlier in the run
    // makes no difference here.
    EXPECT_EQ(turnsSeenAtStartUp, 3);
    EXPECT_EQ(playerSeenAtStartUp, "the first player of the table");
}

TEST(ProcessState, ResetGivesAStateNamedByBoundReferencesItsFirstValues) {
    TurnBoard::taken = 9;
    TurnBoard::player = "another";
    base::ProcessState::reset();
    EXPECT_EQ(TurnBoard::taken.load(), 3);
    EXPECT_EQ(TurnBoard::player, "the first player of the table");
    EXPECT_EQ(&TurnBoard::player, &base::ProcessState::of<TurnBoard::ProcessData>().player);
}

TEST(ProcessState, ResetRefusesWhileAThreadThatReachesTheStateRuns) {
    std::atomic<bool> letGo{false};
    std::thread stays = base::ThreadEntry::start("stays", [&] {
        while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    TurnBoard::taken = 9;
    try {
        // The thread cannot end before letGo is set, so the wait of 20 ms is bound to run out.
        base::ProcessState::reset(std::chrono::milliseconds(20));
        ADD_FAILURE() << "reset went ahead under a running thread";
    } catch (const base::IllegalStateException& e) {
        EXPECT_NE(e.getMessage().find("stays"), std::string::npos) << e.getMessage();
    }
    EXPECT_EQ(TurnBoard::taken.load(), 9) << "nothing is rebuilt when it refuses";
    // Without this the thread would loop for ever and the join would not return.
    letGo = true;
    stays.join();
    base::ProcessState::reset();
    EXPECT_EQ(TurnBoard::taken.load(), 3);
}

TEST(ProcessState, ResetWaitsForAThreadThatIsEndingAndPassesOverOneThatKeepsToItsOwnData) {
    std::atomic<bool> letGo{false};
    // letGo is set only after the reset has returned, so a reset that waited for this thread as
    // well could not succeed.
    std::thread own = base::ThreadEntry::start(
        "own data",
        [&] {
            while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        base::ThreadEntry::Reach::OwnDataOnly);
    // Sleeps for about 50 ms, so it is most likely still running when the reset starts.
    base::ThreadEntry::startDetached(
        "ending", [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    TurnBoard::taken = 9;
    base::ProcessState::reset();
    EXPECT_EQ(TurnBoard::taken.load(), 3);
    letGo = true;
    own.join();
}
