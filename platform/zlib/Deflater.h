#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A deflate compressor in the shape of the handset-era Deflater: set input,
// finish, pull output until finished, end. Wraps zlib.
class Deflater {
  public:
    static constexpr int DEFAULT_COMPRESSION = -1;

    explicit Deflater(int level = DEFAULT_COMPRESSION, bool nowrap = false);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void reset();
    // The input must stay valid until it has been consumed.
    void setInput(const int8_t* data, int32_t length);
    void finish();
    // Compresses into the buffer; returns the bytes written (0 when it needs input).
    int32_t deflate(int8_t* out, int32_t capacity);
    bool finished() const;
    bool needsInput() const;
    // Releases the compressor; it cannot be used again.
    void end();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
