#pragma once

#include <cstdint>
#include <span>

namespace m3g {

// The Adler-32 checksum that closes every section of a scene file.
class Adler32 final {
  public:
    static constexpr uint32_t ADLER_CONST = 65521;

    void update(std::span<const uint8_t> bytes);
    // s1 + s2 x 65536
    uint32_t getChecksum() const;

    static uint32_t of(std::span<const uint8_t> bytes);

  private:
    uint32_t s1 = 1;
    uint32_t s2 = 0;
};

}  // namespace m3g
