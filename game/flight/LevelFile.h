#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// One landscape block of the level file "117", as stored (big-endian).
struct LevelBlock {
    struct AirRecord {
        int32_t type = 0;
        int32_t x = 0;       // world units / 4
        int32_t height = 0;  // world units / 4
    };
    struct GroundRecord {
        int32_t type = 0;
        int32_t x = 0;  // world units / 4
    };

    std::array<int32_t, 3> colours{};
    int32_t seed = 0;
    int32_t clouds = 0;
    int32_t spacing = 0;
    int32_t birdPercent = 0;
    std::vector<AirRecord> airRecords;
    int32_t groundObjects = 0;
    // Read until groundObjects objects exist; a barrel record is a stack of three.
    std::vector<GroundRecord> groundRecords;
    // Byte offsets of the block's first byte and of the byte after it.
    int32_t start = 0;
    int32_t end = 0;
};

class LevelFile {
  public:
    static constexpr int32_t TYPE_BARREL = 27;
    static constexpr int32_t BARREL_STACK = 3;

    // The block's records. A block index outside the file or data that ends
    // early raises an IOException (EOFException for a short read).
    static LevelBlock readBlock(const std::vector<int8_t>& file, int32_t block);
};

}  // namespace game
