/*
 * Limits reads from a markable source to a known length, and rewinds that count together with the
 * source.
 */
#include "platform/mpeg/AudioInputStream.h"

#include <algorithm>

namespace platform {

AudioInputStream::AudioInputStream(std::shared_ptr<MarkableInputStream> source,
                                   const AudioFormat& format, int64_t length)
    : m_source(std::move(source)),
      m_format(format),
      m_remaining(length),
      m_remainingAtMark(length) {}

int32_t AudioInputStream::read(int8_t* buffer, int32_t count) {
    if (m_remaining == 0) return -1;
    // With 10 bytes left, a request for 64 asks for 10. A length of -1 stays negative and skips
    // both the limit and the countdown.
    if (m_remaining > 0) count = static_cast<int32_t>(std::min<int64_t>(count, m_remaining));
    int32_t n = m_source->read(buffer, count);
    if (n > 0 && m_remaining > 0) m_remaining -= n;
    return n;
}

void AudioInputStream::mark(int32_t readLimit) {
    m_source->mark(readLimit);
    m_remainingAtMark = m_remaining;
}

void AudioInputStream::reset() {
    m_source->reset();
    m_remaining = m_remainingAtMark;
}

}  // namespace platform
