#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace archive_compiler {

// The menu file "m": screen offsets, colour scheme, screen records and the
// multi-tap key table.
class MenuFile {
  public:
    // See assets/menus/menu.txt for the source syntax.
    static std::vector<uint8_t> compile(const std::string& sourcePath);

    // Parses every record of a compiled file and checks that each one ends
    // where the next begins and that the key table ends the file. Returns the
    // text ids the screens use.
    static std::set<int> check(const std::vector<uint8_t>& file);
};

}  // namespace archive_compiler
