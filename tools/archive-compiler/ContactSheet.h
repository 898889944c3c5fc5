#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_compiler {

// One PNG showing every image of the pack, each scaled into a cell on a
// checkerboard (so transparency shows) with its id written below it.
class ContactSheet {
  public:
    struct Entry {
        int id = 0;
        std::vector<uint8_t> png;  // empty: drawn as a missing cell
    };
    static void write(const std::vector<Entry>& entries, const std::string& path);
};

}  // namespace archive_compiler
