// Rewrites two stores in an endless loop, so that a test can kill it at any
// instant: store "A" and then store "B" get the payload of the next sequence
// number, each change rewriting rms.dat.
#include <unistd.h>

#include <cstdio>

#include "emulator/profile/rms/RecordStore.h"
#include "tests/emulator/rms/KillPayload.h"

int main(int argc, char** argv) {
    if (argc < 2 || ::chdir(argv[1]) != 0) return 2;
    const size_t size = 3000;
    auto a = rms::RecordStore::openRecordStore(u"A", true);
    a->addRecord(rmstest::payloadFor(0, size), 0, static_cast<int32_t>(size));
    auto b = rms::RecordStore::openRecordStore(u"B", true);
    b->addRecord(rmstest::payloadFor(0, size), 0, static_cast<int32_t>(size));
    std::puts("ready");
    std::fflush(stdout);
    for (int32_t seq = 1;; ++seq) {
        rms::Bytes payload = rmstest::payloadFor(seq, size);
        a->setRecord(1, payload, 0, static_cast<int32_t>(size));
        b->setRecord(1, payload, 0, static_cast<int32_t>(size));
    }
}
