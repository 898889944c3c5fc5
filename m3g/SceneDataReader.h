#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace m3g {

// Little-endian reads from a bounded stretch of a scene file. Reading past
// the end raises an IOException with the overrun message the reader was made
// with, so no read ever leaves the bytes it was given. The message is the
// caller's and must outlive the reader (readers are made per object, and
// their messages once per file).
class SceneDataReader final {
  public:
    SceneDataReader(std::span<const uint8_t> bytes, std::string_view overrunMessage);

    size_t position() const;
    size_t remaining() const;
    bool atEnd() const;

    uint8_t readByte();
    // 0 or 1, else "Malformed boolean."
    bool readBoolean();
    uint16_t readUInt16();
    int16_t readInt16();
    uint32_t readUInt32();
    int32_t readInt32();
    // Finite, normal or +0, else "Malformed float."
    float readFloat32();
    // Zero-terminated UTF-8 of one- to three-byte sequences, else "Invalid UTF-8 string."
    std::string readString();
    // 0xFFRRGGBB from R, G, B bytes.
    int32_t readColorRGB();
    // 0xAARRGGBB from R, G, B, A bytes.
    int32_t readColorRGBA();
    std::span<const uint8_t> readBytes(size_t count);
    // Fills out with consecutive values, after one check of the bytes left.
    void readInt8s(std::span<int8_t> out);
    void readInt16s(std::span<int16_t> out);
    // A reader of the next count bytes, which this one then skips.
    SceneDataReader subReader(size_t count, std::string_view overrunMessage);
    // Refuses a count of items that could not fit in the bytes left, before
    // anything is allocated for them.
    void requireItems(uint64_t count, uint64_t bytesEach) const;

  private:
    void need(size_t count) const;

    std::span<const uint8_t> bytes;
    size_t offset = 0;
    std::string_view overrunMessage;
};

}  // namespace m3g
