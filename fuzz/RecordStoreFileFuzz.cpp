// Loading "rms.dat": whatever the file holds, loading either gives stores
// that saving can write back, or no stores.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "emulator/core/ByteArray.h"
#include "emulator/profile/rms/RecordStore.h"

namespace {

// The stores live in the working directory: one private folder for the run.
void enterScratchFolder() {
    static const bool entered = [] {
        char pattern[] = "/tmp/zavrosk-rms-fuzz-XXXXXX";
        if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) std::abort();
        return true;
    }();
    (void)entered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchFolder();
    {
        std::ofstream out(rms::RecordStore::FILE_NAME, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    rms::RecordStore::emuLoadRMS();
    for (const std::u16string& name : rms::RecordStore::listRecordStores()) {
        if (core::ByteArray::modifiedUtf8Length(name) > 0xFFFF) std::abort();
    }
    return 0;
}
