/*
 * Pins down the buffer's byte layout, its position rules and what a failure leaves behind. Many
 * tests write values, compare the raw bytes through bytesOf, then set the position back to 0 and
 * read the values again, since reads and writes share one position. Failing calls are followed by
 * a look at the position or the content, which must be unchanged. Two small in-memory streams
 * serve the copying test, and the last tests send data through zlib and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Errors.h"
#include "emulator/core/ByteArray.h"

namespace {

using core::ByteArray;
using core::Bytes;

// Returns a copy, so a result kept by a test does not change when the buffer is written or
// compressed later.
Bytes bytesOf(const ByteArray& buffer) {
    return *buffer.getData();
}

// Takes ints so that bytes above 127 can be given in hex; 0xFF is stored as the signed byte -1.
Bytes hex(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<int8_t>(v));
    return out;
}

TEST(ByteArray, WritesAndReadsEachTypeInBothByteOrders) {
    struct Case {
        int32_t order;
        Bytes intBytes;
        Bytes shortBytes;
        Bytes longBytes;
    } cases[] = {
        {ByteArray::BIG_ENDIAN, hex({1, 2, 3, 4}), hex({0xFF, 0xFE}),
         hex({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08})},
        {ByteArray::LITTLE_ENDIAN, hex({4, 3, 2, 1}), hex({0xFE, 0xFF}),
         hex({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})},
    };
    for (const Case& c : cases) {
        ByteArray buffer;
        buffer.setByteOrder(c.order);
        buffer.writeInt(0x01020304);
        // As sixteen bits -2 is 0xFFFE, so big-endian order puts FF first and little-endian order
        // FE.
        buffer.writeShort(-2);
        buffer.writeLong(0x0102030405060708LL);
        Bytes expected = c.intBytes;
        expected.insert(expected.end(), c.shortBytes.begin(), c.shortBytes.end());
        expected.insert(expected.end(), c.longBytes.begin(), c.longBytes.end());
        EXPECT_EQ(bytesOf(buffer), expected) << "order " << c.order;
        EXPECT_EQ(buffer.length(), 14);

        buffer.setPosition(0);
        EXPECT_EQ(buffer.readInt(), 0x01020304);
        EXPECT_EQ(buffer.readShort(), -2);
        EXPECT_EQ(buffer.readLong(), 0x0102030405060708LL);
        EXPECT_EQ(buffer.available(), 0);
    }
}

TEST(ByteArray, FloatsBooleansAndBytes) {
    ByteArray buffer;
    buffer.writeFloat(1.5f);
    buffer.writeDouble(-0.25);
    // Both NaNs are asked for with a payload, so that where the library honours it, copying their
    // bits unchanged would not give the canonical form.
    buffer.writeFloat(std::nanf("7"));
    buffer.writeDouble(std::nan("9"));
    buffer.writeBoolean(true);
    buffer.writeBoolean(false);
    // Only the low eight bits are kept: 0x1FF becomes 0xFF, which reads back as -1.
    buffer.writeByte(0x1FF);
    // The float fills bytes 0 to 3 and the double 4 to 11; the NaNs start at 12 and 16, and the
    // two booleans and the byte follow from 24.
    Bytes data = bytesOf(buffer);
    // Every NaN is written in its canonical form.
    EXPECT_EQ(Bytes(data.begin() + 12, data.begin() + 16), hex({0x7F, 0xC0, 0, 0}));
    EXPECT_EQ(Bytes(data.begin() + 16, data.begin() + 24), hex({0x7F, 0xF8, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(data.begin() + 24, data.end()), hex({0xFF, 0x00, 0xFF}));

    buffer.setPosition(0);
    EXPECT_EQ(buffer.readFloat(), 1.5f);
    EXPECT_EQ(buffer.readDouble(), -0.25);
    EXPECT_TRUE(std::isnan(buffer.readFloat()));
    EXPECT_TRUE(std::isnan(buffer.readDouble()));
    EXPECT_TRUE(buffer.readBoolean());
    EXPECT_FALSE(buffer.readBoolean());
    EXPECT_EQ(buffer.readByte(), -1);

    // True is written as 0xFF, but a byte of 0x01 must read as true as well.
    ByteArray one(std::make_shared<Bytes>(hex({0x01})));
    EXPECT_TRUE(one.readBoolean());
}

// The first two bytes give the length of the encoded text in bytes, not characters. U+0000 takes
// the two-byte form C0 80, so the encoded characters contain no zero byte. For U+00E9 the upper
// bits are 3 and the lower six are 0x29, which gives C0 + 3 = C3 and 80 + 29 = A9.
TEST(ByteArray, ModifiedUtf8EncodesEveryForm) {
    struct Case {
        std::u16string text;
        Bytes encoded;
    } cases[] = {
        {std::u16string(1, u'\0'), hex({0x00, 0x02, 0xC0, 0x80})},
        {u"A", hex({0x00, 0x01, 0x41})},
        {u"\u00e9", hex({0x00, 0x02, 0xC3, 0xA9})},
        {u"\u2122", hex({0x00, 0x03, 0xE2, 0x84, 0xA2})},
        // A character above U+FFFF is its two surrogates, three bytes each.
        {u"\U0001F600", hex({0x00, 0x06, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
    };
    for (const Case& c : cases) {
        ByteArray buffer;
        buffer.writeUTF(c.text);
        EXPECT_EQ(bytesOf(buffer), c.encoded);
        buffer.setPosition(0);
        EXPECT_EQ(buffer.readUTF(), c.text);
        EXPECT_EQ(buffer.available(), 0);
    }
}

TEST(ByteArray, MalformedTextFailsAndLeavesThePosition) {
    const Bytes inputs[] = {
        hex({0x00, 0x02, 0xC3, 0x41}),        // continuation byte not 10xxxxxx
        hex({0x00, 0x03, 0xE2, 0x84, 0x41}),  // third byte bad
        hex({0x00, 0x01, 0x80}),              // lone continuation byte as lead
        hex({0x00, 0x01, 0xF0}),              // four-byte lead
    };
    for (const Bytes& input : inputs) {
        ByteArray buffer(std::make_shared<Bytes>(input));
        EXPECT_THROW(buffer.readUTF(), base::UTFDataFormatException);
        // Position 0 means that even the two length bytes do not count as read.
        EXPECT_EQ(buffer.position(), 0);
    }
    // Too long to write: nothing is written.
    ByteArray buffer;
    // Each U+2122 takes three bytes, so 21846 of them need 65538, more than the 65535 that two
    // length bytes can express.
    EXPECT_THROW(buffer.writeUTF(std::u16string(21846, u'\u2122')), base::UTFDataFormatException);
    EXPECT_EQ(buffer.length(), 0);
    buffer.writeUTF(std::u16string(21845, u'\u2122'));  // 65535 bytes is still fine
    // The text's 65535 bytes and the two of its length.
    EXPECT_EQ(buffer.length(), 65537);
}

TEST(ByteArray, ReadsPastTheEndFailBeforeReadingAnything) {
    ByteArray buffer(std::make_shared<Bytes>(hex({1, 2, 3, 4, 5, 6, 7, 8, 9})));
    buffer.readByte();
    ASSERT_EQ(buffer.available(), 8);
    buffer.readByte();  // 7 left
    using Read = std::function<void()>;
    Read reads[] = {
        [&] { buffer.readLong(); }, [&] { buffer.readDouble(); },
        [&] {
            Bytes b(8);
            buffer.read(b);
        },
        [&] { buffer.readUTF(); },  // declares 0x0304 bytes
    };
    // Seven bytes are one too few for the eight-byte reads. For readUTF the next two bytes, 3 and
    // 4, form the length 0x0304, which is 772 and far more than the five that follow.
    for (const Read& read : reads) {
        EXPECT_THROW(read(), base::EOFException);
        EXPECT_EQ(buffer.position(), 2);
    }
    buffer.setPosition(9);
    EXPECT_THROW(buffer.readByte(), base::EOFException);
    EXPECT_THROW(buffer.readShort(), base::EOFException);
    EXPECT_THROW(buffer.readInt(), base::EOFException);
    EXPECT_EQ(buffer.position(), 9);
}

TEST(ByteArray, PositionLengthAndTruncate) {
    ByteArray buffer(4);
    EXPECT_EQ(bytesOf(buffer), Bytes(4, 0));
    buffer.setPosition(4);
    // The position may equal the length, 4 here, but may not go beyond it or below 0.
    EXPECT_THROW(buffer.setPosition(5), base::EOFException);
    EXPECT_THROW(buffer.setPosition(-1), base::EOFException);
    EXPECT_EQ(buffer.position(), 4);

    buffer.setLength(2);
    EXPECT_EQ(buffer.length(), 2);
    // Shortening pulls the position, 4 until now, back to the new end.
    EXPECT_EQ(buffer.position(), 2);
    buffer.setLength(6);
    EXPECT_EQ(bytesOf(buffer), Bytes(6, 0));
    buffer.setPosition(3);
    // Cuts at the position, so three of the six bytes remain.
    buffer.truncate();
    EXPECT_EQ(buffer.length(), 3);

    ByteArray empty;  // growing from no storage at all copies nothing
    empty.setLength(5);
    EXPECT_EQ(bytesOf(empty), Bytes(5, 0));

    buffer.setByteOrder(ByteArray::LITTLE_ENDIAN);
    // Puts back the position and the byte order but keeps the three bytes.
    buffer.reset();
    EXPECT_EQ(buffer.position(), 0);
    EXPECT_EQ(buffer.getByteOrder(), ByteArray::BIG_ENDIAN);
    EXPECT_EQ(buffer.length(), 3);
}

TEST(ByteArray, WrappedArrayIsSharedUntilTheBufferGrows) {
    auto callers = std::make_shared<Bytes>(hex({1, 2, 3, 4}));
    ByteArray buffer(callers);
    buffer.writeByte(9);  // in place: shared storage
    EXPECT_EQ((*callers)[0], 9);

    // A write at the end needs a fifth byte, which the caller's array has no room for, so the
    // buffer moves to storage of its own.
    buffer.setPosition(4);
    buffer.writeByte(7);
    EXPECT_EQ(buffer.length(), 5);
    EXPECT_EQ(*callers, hex({9, 2, 3, 4}));  // the caller's array is no longer the buffer's
    EXPECT_NE(buffer.getData(), callers);
    EXPECT_EQ(bytesOf(buffer), hex({9, 2, 3, 4, 7}));
}

TEST(ByteArray, BulkReadsAndWritesCheckTheirRanges) {
    ByteArray buffer;
    Bytes source = hex({10, 20, 30, 40});
    // The numbers are an offset and a count, so 1, 2 takes 20 and 30.
    buffer.write(source, 1, 2);
    buffer.write(source, 0, 0);
    EXPECT_EQ(bytesOf(buffer), hex({20, 30}));
    // Offset 3 with count 2 would reach index 4 of a four-byte source.
    EXPECT_THROW(buffer.write(source, 3, 2), base::IndexOutOfBoundsException);
    EXPECT_THROW(buffer.write(source, -1, 1), base::IndexOutOfBoundsException);
    buffer.setPosition(0);
    Bytes target(3, 0);
    // Here the range is that of the target, so its first byte stays 0.
    EXPECT_EQ(buffer.read(target, 1, 2), 2);
    EXPECT_EQ(target, hex({0, 20, 30}));
    // The buffer is at its end by now, and a count of 0 still returns 0 rather than failing.
    EXPECT_EQ(buffer.read(target, 0, 0), 0);
    // Nothing is left to read either, so this also expects the range to be checked before the end
    // of the data.
    EXPECT_THROW(buffer.read(target, 2, 2), base::IndexOutOfBoundsException);
}

// Serves a byte vector as an input stream, handing out up to count bytes a call.
class VectorInput final : public base::InputStream {
  public:
    explicit VectorInput(Bytes data) : m_data(std::move(data)) {}
    int32_t read(int8_t* buffer, int32_t count) override {
        // Tested before the count is looked at, so -1 comes back only once everything was handed
        // out; until then a positive count yields at least one byte and a copying loop gets on.
        if (m_position == m_data.size()) return -1;
        int32_t n = std::min<int32_t>(count, static_cast<int32_t>(m_data.size() - m_position));
        std::copy_n(m_data.begin() + static_cast<std::ptrdiff_t>(m_position), n, buffer);
        m_position += static_cast<size_t>(n);
        return n;
    }

  private:
    Bytes m_data;
    size_t m_position = 0;
};

// Appends each chunk to the last, so the result does not depend on how the buffer splits its data.
class VectorOutput final : public base::OutputStream {
  public:
    void write(const int8_t* buffer, int32_t count) override {
        data.insert(data.end(), buffer, buffer + count);
    }
    Bytes data;
};

TEST(ByteArray, StreamsCopyEverythingFromThePosition) {
    Bytes big(10000);
    // The cast keeps the low eight bits: i = 19 gives 133, stored as -123.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<int8_t>(i * 7);
    VectorInput in(big);
    ByteArray buffer;
    buffer.write(in);
    EXPECT_EQ(bytesOf(buffer), big);

    buffer.setPosition(9000);
    VectorOutput out;
    buffer.read(out);
    EXPECT_EQ(out.data, Bytes(big.begin() + 9000, big.end()));
    EXPECT_EQ(buffer.position(), buffer.length());
}

TEST(ByteArray, CompressionRoundTripsTheWholeBuffer) {
    ByteArray buffer;
    // The same 251 values over and over pack well, which the length check after compressing relies
    // on.
    for (int i = 0; i < 20000; ++i) buffer.writeByte(i % 251);
    Bytes original = bytesOf(buffer);
    buffer.setPosition(5);  // compression takes the whole buffer whatever the position
    buffer.setByteOrder(ByteArray::LITTLE_ENDIAN);
    buffer.compress();
    EXPECT_LT(buffer.length(), 20000);
    // Compressing leaves the position behind the packed bytes, while decompressing leaves it at 0,
    // ready to read.
    EXPECT_EQ(buffer.position(), buffer.length());
    EXPECT_EQ(buffer.getByteOrder(), ByteArray::LITTLE_ENDIAN);
    EXPECT_EQ(static_cast<uint8_t>((*buffer.getData())[0]), 0x78);  // zlib header

    buffer.decompress();
    EXPECT_EQ(bytesOf(buffer), original);
    EXPECT_EQ(buffer.position(), 0);

    platform::Deflater deflater(9);
    // Again an offset and a count: bytes 100 to 1099 are packed.
    auto packed = ByteArray::compress(original, 100, 1000, deflater);
    EXPECT_EQ(packed->position(), packed->length());
    platform::Inflater inflater;
    auto unpacked = ByteArray::decompress(*packed->getData(), 0, packed->length(), inflater);
    EXPECT_EQ(bytesOf(*unpacked), Bytes(original.begin() + 100, original.begin() + 1100));
}

TEST(ByteArray, BadCompressedDataFailsAndKeepsTheContent) {
    ByteArray good;
    for (int i = 0; i < 3000; ++i) good.writeByte(i);
    good.compress();
    Bytes packed = bytesOf(good);

    // Half of a valid stream still has a good header, so the failure has to be noticed when the
    // input runs out.
    Bytes truncated(packed.begin(),
                    packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    Bytes corrupt = packed;
    // zlib wants the first two bytes, read as one big-endian number, to be a multiple of 31;
    // 0x7800 is 30720, which leaves 30.
    corrupt[1] = 0x00;  // header check fails
    Bytes garbage = hex({1, 2, 3, 4, 5, 6, 7, 8});
    for (const Bytes& input : {truncated, corrupt, garbage, Bytes{}}) {
        ByteArray buffer(std::make_shared<Bytes>(input));
        // Starts in the middle, so a failure that moved the position to either end would show; for
        // the empty input it is 0.
        buffer.setPosition(static_cast<int32_t>(input.size()) / 2);
        EXPECT_THROW(buffer.decompress(), base::IOException);
        EXPECT_EQ(bytesOf(buffer), input);
        EXPECT_EQ(buffer.position(), static_cast<int32_t>(input.size()) / 2);
    }
}

}  // namespace
