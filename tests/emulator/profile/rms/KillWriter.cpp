// Rewrites two stores in an endless loop, so that a test can kill it at any
// instant: store "A" and then store "B" get the payload of the next sequence
// number, each change rewriting rms.dat.
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "emulator/profile/rms/RecordStore.h"
#include "tests/emulator/profile/rms/KillPayload.h"

int main(int argc, char** argv) {
    if (argc < 2 || ::chdir(argv[1]) != 0) return 2;
    const size_t size = 3000;
    // Each run goes on from what the last one left, so the stores only ever
    // step forward.
    int32_t last = 0;
    std::unique_ptr<rms::RecordStore> stores[2];
    const char16_t* names[2] = {u"A", u"B"};
    for (int i = 0; i < 2; ++i) {
        stores[i] = rms::RecordStore::openRecordStore(names[i], true);
        if (stores[i]->getNumRecords() > 0) {
            last = std::max(last, rmstest::sequenceOf(stores[i]->getRecord(1)));
        }
    }
    for (auto& store : stores) {
        if (store->getNumRecords() == 0) {
            store->addRecord(rmstest::payloadFor(last, size), 0, static_cast<int32_t>(size));
        }
    }
    // A is at most one step ahead of B, so B's step is the one to redo.
    const int32_t next = rmstest::sequenceOf(stores[1]->getRecord(1)) + 1;
    auto& a = stores[0];
    auto& b = stores[1];
    for (int32_t seq = next;; ++seq) {
        rms::Bytes payload = rmstest::payloadFor(seq, size);
        a->setRecord(1, payload, 0, static_cast<int32_t>(size));
        b->setRecord(1, payload, 0, static_cast<int32_t>(size));
    }
}
