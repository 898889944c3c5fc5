#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Streams.h"

namespace toolkit {

// Typed big-endian reads over a byte stream (the program's file layout).
// A read that meets the end of the data raises EOFException.
class DataInputStream final : public base::InputStream {
  public:
    explicit DataInputStream(std::unique_ptr<base::InputStream> in) : m_in(std::move(in)) {}

    int32_t read(int8_t* buffer, int32_t count) override;
    int64_t skip(int64_t count) override;
    int32_t available() override;
    void close() override;

    // Reads exactly count bytes.
    void readFully(int8_t* buffer, int32_t count);
    // Skips forward, repeating until count bytes are skipped or a skip makes
    // no progress; returns how many were skipped.
    int64_t skipFully(int64_t count);
    int8_t readByte();
    int32_t readUnsignedByte();
    int16_t readShort();
    int32_t readUnsignedShort();
    int32_t readInt();
    // A 16-bit byte count, then the characters in the program's UTF-8 form.
    std::u16string readUTF();

  private:
    std::unique_ptr<base::InputStream> m_in;
};

}  // namespace toolkit
