/*
 * Decodes one landscape block from the raw bytes of the level file. A reader that moves only
 * forward finds the block through a table of offsets at the start of the file, then takes its
 * fields in stored order, counting bytes so that the block's end is known.
 */
#include "game/flight/LevelFile.h"

#include <algorithm>
#include <string>

#include "base/Errors.h"

namespace game {

namespace {

// Big-endian fields read in order; reading past the end raises EOFException.
class BigEndianReader {
  public:
    explicit BigEndianReader(const std::vector<int8_t>& bytes) : m_bytes(bytes) {}

    int32_t readUnsignedByte() {
        if (m_position >= m_bytes.size()) throw base::EOFException("end of data");
        return static_cast<uint8_t>(m_bytes[m_position++]);
    }
    int32_t readUnsignedShort() {
        // The high byte needs its own statement, because C++ does not fix which operand of | is
        // evaluated first.
        const int32_t high = readUnsignedByte();
        return high << 8 | readUnsignedByte();
    }
    int32_t readShort() { return static_cast<int16_t>(readUnsignedShort()); }
    int32_t readInt() {
        const uint32_t high = static_cast<uint32_t>(readUnsignedShort());
        return static_cast<int32_t>(high << 16 | static_cast<uint32_t>(readUnsignedShort()));
    }
    // Skips up to count bytes, fewer at the end; returns how many.
    int64_t skipFully(int64_t count) {
        // A read checks before it advances, so the position never passes the size and this cannot
        // wrap.
        const int64_t left = static_cast<int64_t>(m_bytes.size() - m_position);
        const int64_t skipped = std::clamp<int64_t>(count, 0, left);
        m_position += static_cast<size_t>(skipped);
        return skipped;
    }

  private:
    const std::vector<int8_t>& m_bytes;
    size_t m_position = 0;
};

}  // namespace

LevelBlock LevelFile::readBlock(const std::vector<int8_t>& file, int32_t block) {
    BigEndianReader in(file);
    const int32_t count = in.readUnsignedByte();
    if (block < 0 || block >= count) {
        throw base::IOException("level block " + std::to_string(block) + " not in the file");
    }
    in.skipFully(2 * block);
    const int32_t offset = in.readShort();
    // An offset counts from the byte after its own table entry: for block 2 with offset 10 the
    // start is 1 + 4 + 2 + 10 = 17.
    const int64_t start = 1 + 2 * static_cast<int64_t>(block) + 2 + offset;
    if (offset < 0 || start > static_cast<int64_t>(file.size()) || in.skipFully(offset) != offset) {
        throw base::IOException("level block " + std::to_string(block) + " outside the file");
    }

    LevelBlock b;
    b.start = static_cast<int32_t>(start);
    for (int32_t& c : b.colours) c = in.readInt();
    b.seed = in.readUnsignedShort();
    b.clouds = in.readUnsignedByte();
    b.spacing = in.readUnsignedByte();
    b.birdPercent = in.readUnsignedByte();
    const int32_t airRecords = in.readUnsignedByte();
    // The fixed head is three 4-byte colours, the 2-byte seed and four single bytes, 18 in all.
    int32_t consumed = 4 * 3 + 2 + 4;
    for (int32_t i = 0; i < airRecords; ++i) {
        LevelBlock::AirRecord r;
        r.type = in.readUnsignedByte();
        r.x = in.readShort();
        r.height = in.readUnsignedByte();
        b.airRecords.push_back(r);
        consumed += 4;
    }
    b.groundObjects = in.readUnsignedByte();
    consumed += 1;
    for (int32_t objects = 0; objects < b.groundObjects;) {
        LevelBlock::GroundRecord r;
        r.type = in.readUnsignedByte();
        r.x = in.readShort();
        b.groundRecords.push_back(r);
        consumed += 3;
        // A barrel record stands for three objects, so a count of 4 can be met by two records, one
        // of them a barrel.
        objects += r.type == TYPE_BARREL ? BARREL_STACK : 1;
    }
    b.end = b.start + consumed;
    return b;
}

}  // namespace game
