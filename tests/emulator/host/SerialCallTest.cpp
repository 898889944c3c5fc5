/*
 * Feeds tasks through the one-slot queue HostState::emuSerially and serves them with
 * Emulator::serveSerialCall, at most one per call. The slot is static and outlives the Emulator of
 * each fixture, so both tests leave it empty.
 */
#include <gtest/gtest.h>

#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"

namespace {

using core::HostState;
using host::Emulator;

class CountingTask final : public base::Runnable {
  public:
    void run() override { ++runs; }
    int runs = 0;
};

class SerialCall : public ::testing::Test {
  protected:
    Emulator emulator;
};

TEST_F(SerialCall, ALaterCallReplacesOneNotYetRun) {
    auto first = std::make_shared<CountingTask>();
    auto second = std::make_shared<CountingTask>();
    HostState::emuSerially.store(first);
    HostState::emuSerially.store(second);
    emulator.serveSerialCall();
    emulator.serveSerialCall();
    EXPECT_EQ(first->runs, 0);
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(HostState::emuSerially.load(), nullptr);
}

TEST_F(SerialCall, ATaskMayQueueTheNextOne) {
    struct Chain final : base::Runnable {
        int runs = 0;
        void run() override {
            // The stored task survives only if serveSerialCall empties the slot before run(): the
            // first call makes runs 1 and queues again, the second makes it 2, the third finds
            // nothing.
            if (++runs == 1) HostState::emuSerially.store(self.lock());
        }
        // Weak, since a shared pointer to itself would keep the Chain alive for good.
        std::weak_ptr<Chain> self;
    };
    auto chain = std::make_shared<Chain>();
    chain->self = chain;
    HostState::emuSerially.store(chain);
    emulator.serveSerialCall();
    emulator.serveSerialCall();
    emulator.serveSerialCall();
    EXPECT_EQ(chain->runs, 2);
}

}  // namespace
