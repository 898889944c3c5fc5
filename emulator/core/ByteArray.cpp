/*
 * Implements a growable byte buffer in which reads and writes share one position, and multi-byte
 * values follow the current byte order. Reads check what is left before they advance, while writes
 * overwrite up to the end and then extend the length. A buffer built around a caller's array
 * writes into that array in place until it has to grow; it then moves to storage of its own and
 * clears m_wrapsCallerArray. Floats, doubles and longs go through the 32-bit helpers, and strings
 * through the modified UTF-8 pair readUTF and writeUTF. Compression replaces the whole array with
 * a new one.
 */
#include "emulator/core/ByteArray.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/Errors.h"

namespace core {
namespace {

// Chunk size in bytes for copying from streams and for draining the deflater and inflater.
constexpr int32_t STEP = 4096;

void checkRange(const Bytes& b, int32_t off, int32_t n) {
    // The sum is formed in 64 bits, so a large offset plus a large length cannot wrap round and
    // pass the test. An empty range at the very end is allowed.
    if (off < 0 || n < 0 || static_cast<int64_t>(off) + n > static_cast<int64_t>(b.size())) {
        throw base::ArrayIndexOutOfBoundsException("offset " + std::to_string(off) + ", length " +
                                                   std::to_string(n) + ", array " +
                                                   std::to_string(b.size()));
    }
}

}  // namespace

ByteArray::ByteArray() : m_data(std::make_shared<Bytes>()) {
    reset();
}

ByteArray::ByteArray(int32_t size) {
    if (size < 0) throw base::NegativeArraySizeException(std::to_string(size));
    m_data = std::make_shared<Bytes>(static_cast<size_t>(size), 0);
    reset();
}

// No bytes are copied: the flag records that the storage belongs to the caller, and the growing
// paths test it before they change the array's length.
ByteArray::ByteArray(SharedBytes bytes) : m_data(std::move(bytes)), m_wrapsCallerArray(true) {
    if (!m_data) throw base::NullPointerException("ByteArray of null array");
    reset();
}

// Rewinds and returns to big-endian, but keeps the contents and the length.
void ByteArray::reset() {
    m_position = 0;
    m_byteOrder = BIG_ENDIAN;
}

void ByteArray::setPosition(int32_t p) {
    // A position equal to the length is valid: it is where appending starts and where nothing is
    // left to read.
    if (p < 0 || p > size()) {
        throw base::EOFException("position " + std::to_string(p) + " outside 0.." +
                                 std::to_string(size()));
    }
    m_position = p;
}

void ByteArray::setLength(int32_t n) {
    if (n < 0) throw base::NegativeArraySizeException(std::to_string(n));
    if (n == size()) return;
    // The buffer gets a new array of exactly n bytes: a wrapped caller array
    // stays as the caller left it.
    auto fresh = std::make_shared<Bytes>(static_cast<size_t>(n), 0);
    // Shrinking drops the tail, and growing leaves the added bytes zero.
    const int32_t kept = std::min(n, size());
    if (kept > 0) std::memcpy(fresh->data(), m_data->data(), static_cast<size_t>(kept));
    m_data = std::move(fresh);
    m_wrapsCallerArray = false;
    // Keeps the position within the buffer after a cut: at position 8, setLength(5) moves it to 5.
    if (m_position > n) m_position = n;
}

// Compares by subtraction, so a huge n cannot overflow. Called before the position moves, it
// leaves a failed read where it started.
void ByteArray::checkAvailable(int32_t n) const {
    if (n < 0 || size() - m_position < n) {
        throw base::EOFException("need " + std::to_string(n) + " bytes, " +
                                 std::to_string(size() - m_position) + " available");
    }
}

void ByteArray::ensureCapacity(int32_t n) {
    // Extends the length only by what is lacking. With size 10 and position 8, four more bytes
    // call grow(2); bytes overwritten inside the buffer cost nothing.
    if (static_cast<int64_t>(m_position) + n > size()) grow(m_position + n - size());
}

// Also called with 0, which adds no length but still detaches the buffer from a caller's array.
void ByteArray::grow(int32_t extra) {
    int64_t wanted = static_cast<int64_t>(size()) + extra;
    if (wanted > std::numeric_limits<int32_t>::max()) {
        throw base::OutOfMemoryError("byte buffer larger than 2 GiB");
    }
    if (m_wrapsCallerArray) {
        // Leave the caller's array alone: copy into storage of our own.
        auto own = std::make_shared<Bytes>();
        // Room for twice the wanted size is reserved so that following appends need not reallocate
        // at once. Growing a wrapped array of 100 bytes by 2 reserves 204 while the length becomes
        // 102.
        own->reserve(static_cast<size_t>(wanted) * 2);
        own->assign(m_data->begin(), m_data->end());
        m_data = std::move(own);
        m_wrapsCallerArray = false;
    }
    // std::vector keeps geometric capacity behind the exact size.
    m_data->resize(static_cast<size_t>(wanted), 0);
}

// --- reads -----------------------------------------------------------------

void ByteArray::read(int8_t* dst, int32_t n) {
    checkAvailable(n);
    if (n > 0) std::memcpy(dst, at(), static_cast<size_t>(n));
    m_position += n;
}

int32_t ByteArray::read(Bytes& b, int32_t off, int32_t n) {
    checkRange(b, off, n);
    if (n == 0) return 0;
    read(b.data() + off, n);
    return n;
}

int32_t ByteArray::read(Bytes& b) {
    return read(b, 0, static_cast<int32_t>(b.size()));
}

// Passes on everything from the position to the end in one write and leaves the position at the
// end.
void ByteArray::read(base::OutputStream& out) {
    int32_t n = size() - m_position;
    if (n > 0) out.write(at(), n);
    m_position = size();
}

int8_t ByteArray::readByte() {
    checkAvailable(1);
    return (*m_data)[m_position++];
}

bool ByteArray::readBoolean() {
    return readByte() != 0;
}

int16_t ByteArray::readShort() {
    checkAvailable(2);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(at());
    // The bytes are read as unsigned, since a negative int8_t would spread its sign bits over the
    // other half. 0x12 0x34 is 0x1234 in big-endian order and 0x3412 otherwise.
    uint16_t v = m_byteOrder == BIG_ENDIAN ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0];
    m_position += 2;
    return static_cast<int16_t>(v);
}

