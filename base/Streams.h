#pragma once

#include <cstdint>

namespace base {

// Byte streams in the handset API's shape: read returns the count read or -1
// at the end; failures are IOExceptions.
class InputStream {
  public:
    virtual ~InputStream() = default;
    virtual int32_t read(int8_t* buffer, int32_t count) = 0;
    // Skips up to count bytes forward; returns how many were skipped.
    virtual int64_t skip(int64_t count);
    virtual int32_t available() { return 0; }
    virtual void close() {}
    // One byte 0..255, or -1 at the end.
    int32_t read();
};

class OutputStream {
  public:
    virtual ~OutputStream() = default;
    virtual void write(const int8_t* buffer, int32_t count) = 0;
    virtual void flush() {}
    virtual void close() {}
};

}  // namespace base
