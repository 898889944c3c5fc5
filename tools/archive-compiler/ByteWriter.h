#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace archive_compiler {

// Big-endian output buffer for the game's data files.
class ByteWriter {
  public:
    void u8(int value);
    void s8(int value);
    void u16(int value);
    void s16(int value);
    void s32(int64_t value);
    void bytes(const std::vector<uint8_t>& data);
    // A 16-bit byte count followed by the modified UTF-8 of text (given as
    // UTF-8): U+0000 becomes C0 80 and characters above U+FFFF become two
    // three-byte surrogates.
    void text(std::string_view utf8);
    // Patches a signed 16-bit value written earlier.
    void patchS16(size_t at, int value);

    size_t size() const { return m_data.size(); }
    const std::vector<uint8_t>& data() const { return m_data; }

    static std::vector<uint8_t> modifiedUtf8(std::string_view utf8);

  private:
    std::vector<uint8_t> m_data;
};

}  // namespace archive_compiler
