/*
 * Reads and skips advance one shared position and are clamped to the bytes left, so it never
 * passes the end.
 */
#include "toolkit/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace toolkit {

int32_t ByteArrayInputStream::read(int8_t* buffer, int32_t count) {
    // Tested before the end check, so an empty request yields 0, not -1, even at the end.
    if (count <= 0) return 0;
    if (m_position >= m_bytes.size()) return -1;
    const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return static_cast<int32_t>(n);
}

int64_t ByteArrayInputStream::skip(int64_t count) {
    if (count <= 0) return 0;
    const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - m_position);
    m_position += n;
    return static_cast<int64_t>(n);
}

}  // namespace toolkit
