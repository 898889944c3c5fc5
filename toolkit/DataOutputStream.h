#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// Typed big-endian writes into memory, the counterpart of DataInputStream.
class DataOutputStream final {
  public:
    void writeInt(int32_t value);
    // A 16-bit byte count, then modified UTF-8: U+0000 as C0 80 and each
    // surrogate as its own three bytes. Longer texts than a count can hold
    // raise UTFDataFormatException.
    void writeUTF(const std::u16string& text);
    const std::vector<int8_t>& bytes() const { return m_bytes; }

  private:
    void put(uint32_t byte) { m_bytes.push_back(static_cast<int8_t>(byte & 0xFF)); }
    std::vector<int8_t> m_bytes;
};

}  // namespace toolkit
