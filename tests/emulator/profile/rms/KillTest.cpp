#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "emulator/profile/rms/RecordStore.h"
#include "tests/emulator/profile/rms/KillPayload.h"
#include "tests/support/StoreDirectory.h"

extern char** environ;

namespace {

using rms::RecordStore;

// The writer rewrites store A and then store B with the payload of the next
// sequence number. Whatever instant it dies at, rms.dat must load to a state
// it passed through: the stores it had created, whole payloads, and A at most
// one step ahead of B.
void expectCompleteState(const rmstest::StoreDirectory& dir, int round) {
    if (!std::filesystem::exists(dir.path() + "/rms.dat")) return;  // killed before the first write
    ASSERT_EQ(dir.reload(), "") << "round " << round;
    std::vector<std::u16string> names = RecordStore::listRecordStores();
    ASSERT_FALSE(names.empty()) << "round " << round;
    ASSERT_LE(names.size(), 2u);
    std::vector<int32_t> seqs;
    for (const std::u16string& name : names) {
        auto store = RecordStore::openRecordStore(name, false);
        if (store->getNumRecords() == 0) continue;  // created, record not yet added
        int32_t seq = rmstest::sequenceOf(store->getRecord(1));
        ASSERT_GE(seq, 0) << "damaged payload in round " << round;
        seqs.push_back(seq);
    }
    if (seqs.size() == 2) {
        EXPECT_TRUE(seqs[0] == seqs[1] || seqs[0] == seqs[1] + 1)
            << "round " << round << ": A " << seqs[0] << ", B " << seqs[1];
    }
}

TEST(RecordStoreKill, KilledWriterLeavesAWholeFile) {
    rmstest::StoreDirectory dir;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(500, 12000);
    for (int rounds = 0; rounds < 300; ++rounds) {
        std::string program = RMS_KILL_WRITER;
        std::string folder = dir.path();
        char* argv[] = {program.data(), folder.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Most kills land in the first writes; every fifth run lives long
        // enough to get far whatever the writer's start-up costs.
        int delay = delayMicros(random) + (rounds % 5 == 4 ? 60000 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << rounds;
        expectCompleteState(dir, rounds);
        if (HasFatalFailure()) return;
    }
    // The writer made progress: later rounds start from the stores it left.
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores(), (std::vector<std::u16string>{u"A", u"B"}));
}

}  // namespace
