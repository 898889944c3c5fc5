#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Streams.h"
#include "platform/zlib/Deflater.h"
#include "platform/zlib/Inflater.h"

// glibc's <endian.h> defines these two as macros; the buffer's own constants
// carry the same names.
#undef BIG_ENDIAN
#undef LITTLE_ENDIAN

namespace core {

using Bytes = std::vector<int8_t>;
using SharedBytes = std::shared_ptr<Bytes>;

// A growable byte buffer with a read/write position and a byte order. Its
// length is always exactly what writes and setLength made it; spare capacity
// is kept out of sight so long runs of small writes stay linear.
class ByteArray {
  public:
    static constexpr int32_t BIG_ENDIAN = 0;
    static constexpr int32_t LITTLE_ENDIAN = 1;

    ByteArray();
    explicit ByteArray(int32_t size);
    // Wraps the caller's array itself; the two share storage until the buffer grows.
    explicit ByteArray(SharedBytes bytes);
    virtual ~ByteArray() = default;

    virtual int32_t available() const { return length() - m_position; }
    virtual void compress();
    virtual void compress(platform::Deflater& deflater);
    virtual void decompress();
    virtual void decompress(platform::Inflater& inflater);
    virtual int32_t getByteOrder() const { return m_byteOrder; }
    // The buffer array itself; stale once the buffer has grown.
    virtual const SharedBytes& getData() const { return m_data; }
    virtual int32_t length() const { return static_cast<int32_t>(m_data->size()); }
    virtual int32_t position() const { return m_position; }
    virtual void read(base::OutputStream& out);
    virtual int32_t read(Bytes& b);
    virtual int32_t read(Bytes& b, int32_t off, int32_t n);
    virtual bool readBoolean();
    virtual int8_t readByte();
    virtual double readDouble();
    virtual float readFloat();
    virtual int32_t readInt();
    virtual int64_t readLong();
    virtual int16_t readShort();
    virtual std::u16string readUTF();
    virtual void reset();
    virtual void setByteOrder(int32_t order) { m_byteOrder = order; }
    virtual void setLength(int32_t n);
    virtual void setPosition(int32_t p);
    virtual void truncate() { setLength(m_position); }
    virtual void write(base::InputStream& in);
    virtual void write(const Bytes& b);
    virtual void write(const Bytes& b, int32_t off, int32_t n);
    virtual void writeBoolean(bool v);
    // Inline: long runs of single-byte writes are the common way to build data.
    // A byte store may alias any object, so the buffer and the position are
    // read once into locals and the position is written once at the end.
    virtual void writeByte(int32_t v) {
        const int32_t position = m_position;
        if (m_wrapsCallerArray && position >= size()) grow(0);
        Bytes& data = *m_data;
        if (static_cast<size_t>(position) < data.size()) {
            data[static_cast<size_t>(position)] = static_cast<int8_t>(v);
        } else {
            data.push_back(static_cast<int8_t>(v));
        }
        m_position = position + 1;
    }
    virtual void writeDouble(double d);
    virtual void writeFloat(float f);
    virtual void writeInt(int32_t v);
    virtual void writeLong(int64_t v);
    virtual void writeShort(int32_t v);
    virtual void writeUTF(std::u16string_view s);

    void checkAvailable(int32_t n) const;
    void ensureCapacity(int32_t n);

    // Raw-pointer forms for callers that hold plain memory.
    void read(int8_t* dst, int32_t n);
    void write(const int8_t* src, int32_t n);

    static std::unique_ptr<ByteArray> compress(const Bytes& src, int32_t off, int32_t n,
                                               platform::Deflater& deflater);
    static std::unique_ptr<ByteArray> decompress(const Bytes& src, int32_t off, int32_t n,
                                                 platform::Inflater& inflater);

    // Length of s in modified UTF-8.
    static int64_t modifiedUtf8Length(std::u16string_view s);

  private:
    // The length, without a virtual call.
    int32_t size() const { return static_cast<int32_t>(m_data->size()); }
    // Makes room for n more bytes at the position (length grows exactly).
    void grow(int32_t n);
    int8_t* at() { return m_data->data() + m_position; }
    const int8_t* at() const { return m_data->data() + m_position; }
    uint32_t readBits32();
    void writeBits32(uint32_t v);

    SharedBytes m_data;
    bool m_wrapsCallerArray = false;
    int32_t m_position = 0;
    int32_t m_byteOrder = BIG_ENDIAN;
};

}  // namespace core
