/*
 * Decodes one block of a level file by finding it through the offset table at the front and then
 * reading its fields strictly in stored order. The reads share a single stream, so moving one
 * shifts the meaning of those after it. A running byte count turns the block's start into its end.
 */
#include "game/flight/LevelFile.h"

#include <memory>
#include <string>

#include "base/Errors.h"
#include "toolkit/ByteArrayInputStream.h"
#include "toolkit/DataInputStream.h"

namespace game {

LevelBlock LevelFile::readBlock(const std::vector<int8_t>& file, int32_t block) {
    toolkit::DataInputStream in(std::make_unique<toolkit::ByteArrayInputStream>(file));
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
    // Three colours, the seed and four single bytes, the air record count among them, make 18.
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
        // A count of 4 can thus be met by two records, a barrel and one other object.
        objects += r.type == TYPE_BARREL ? BARREL_STACK : 1;
    }
    b.end = b.start + consumed;
    return b;
}

}  // namespace game
