/*
 * Works out what a byte stream holds by trial reading, then wraps it as audio. The stream is made
 * markable and marked at its start; the WAVE check runs first, then the MPEG check, with a reset
 * before each new attempt, so each one sees the same first bytes. A WAVE file comes back
 * positioned at its samples, MPEG data at its very start. The second overload then hands back such
 * a source unchanged or puts a decoder on top of it.
 */
#include "platform/mpeg/AudioSystem.h"

#include <array>
#include <cstring>

#include "platform/mpeg/BufferedInputStream.h"
#include "platform/mpeg/MpegDecoder.h"

namespace platform {

namespace {

// Bytes that may be read after the mark before going back to it fails. An ID3v2 tag longer than
// this drops the mark, and the next reset raises IOException.
constexpr int32_t RECOGNITION_LIMIT = 10485760;

// Reads exactly n bytes; false at an early end.
bool readFully(base::InputStream& in, uint8_t* out, int32_t n) {
    int32_t done = 0;
    // A single read may give fewer bytes than asked, so the rest is asked for again; 0 counts as
    // the end too, which keeps the loop from spinning.
    while (done < n) {
        int32_t got = in.read(reinterpret_cast<int8_t*>(out) + done, n - done);
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

bool skipFully(base::InputStream& in, int64_t n) {
    std::array<uint8_t, 512> scratch{};
    while (n > 0) {
        // Skipping is done by reading, so a stream that ends early is noticed. 1200 bytes go as
        // 512, 512 and 176.
        int32_t step = static_cast<int32_t>(std::min<int64_t>(n, scratch.size()));
        if (!readFully(in, scratch.data(), step)) return false;
        n -= step;
    }
    return true;
}

uint32_t le32(const uint8_t* p) {
    // The top byte is widened first, since shifting a value of 128 or more by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A RIFF WAVE file with 16-bit PCM: the stream is left at its sample data.
std::shared_ptr<AudioInputStream> openWave(const std::shared_ptr<MarkableInputStream>& in) {
    uint8_t header[12];
    // Null means "not WAVE" and lets the caller try MPEG; past this point every failure throws
    // instead.
    if (!readFully(*in, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return nullptr;
    }
    std::optional<AudioFormat> format;
    for (;;) {
        uint8_t chunk[8];
        if (!readFully(*in, chunk, 8))
            throw UnsupportedAudioFileException("WAVE file without sample data");
        const int64_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16, and the upper bound keeps the chunk inside the
            // fmt array.
            if (size < 16 || size > 1024)
                throw UnsupportedAudioFileException("malformed WAVE format chunk");
            uint8_t fmt[1024];
            if (!readFully(*in, fmt, static_cast<int32_t>(size)))
                throw UnsupportedAudioFileException("truncated WAVE file");
            // Chunks are padded to an even length, and the pad byte is not part of the stated
            // size.
            if (size % 2 != 0) skipFully(*in, 1);
            const int32_t tag = le16(fmt);
            const int32_t channels = le16(fmt + 2);
            const int64_t rate = le32(fmt + 4);
            const int32_t bits = le16(fmt + 14);
            if (tag != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 1000 ||
                rate > 192000) {
                throw UnsupportedAudioFileException(
                    "WAVE encoding not supported (16-bit PCM, mono or stereo only)");
            }
            format = AudioFormat::pcm16(static_cast<int32_t>(rate), channels);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) throw UnsupportedAudioFileException("WAVE data before its format");
            // The stream now stands at the first sample, and size tells the audio stream how many
            // bytes belong to it.
            return std::make_shared<AudioInputStream>(in, *format, size);
        } else if (!skipFully(*in, size + (size % 2))) {
            throw UnsupportedAudioFileException("WAVE file without sample data");
        }
    }
}

// The stream must start, after any ID3v2 tag, with an MPEG audio frame header.
bool startsWithMpegFrame(base::InputStream& in) {
    uint8_t head[10];
    if (!readFully(in, head, 4)) return false;
    if (std::memcmp(head, "ID3", 3) == 0) {
        if (!readFully(in, head + 4, 6)) return false;
        for (int i = 6; i < 10; ++i) {
            if (head[i] & 0x80) return false;  // sizes are 7 bits a byte
        }
        // Four groups of 7 bits, highest first: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257. The tag's
        // own 10-byte header is not counted.
        int64_t size = (int64_t{head[6]} << 21) | (head[7] << 14) | (head[8] << 7) | head[9];
        if (head[5] & 0x10) size += 10;  // footer
        if (!skipFully(in, size) || !readFully(in, head, 4)) return false;
    }
    const bool sync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    const int version = (head[1] >> 3) & 3;  // 1 is reserved
    const int layer = (head[1] >> 1) & 3;    // 0 is reserved
    const int bitrate = head[2] >> 4;        // 15 is invalid
    const int rate = (head[2] >> 2) & 3;     // 3 is reserved
    // Bytes FF FB 90 pass: the sync bits are set, version is 3, layer 1, bitrate 9 and rate 0.
    return sync && version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

std::shared_ptr<AudioInputStream> AudioSystem::getAudioInputStream(
    std::shared_ptr<base::InputStream> stream) {
    // A source that can go back by itself (bytes in memory) is read in place;
    // any other is buffered from here on.
    auto in = std::dynamic_pointer_cast<MarkableInputStream>(stream);
    if (!in) in = std::make_shared<BufferedInputStream>(std::move(stream));
    in->mark(RECOGNITION_LIMIT);
    if (auto wave = openWave(in)) return wave;
    in->reset();
    if (startsWithMpegFrame(*in)) {
        in->reset();
        // The header check is cheap but four bytes can match by chance, so libmpg123 must also
        // accept the data before it counts as MPEG.
        auto format = MpegDecoder::probe([&](int8_t* b, int32_t n) { return in->read(b, n); });
        if (format) {
            // The probe has consumed frames that the later decoder needs, so the stream goes back
            // once more. The length is given as -1 because no size is known here.
            in->reset();
            return std::make_shared<AudioInputStream>(in, *format, -1);
        }
    }
    throw UnsupportedAudioFileException("could not get audio input stream from input stream");
}

std::shared_ptr<PcmStream> AudioSystem::getAudioInputStream(
    const AudioFormat& target, std::shared_ptr<AudioInputStream> source) {
    if (!source) throw base::NullPointerException();
    const AudioFormat& from = source->getFormat();
    if (from == target) return source;
    // Decoding changes neither rate nor channel count, so a target that differs in either is
    // refused.
    if (from.encoding == AudioFormat::Encoding::Mpeg && target.isPcm16() &&
        target.sampleRate == from.sampleRate && target.channels == from.channels) {
        return std::make_shared<MpegDecoder>(std::move(source), target);
    }
    throw base::IllegalArgumentException("Unsupported conversion");
}

}  // namespace platform
