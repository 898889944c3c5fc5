/*
 * Feeds libmpg123 from a reader function and hands out the samples it decodes. The library pulls
 * its input through readCallback whenever the constructor, read or probe makes it need more, so
 * data flows from the source through m_reader and the handle into the caller's buffer. Once
 * decoding ends for whatever reason, m_ended keeps it ended.
 */
#include "platform/mpeg/MpegDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "base/Errors.h"
#include "platform/mpeg/AudioInputStream.h"

namespace platform {

namespace {

void initLibrary() {
    // The library's setup is process-wide, so decoders made on several threads share one call.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

long MpegDecoder::readCallback(void* handle, void* buffer, size_t count) {
    auto* self = static_cast<MpegDecoder*>(handle);
    size_t done = 0;
    auto* out = static_cast<int8_t*>(buffer);
    while (done < count) {
        // The reader counts in int32_t, so a large request is split into pieces of at most 1 MiB.
        int32_t want = static_cast<int32_t>(std::min<size_t>(count - done, 1 << 20));
        int32_t n = self->m_reader(out + done, want);
        // End and failure look the same here: the library gets what was gathered so far, or 0.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

MpegDecoder::MpegDecoder(Reader reader, Mode mode, const AudioFormat* target)
    : m_reader(std::move(reader)) {
    initLibrary();
    int error = MPG123_OK;
    m_handle = mpg123_new(nullptr, &error);
    if (!m_handle)
        throw base::IOException(std::string("MPEG decoder: ") + mpg123_plain_strerror(error));
    long flags = MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_PEEK_END | MPG123_SKIP_ID3V2;
    // Without this flag the library would search ahead for a frame, and a probe would accept data
    // that has garbage in front.
    if (mode == Mode::Probe) flags |= MPG123_NO_RESYNC;
    mpg123_param(m_handle, MPG123_FLAGS, flags, 0);
    if (target) {
        // Exactly the requested layout; libmpg123 converts channels and rate if
        // the stream changes mid-way.
        mpg123_format_none(m_handle);
        mpg123_format(m_handle, target->sampleRate,
                      target->channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_replace_reader_handle(m_handle, &MpegDecoder::readCallback, nullptr, nullptr) !=
            MPG123_OK ||
        mpg123_open_handle(m_handle, this) != MPG123_OK) {
        // The message is fetched through the handle, so it must be copied before the handle is
        // deleted. The destructor does not run when this constructor throws, hence the deletion
        // here.
        std::string message = mpg123_strerror(m_handle);
        mpg123_delete(m_handle);
        throw base::IOException("MPEG decoder: " + message);
    }
}

MpegDecoder::MpegDecoder(std::shared_ptr<AudioInputStream> source, const AudioFormat& target)
    : MpegDecoder([s = source.get()](int8_t* b, int32_t n) { return s->read(b, n); }, Mode::Decode,
                  &target) {
    m_source = std::move(source);
}

MpegDecoder::~MpegDecoder() {
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
}

int32_t MpegDecoder::read(int8_t* buffer, int32_t count) {
    if (m_ended || count <= 0) return m_ended ? -1 : 0;
    // A few rounds at most: format notices and frames that give no samples.
    for (int round = 0; round < 64; ++round) {
        size_t done = 0;
        int result = mpg123_read(m_handle, buffer, static_cast<size_t>(count), &done);
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            // The first call typically reports the new format without samples; returning 0 for it
            // would look like an empty read, so the loop asks again.
            if (done > 0) return static_cast<int32_t>(done);
            continue;
        }
        // The end, or data that no longer decodes: what was decoded plays and
        // the stream ends there.
        m_ended = true;
        return done > 0 ? static_cast<int32_t>(done) : -1;
    }
    m_ended = true;
    return -1;
}

std::optional<AudioFormat> MpegDecoder::probe(const Reader& reader) {
    MpegDecoder decoder(reader, Mode::Probe, nullptr);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Makes the library read up to the first frame, so the reader is left further on and the
    // caller has to rewind it.
    if (mpg123_getformat(decoder.m_handle, &rate, &channels, &encoding) != MPG123_OK)
        return std::nullopt;
    if (rate <= 0 || channels < 1 || channels > 2) return std::nullopt;
    AudioFormat format;
    format.encoding = AudioFormat::Encoding::Mpeg;
    format.sampleRate = static_cast<int32_t>(rate);
    format.channels = channels;
    format.sampleSizeInBits = 16;
    return format;
}

}  // namespace platform
