// The menu file "m" in place of the built-in one: the header and every
// screen record the table can name.
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/MenuFile.h"

using toolkit::MenuFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    toolkittest::ArchiveOverride menu({{"m", std::string(data, data + size)}});
    try {
        MenuFile::readHeader();
        for (int32_t id = -1; id <= 40; ++id) MenuFile::readScreen(id);
    } catch (const base::Exception&) {
    }
    MenuFile::close();
    return 0;
}
