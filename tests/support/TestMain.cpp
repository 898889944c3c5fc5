// The main of every suite: each test starts from the state of a fresh
// process, whatever ran before it in this one, so suites pass in any order.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "base/ProcessState.h"

namespace {

class FreshProcessState : public testing::EmptyTestEventListener {
    // Before the fixture is built, so its members see the fresh state too. A
    // thread that an earlier test left running fails this one, by name.
    void OnTestStart(const testing::TestInfo&) override {
        try {
            base::ProcessState::reset();
        } catch (const base::Exception& e) {
            ADD_FAILURE() << e.getMessage();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
