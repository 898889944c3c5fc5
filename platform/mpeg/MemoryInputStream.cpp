/*
 * Reads shared bytes through a position that never passes their end, so the remaining size can be
 * subtracted without wrapping. Both ways of moving forward, read and skip, check the mark
 * afterwards.
 */
#include "platform/mpeg/MemoryInputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/Errors.h"

namespace platform {

MemoryInputStream::MemoryInputStream(std::shared_ptr<const std::vector<int8_t>> bytes)
    : m_bytes(std::move(bytes)) {
    if (!m_bytes) throw base::NullPointerException();
}

int32_t MemoryInputStream::read(int8_t* buffer, int32_t count) {
    if (count <= 0) return 0;
    if (m_position >= m_bytes->size()) return -1;
    const size_t n = std::min(static_cast<size_t>(count), m_bytes->size() - m_position);
    std::memcpy(buffer, m_bytes->data() + m_position, n);
    m_position += n;
    checkMark();
    return static_cast<int32_t>(n);
}

int64_t MemoryInputStream::skip(int64_t count) {
    if (count <= 0) return 0;
    // Cut to what remains: with 5 bytes and position 3, skipping 10 moves 2 and returns 2.
    const auto n = static_cast<size_t>(
        std::min<uint64_t>(static_cast<uint64_t>(count), m_bytes->size() - m_position));
    m_position += n;
    checkMark();
    return static_cast<int64_t>(n);
}

int32_t MemoryInputStream::available() {
    // The count is capped, since a large array can hold more than an int32_t can express.
    return static_cast<int32_t>(
        std::min<size_t>(m_bytes->size() - m_position, std::numeric_limits<int32_t>::max()));
}

void MemoryInputStream::mark(int32_t readLimit) {
    m_marked = true;
    m_mark = m_position;
    m_limit = static_cast<size_t>(std::max(readLimit, 0));
}

void MemoryInputStream::reset() {
    if (!m_marked) throw base::IOException("Resetting to invalid mark");
    // The mark stays set, so the same bytes can be replayed repeatedly.
    m_position = m_mark;
}

void MemoryInputStream::checkMark() {
    // The same rule as a buffered stream's, so a source behaves alike
    // whichever way it is held.
    if (m_marked && m_position - m_mark > m_limit) m_marked = false;
}

}  // namespace platform
