/*
 * Adapts a plain byte stream into typed big-endian reads. The single-call methods pass straight
 * through to the wrapped stream and may deliver less than asked, while the typed reads are built
 * on readUnsignedByte and readFully, which turn the end of the data into an EOFException.
 */
#include "toolkit/DataInputStream.h"

#include <vector>

#include "base/Errors.h"
#include "emulator/core/ByteArray.h"

namespace toolkit {

int32_t DataInputStream::read(int8_t* buffer, int32_t count) {
    return m_in->read(buffer, count);
}

int64_t DataInputStream::skip(int64_t count) {
    return m_in->skip(count);
}

int32_t DataInputStream::available() {
    return m_in->available();
}

void DataInputStream::close() {
    m_in->close();
}

void DataInputStream::readFully(int8_t* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        // One read may return fewer bytes than asked, so each pass requests only the remainder. On
        // an exception the bytes already fetched stay consumed.
        int32_t n = m_in->read(buffer + done, count - done);
        if (n <= 0) throw base::EOFException("end of data");
        done += n;
    }
}

int64_t DataInputStream::skipFully(int64_t count) {
    int64_t skipped = 0;
    while (skipped < count) {
        int64_t n = m_in->skip(count - skipped);
        if (n <= 0) break;
        skipped += n;
    }
    return skipped;
}

int32_t DataInputStream::readUnsignedByte() {
    int32_t b = m_in->read();
    if (b < 0) throw base::EOFException("end of data");
    return b;
}

int8_t DataInputStream::readByte() {
    return static_cast<int8_t>(readUnsignedByte());
}

int32_t DataInputStream::readUnsignedShort() {
    // The high byte needs its own statement because the operands of | have no fixed evaluation
    // order; bytes 01 2C give 300.
    int32_t hi = readUnsignedByte();
    return (hi << 8) | readUnsignedByte();
}

int16_t DataInputStream::readShort() {
    return static_cast<int16_t>(readUnsignedShort());
}

int32_t DataInputStream::readInt() {
    // Unsigned, so that shifting a set bit into the top position is well defined.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint32_t>(readUnsignedByte());
    return static_cast<int32_t>(v);
}

std::u16string DataInputStream::readUTF() {
    const int32_t n = readUnsignedShort();
    // ByteArray::readUTF expects the count in front of the text, so the two bytes already consumed
    // are rebuilt here; a count of 300 becomes 01 2C.
    auto bytes = std::make_shared<core::Bytes>(static_cast<size_t>(n) + 2);
    (*bytes)[0] = static_cast<int8_t>(n >> 8);
    (*bytes)[1] = static_cast<int8_t>(n);
    readFully(bytes->data() + 2, n);
    core::ByteArray text(bytes);
    return text.readUTF();
}

}  // namespace toolkit
