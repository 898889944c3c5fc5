#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A zlib (or raw deflate, nowrap) decompressor in the shape of the handset-era
// Inflater. Malformed data raises DataFormatError, which callers turn into
// their own I/O error.
class Inflater {
  public:
    explicit Inflater(bool nowrap = false);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void reset();
    void setInput(const int8_t* data, int32_t length);
    // Inflates into the buffer; returns the bytes written. Raises
    // base::IOException("invalid ...") for malformed data.
    int32_t inflate(int8_t* out, int32_t capacity);
    bool finished() const;
    bool needsInput() const;
    int32_t getRemaining() const;
    void end();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
