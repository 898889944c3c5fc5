#include <gtest/gtest.h>

#include "emulator/host/Emulator.h"

namespace {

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
    Emulator::emuSerially.store(first);
    Emulator::emuSerially.store(second);
    emulator.serveSerialCall();
    emulator.serveSerialCall();
    EXPECT_EQ(first->runs, 0);
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(Emulator::emuSerially.load(), nullptr);
}

TEST_F(SerialCall, ATaskMayQueueTheNextOne) {
    struct Chain final : base::Runnable {
        int runs = 0;
        void run() override {
            if (++runs == 1) Emulator::emuSerially.store(self.lock());
        }
        std::weak_ptr<Chain> self;
    };
    auto chain = std::make_shared<Chain>();
    chain->self = chain;
    Emulator::emuSerially.store(chain);
    emulator.serveSerialCall();
    emulator.serveSerialCall();
    emulator.serveSerialCall();
    EXPECT_EQ(chain->runs, 2);
}

}  // namespace
