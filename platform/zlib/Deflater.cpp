/*
 * Drives a zlib stream kept in State. setInput() only records a pointer, deflate() consumes from
 * it, and after finish() the deflate() calls ask zlib to end the stream, which sets done. reset()
 * clears both flags and the input for a new stream with the same settings.
 */
#include "platform/zlib/Deflater.h"

#include <zlib.h>

#include "base/Errors.h"

namespace platform {

struct Deflater::State {
    z_stream stream{};
    bool open = false;
    bool finishing = false;
    bool done = false;
    int level;
    bool nowrap;
};

Deflater::Deflater(int level, bool nowrap) : m_state(std::make_unique<State>()) {
    m_state->level = level;
    m_state->nowrap = nowrap;
    // Negative window bits give raw deflate data, positive ones add the zlib header and checksum;
    // both use a 32 KB window.
    int rc =
        deflateInit2(&m_state->stream, level, Z_DEFLATED, nowrap ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) throw base::IllegalArgumentException("deflater initialisation failed");
    m_state->open = true;
}

Deflater::~Deflater() {
    end();
}

void Deflater::reset() {
    if (!m_state->open) throw base::NullPointerException("Deflater has been ended");
    deflateReset(&m_state->stream);
    m_state->finishing = false;
    m_state->done = false;
    m_state->stream.next_in = nullptr;
    m_state->stream.avail_in = 0;
}

void Deflater::setInput(const int8_t* data, int32_t length) {
    m_state->stream.next_in = reinterpret_cast<Bytef*>(const_cast<int8_t*>(data));
    m_state->stream.avail_in = static_cast<uInt>(length);
}

void Deflater::finish() {
    m_state->finishing = true;
}

int32_t Deflater::deflate(int8_t* out, int32_t capacity) {
    if (!m_state->open) throw base::NullPointerException("Deflater has been ended");
    if (m_state->done || capacity <= 0) return 0;
    z_stream& s = m_state->stream;
    s.next_out = reinterpret_cast<Bytef*>(out);
    s.avail_out = static_cast<uInt>(capacity);
    int rc = ::deflate(&s, m_state->finishing ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_END) m_state->done = true;
    // avail_out is the space left over: with a capacity of 100 and 40 left, 60 bytes were written.
    return capacity - static_cast<int32_t>(s.avail_out);
}

bool Deflater::finished() const {
    return m_state->done;
}
bool Deflater::needsInput() const {
    return m_state->stream.avail_in == 0 && !m_state->finishing;
}

void Deflater::end() {
    // The open flag keeps deflateEnd to one call when the destructor follows an explicit end().
    if (m_state && m_state->open) {
        deflateEnd(&m_state->stream);
        m_state->open = false;
    }
}

}  // namespace platform
