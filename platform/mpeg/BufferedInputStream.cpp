/*
 * Serves reads from the bytes kept since the mark while some lie ahead of the read position, and
 * from the source after that. Bytes fetched under a mark are appended to the buffer, so reset has
 * just to move the position back to its start.
 */
#include "platform/mpeg/BufferedInputStream.h"

#include <algorithm>
#include <cstring>

#include "base/Errors.h"

namespace platform {

BufferedInputStream::BufferedInputStream(std::shared_ptr<base::InputStream> source)
    : m_source(std::move(source)) {
    if (!m_source) throw base::NullPointerException();
}

int32_t BufferedInputStream::read(int8_t* buffer, int32_t count) {
    if (count <= 0) return 0;
    if (m_position < m_buffer.size()) {
        // Stops at the end of the kept bytes even if more was asked; the caller gets a short read
        // and comes back for the rest.
        size_t n = std::min(static_cast<size_t>(count), m_buffer.size() - m_position);
        std::memcpy(buffer, m_buffer.data() + m_position, n);
        m_position += n;
        return static_cast<int32_t>(n);
    }
    int32_t n = m_source->read(buffer, count);
    if (n <= 0) return -1;
    if (m_marked) {
        // With limit 10 and 8 bytes kept, reading 3 more makes 11 and drops the mark. Nothing
        // unread is lost, as the source is reached only once the buffer is used up.
        if (m_buffer.size() + static_cast<size_t>(n) > m_limit) {
            // Read past the limit: the mark is gone.
            m_marked = false;
            m_buffer.clear();
            m_buffer.shrink_to_fit();
            m_position = 0;
        } else {
            m_buffer.insert(m_buffer.end(), buffer, buffer + n);
            m_position = m_buffer.size();
        }
    }
    return n;
}

void BufferedInputStream::mark(int32_t readLimit) {
    // Keep what was read back past the new mark but not yet re-read.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_position));
    m_position = 0;
    m_marked = true;
    m_limit = static_cast<size_t>(std::max(readLimit, 0));
    // The leftover bytes alone exceed the limit, so the mark is void at once, but they stay
    // buffered and are still read in order.
    if (m_buffer.size() > m_limit) {
        m_marked = false;
    }
}

void BufferedInputStream::reset() {
    if (!m_marked) throw base::IOException("Resetting to invalid mark");
    m_position = 0;
}

}  // namespace platform
