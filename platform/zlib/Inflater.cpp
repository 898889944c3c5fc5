/*
 * Wraps a zlib stream as an incremental decompressor: setInput lends it compressed bytes, and
 * inflate fills the caller's buffer until zlib reports the end of the stream. After that inflate
 * returns 0 until reset clears the done flag. Once end has run, reset and inflate throw.
 */
#include "platform/zlib/Inflater.h"

#include <zlib.h>

#include <string>

#include "base/Errors.h"

namespace platform {

struct Inflater::State {
    z_stream stream{};
    bool open = false;
    bool done = false;
};

Inflater::Inflater(bool nowrap) : m_state(std::make_unique<State>()) {
    // Negative window bits make zlib expect raw deflate, with no zlib header or checksum; 15 means
    // a 32 KB window.
    if (inflateInit2(&m_state->stream, nowrap ? -15 : 15) != Z_OK) {
        throw base::IllegalArgumentException("inflater initialisation failed");
    }
    m_state->open = true;
}

Inflater::~Inflater() {
    end();
}

void Inflater::reset() {
    if (!m_state->open) throw base::NullPointerException("Inflater has been ended");
    inflateReset(&m_state->stream);
    m_state->done = false;
    m_state->stream.next_in = nullptr;
    m_state->stream.avail_in = 0;
}

void Inflater::setInput(const int8_t* data, int32_t length) {
    // Only the pointer is kept, so the bytes must stay alive and in place until they are consumed.
    m_state->stream.next_in = reinterpret_cast<Bytef*>(const_cast<int8_t*>(data));
    m_state->stream.avail_in = static_cast<uInt>(length);
}

int32_t Inflater::inflate(int8_t* out, int32_t capacity) {
    if (!m_state->open) throw base::NullPointerException("Inflater has been ended");
    if (m_state->done || capacity <= 0) return 0;
    z_stream& s = m_state->stream;
    s.next_out = reinterpret_cast<Bytef*>(out);
    s.avail_out = static_cast<uInt>(capacity);
    // Running out of input (Z_BUF_ERROR) is not thrown: the call returns 0, and finished stays
    // false.
    int rc = ::inflate(&s, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
        m_state->done = true;
    } else if (rc == Z_NEED_DICT) {
        throw base::IOException("need dictionary");
    } else if (rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR) {
        throw base::IOException(s.msg ? std::string(s.msg)
                                      : std::string("invalid compressed data"));
    }
    return capacity - static_cast<int32_t>(s.avail_out);
}

bool Inflater::finished() const {
    return m_state->done;
}
bool Inflater::needsInput() const {
    return m_state->stream.avail_in == 0;
}
int32_t Inflater::getRemaining() const {
    return static_cast<int32_t>(m_state->stream.avail_in);
}

void Inflater::end() {
    // The open flag keeps inflateEnd from running twice when the destructor follows an explicit
    // end.
    if (m_state && m_state->open) {
        inflateEnd(&m_state->stream);
        m_state->open = false;
    }
}

}  // namespace platform
