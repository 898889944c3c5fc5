// The resource pack "r0" in place of the built-in one: its offset table and
// every resource read through it, pictures decoded.
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/Resource.h"

using toolkit::Resource;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    toolkittest::ArchiveOverride pack({{"r0", std::string(data, data + size)}});
    try {
        Resource::initialize();
        for (int32_t id = -1; id <= Resource::RESOURCE_COUNT; ++id) {
            Resource::getResourceLength(id);
            Resource::getResourceBytes(id);
            if (id >= 0 && id < 106 && id % 8 == 0) Resource::getImage(id);
        }
    } catch (const base::Exception&) {
    }
    Resource::freeResources();
    return 0;
}