// Shared by the int, float and long reads, so the byte order is applied here for each of them.
// Bytes 12 34 56 78 in hex give 0x12345678, or 0x78563412 in little-endian order.
uint32_t ByteArray::readBits32() {
    checkAvailable(4);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(at());
    uint32_t v =
        m_byteOrder == BIG_ENDIAN
            ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
            : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    m_position += 4;
    return v;
}

int32_t ByteArray::readInt() {
    return static_cast<int32_t>(readBits32());
}

int64_t ByteArray::readLong() {
    // Checks all eight bytes up front; otherwise a failure in the second half would leave the
    // position four bytes on.
    checkAvailable(8);
    uint64_t first = readBits32();
    uint64_t second = readBits32();
    // readBits32 has ordered the bytes within each half, so only the order of the halves remains:
    // the high one comes first in big-endian data.
    uint64_t v = m_byteOrder == BIG_ENDIAN ? (first << 32) | second : (second << 32) | first;
    return static_cast<int64_t>(v);
}

float ByteArray::readFloat() {
    return std::bit_cast<float>(readBits32());
}

double ByteArray::readDouble() {
    return std::bit_cast<double>(readLong());
}

// Reads a two-byte length, counted in bytes and not characters, followed by modified UTF-8. On
// malformed or short input the position returns to the length field before the exception leaves.
std::u16string ByteArray::readUTF() {
    const int32_t start = m_position;
    std::u16string out;
    auto fail = [&](const char* what) {
        m_position = start;
        throw base::UTFDataFormatException(what);
    };
    try {
        // Through uint16_t the length covers 0 to 65535; kept as a signed short, anything above
        // 32767 would turn negative.
        int32_t n = static_cast<uint16_t>(readShort());
        checkAvailable(n);
        int32_t end = m_position + n;
        out.reserve(static_cast<size_t>(n));
        // The length test comes before each character, so the last character's
        // continuation bytes may come from beyond the declared n bytes.
        while (m_position < end) {
            int lead = static_cast<uint8_t>(readByte());
            if (lead < 0x80) {
                out += static_cast<char16_t>(lead);
            } else if ((lead & 0xE0) == 0xC0) {
                int b2 = static_cast<uint8_t>(readByte());
                if ((b2 & 0xC0) != 0x80) fail("malformed input: bad continuation byte");
                out += static_cast<char16_t>(((lead & 0x1F) << 6) | (b2 & 0x3F));
            } else if ((lead & 0xF0) == 0xE0) {
                int b2 = static_cast<uint8_t>(readByte());
                int b3 = static_cast<uint8_t>(readByte());
                if ((b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80) {
                    fail("malformed input: bad continuation byte");
                }
                // Joins 4 + 6 + 6 bits: E2 82 AC in hex becomes 0x20AC. A surrogate pair arrives
                // as two such groups, one for each half.
                out +=
                    static_cast<char16_t>(((lead & 0x0F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F));
            } else {
                // Reached for lead bytes 0x80 to 0xBF and 0xF0 to 0xFF; this format has no
                // four-byte sequences.
                fail("malformed input: bad lead byte");
            }
        }
    } catch (const base::EOFException&) {
        m_position = start;
        throw;
    }
    return out;
}

// --- writes ----------------------------------------------------------------

void ByteArray::write(const int8_t* src, int32_t n) {
    if (n <= 0) return;
    if (static_cast<int64_t>(m_position) + n > std::numeric_limits<int32_t>::max()) {
        throw base::OutOfMemoryError("byte buffer larger than 2 GiB");
    }
    // Detaches first, because the insert below would otherwise lengthen the caller's array. A
    // write that fits inside the array does go into the caller's storage.
    if (m_wrapsCallerArray && m_position + n > size()) grow(0);
    // Overwrite what lies before the end, append the rest in one pass.
    int32_t inside = std::min(n, size() - m_position);
    if (inside > 0) std::memcpy(at(), src, static_cast<size_t>(inside));
    // With size 10, position 8 and n = 5, two bytes are overwritten and three appended, so length
    // and position both end at 13.
    if (inside < n) m_data->insert(m_data->end(), src + inside, src + n);
    m_position += n;
}

void ByteArray::write(const Bytes& b, int32_t off, int32_t n) {
    checkRange(b, off, n);
    write(b.data() + off, n);
}

void ByteArray::write(const Bytes& b) {
    write(b, 0, static_cast<int32_t>(b.size()));
}

void ByteArray::write(base::InputStream& in) {
    int8_t chunk[STEP];
    for (;;) {
        int32_t n = in.read(chunk, STEP);
        // Only a negative count means the end of the stream; a read of 0 bytes writes nothing and
        // the loop goes on.
        if (n < 0) break;
        write(chunk, n);
    }
}

void ByteArray::writeBoolean(bool v) {
    // True is stored as 0xFF, not 1; readBoolean accepts any nonzero byte.
    writeByte(v ? 0xFF : 0x00);
}

// Keeps the low 16 bits of v, so signed and unsigned values in that range store the same bytes.
void ByteArray::writeShort(int32_t v) {
    ensureCapacity(2);
    int8_t* p = at();
    if (m_byteOrder == BIG_ENDIAN) {
        p[0] = static_cast<int8_t>(v >> 8);
        p[1] = static_cast<int8_t>(v);
    } else {
        p[0] = static_cast<int8_t>(v);
        p[1] = static_cast<int8_t>(v >> 8);
    }
    m_position += 2;
}

void ByteArray::writeBits32(uint32_t v) {
    ensureCapacity(4);
    int8_t* p = at();
    for (int i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0 in big-endian order and 0, 8, 16, 24 otherwise.
        int shift = m_byteOrder == BIG_ENDIAN ? 24 - 8 * i : 8 * i;
        p[i] = static_cast<int8_t>(v >> shift);
    }
    m_position += 4;
}

void ByteArray::writeInt(int32_t v) {
    writeBits32(static_cast<uint32_t>(v));
}

void ByteArray::writeLong(int64_t v) {
    uint64_t bits = static_cast<uint64_t>(v);
    uint32_t high = static_cast<uint32_t>(bits >> 32);
    uint32_t low = static_cast<uint32_t>(bits);
    // Makes room for both halves at once, so that running out of space cannot leave half a value
    // written.
    ensureCapacity(8);
    if (m_byteOrder == BIG_ENDIAN) {
        writeBits32(high);
        writeBits32(low);
    } else {
        writeBits32(low);
        writeBits32(high);
    }
}

void ByteArray::writeFloat(float f) {
    // Every NaN is stored as the one pattern 0x7FC00000, so the output does not depend on a NaN's
    // payload bits. writeDouble does the same with its own pattern.
    writeBits32(std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f));
}

void ByteArray::writeDouble(double d) {
    writeLong(std::isnan(d) ? 0x7FF8000000000000LL : std::bit_cast<int64_t>(d));
}

int64_t ByteArray::modifiedUtf8Length(std::u16string_view s) {
    int64_t n = 0;
    // Zero falls into the two-byte case, so the encoded text holds no zero byte. The ranges must
    // match the branches in writeUTF, which sizes the buffer from this count.
    for (char16_t c : s) n += (c >= 0x0001 && c <= 0x007F) ? 1 : (c <= 0x07FF ? 2 : 3);
    return n;
}

void ByteArray::writeUTF(std::u16string_view s) {
    int64_t n = modifiedUtf8Length(s);
    // The length field has 16 bits, so 65535 encoded bytes is the limit. The test comes before
    // anything is written.
    if (n >= 65536) {
        throw base::UTFDataFormatException("encoded string too long: " + std::to_string(n) +
                                           " bytes");
    }
    ensureCapacity(static_cast<int32_t>(2 + n));
    writeShort(static_cast<int32_t>(n));
    // Taken only after the space is reserved and the length written, since growing may move the
    // storage. The loop writes through this pointer, and the position is advanced once at the end.
    int8_t* p = at();
    for (char16_t c : s) {
        if (c >= 0x0001 && c <= 0x007F) {
            *p++ = static_cast<int8_t>(c);
        } else if (c <= 0x07FF) {
            *p++ = static_cast<int8_t>(0xC0 | (c >> 6));
            *p++ = static_cast<int8_t>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<int8_t>(0xE0 | (c >> 12));
            *p++ = static_cast<int8_t>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<int8_t>(0x80 | (c & 0x3F));
        }
    }
    m_position += static_cast<int32_t>(n);
}

// --- compression -----------------------------------------------------------

namespace {

// Resets the deflater before use and ends it afterwards, including one that the caller passed in.
Bytes deflateAll(const int8_t* src, int32_t n, platform::Deflater& deflater) {
    deflater.reset();
    deflater.setInput(src, n);
    deflater.finish();
    Bytes out;
    int8_t chunk[STEP];
    while (!deflater.finished()) {
        int32_t got = deflater.deflate(chunk, STEP);
        out.insert(out.end(), chunk, chunk + got);
    }
    deflater.end();
    return out;
}

Bytes inflateAll(const int8_t* src, int32_t n, platform::Inflater& inflater) {
    inflater.reset();
    inflater.setInput(src, n);
    Bytes out;
    int8_t chunk[STEP];
    try {
        while (!inflater.finished()) {
            int32_t got = inflater.inflate(chunk, STEP);
            out.insert(out.end(), chunk, chunk + got);
            // No output, no end marker and a wish for more input mean that the data was cut short;
            // without this test the loop would never finish.
            if (got == 0 && !inflater.finished() && inflater.needsInput()) {
                throw base::EOFException("Unexpected end of ZLIB input stream");
            }
        }
    } catch (...) {
        // The inflater is ended on failure too, before the exception travels on.
        inflater.end();
        throw;
    }
    inflater.end();
    return out;
}

}  // namespace

void ByteArray::compress() {
    platform::Deflater deflater;
    compress(deflater);
}

void ByteArray::compress(platform::Deflater& deflater) {
    // The whole buffer is compressed, whatever the position. The result goes into a new array, so
    // a wrapped caller array keeps its contents.
    Bytes out = deflateAll(m_data->data(), size(), deflater);
    m_data = std::make_shared<Bytes>(std::move(out));
    m_wrapsCallerArray = false;
    m_position = size();
}

void ByteArray::decompress() {
    platform::Inflater inflater;
    decompress(inflater);
}

void ByteArray::decompress(platform::Inflater& inflater) {
    Bytes out = inflateAll(m_data->data(), size(), inflater);
    m_data = std::make_shared<Bytes>(std::move(out));
    m_wrapsCallerArray = false;
    // Rewinds so that the unpacked data can be read straight away, whereas compress leaves the
    // position at the end.
    m_position = 0;
}

std::unique_ptr<ByteArray> ByteArray::compress(const Bytes& src, int32_t off, int32_t n,
                                               platform::Deflater& deflater) {
    checkRange(src, off, n);
    auto result = std::make_unique<ByteArray>(
        std::make_shared<Bytes>(deflateAll(src.data() + off, n, deflater)));
    // The constructor marks any array it is given as the caller's. This one was made here, so the
    // flag is cleared and growth needs no extra copy.
    result->m_wrapsCallerArray = false;
    result->m_position = result->size();
    return result;
}

std::unique_ptr<ByteArray> ByteArray::decompress(const Bytes& src, int32_t off, int32_t n,
                                                 platform::Inflater& inflater) {
    checkRange(src, off, n);
    auto result = std::make_unique<ByteArray>(
        std::make_shared<Bytes>(inflateAll(src.data() + off, n, inflater)));
    result->m_wrapsCallerArray = false;
    // The position is left at the end, unlike in the in-place form, so a reader has to move it
    // back first.
    result->m_position = result->size();
    return result;
}

}  // namespace core
