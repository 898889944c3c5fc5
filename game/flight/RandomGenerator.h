#pragma once

#include <cstdint>

namespace game {

// The game's own linear congruential generator. The flight and the drawing
// each own one, so what is drawn never changes what happens.
class RandomGenerator {
  public:
    // 0..n-1 for n up to 65536.
    int32_t random(int32_t n) {
        m_rnd = m_rnd * 0x9E00AF5Du + 0x9E00AF5Du;
        return static_cast<int32_t>(((m_rnd & 0xFFFFu) * static_cast<uint32_t>(n)) >> 16);
    }
    void setSeed(int32_t seed) { m_rnd = static_cast<uint32_t>(seed); }
    int32_t state() const { return static_cast<int32_t>(m_rnd); }

  private:
    uint32_t m_rnd = 0;
};

}  // namespace game
