#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace archive_compiler {

// The resource pack "r0": an offset table of 123 values and the resources in
// index order. Index 117 (the level file) is stored as its own archive entry
// and appears in the table as minus its length.
class ResourcePack {
  public:
    static constexpr int kCount = 122;
    static constexpr int kImageCount = 106;
    static constexpr int kFirstSound = 106;
    static constexpr int kLevelIndex = 117;
    static constexpr int kFirstGlyphTable = 118;
    static constexpr int kTableBytes = 4 * (kCount + 1);

    // inputs: index -> file. Indices without a file get a stand-in (an empty
    // 1 x 1 picture or one silent audio frame) so that every length stays
    // right; they are reported on the error stream and returned.
    static std::vector<uint8_t> compile(const std::map<int, std::string>& inputs,
                                        std::vector<int>& missing);

    // The stand-in stored for a missing index (empty for the level file).
    static std::vector<uint8_t> standIn(int index);

    // Splits a compiled pack into its resources; checks the table's layout
    // against the separately stored level file's length.
    static std::vector<std::vector<uint8_t>> split(const std::vector<uint8_t>& pack,
                                                   size_t levelFileLength);
};

}  // namespace archive_compiler
