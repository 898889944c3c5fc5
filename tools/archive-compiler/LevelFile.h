#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_compiler {

// The level file "117": four landscape blocks of clouds, air obstacles and
// ground objects.
class LevelFile {
  public:
    // See assets/levels/levels.txt for the source syntax.
    static std::vector<uint8_t> compile(const std::string& sourcePath);

    // Reads a compiled file back: block offsets, every record, the counts each
    // block must have, at most eight navigation targets per mission and ground
    // objects in x order.
    static void check(const std::vector<uint8_t>& file);
};

}  // namespace archive_compiler
