#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace archive_compiler {

// Big-endian reader over a compiled file that checks the remaining length
// before every read; running past the end raises DataError naming the file.
class ByteReader {
  public:
    ByteReader(std::span<const uint8_t> data, std::string name);

    int u8();
    int s8();
    int u16();
    int s16();
    int32_t s32();
    // 16-bit byte count and modified UTF-8; returns UTF-16 and rejects
    // malformed sequences.
    std::u16string text();
    void skip(size_t count);
    void seek(size_t position);

    size_t position() const { return m_position; }
    size_t size() const { return m_data.size(); }
    size_t remaining() const { return m_data.size() - m_position; }
    const std::string& name() const { return m_name; }
    // Raises DataError with the file name and position prefixed.
    [[noreturn]] void fail(const std::string& message) const;

  private:
    void need(size_t count);

    std::span<const uint8_t> m_data;
    std::string m_name;
    size_t m_position = 0;
};

}  // namespace archive_compiler
