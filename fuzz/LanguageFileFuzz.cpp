// The language file "l0" in place of the built-in one: header, names and
// every text, with and without parameters.
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/Resource.h"

using toolkit::Resource;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    toolkittest::ArchiveOverride language({{"l0", std::string(data, data + size)}});
    try {
        Resource::initialize();
        Resource::getLanguageNames();
        Resource::getLanguageCodes();
        for (int32_t id = -1; id <= Resource::TEXT_COUNT; ++id) Resource::getText(id);
    } catch (const base::Exception&) {
    }
    Resource::freeResources();
    return 0;
}
