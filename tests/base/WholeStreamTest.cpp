/*
 * Checks that readWholeStream appends everything a stream delivers, whatever sizes the reads come
 * in, and keeps the bytes already received when a read throws. ChunkedStream plays the source, and
 * pattern supplies bytes whose order can be verified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/Errors.h"
#include "base/WholeStream.h"

namespace {

// Hands out its bytes at most `step` at a time, then throws once `failAt`
// bytes have gone out (never when failAt is negative).
class ChunkedStream final : public base::InputStream {
  public:
    ChunkedStream(std::vector<int8_t> bytes, int32_t step, int32_t failAt)
        : m_bytes(std::move(bytes)), m_step(step), m_failAt(failAt) {}

    int32_t read(int8_t* buffer, int32_t count) override {
        // Tested before the end of the data, so a failAt equal to the size throws instead of
        // returning -1. A read is not cut short at failAt, so the exact failing point depends on
        // step.
        if (m_failAt >= 0 && m_at >= static_cast<size_t>(m_failAt)) {
            throw base::IOException("device gone");
        }
        if (m_at == m_bytes.size()) return -1;
        const size_t n = std::min(
            {static_cast<size_t>(count), static_cast<size_t>(m_step), m_bytes.size() - m_at});
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at), n, buffer);
        m_at += n;
        return static_cast<int32_t>(n);
    }

  private:
    std::vector<int8_t> m_bytes;
    int32_t m_step;
    int32_t m_failAt;
    size_t m_at = 0;
};

std::vector<int8_t> pattern(size_t size) {
    std::vector<int8_t> bytes(size);
    // Multiplying by 7 modulo 256 repeats only every 256 bytes, so most lost or shifted chunks
    // change the result.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<int8_t>(i * 7);
    return bytes;
}

TEST(WholeStream, ReadsToTheEndWhateverTheChunkSize) {
    struct Case {
        size_t size;
        int32_t step;
    };
    for (const Case c :
         {Case{0, 1}, Case{1, 1}, Case{5000, 1}, Case{10000, 4096}, Case{9000, 100000}}) {
        ChunkedStream in(pattern(c.size), c.step, -1);
        // The 42 already in the output must survive, which proves that reading appends.
        std::vector<int8_t> out = {42};
        base::readWholeStream(in, out);
        std::vector<int8_t> expected = {42};
        const std::vector<int8_t> body = pattern(c.size);
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(out, expected) << "size " << c.size << ", step " << c.step;
    }
}

TEST(WholeStream, AFailingReadKeepsWhatCameBefore) {
    ChunkedStream in(pattern(300), 100, 200);
    std::vector<int8_t> out;
    EXPECT_THROW(base::readWholeStream(in, out), base::IOException);
    const std::vector<int8_t> all = pattern(300);
    // With steps of 100, two reads deliver 200 bytes and the third throws.
    EXPECT_EQ(out, std::vector<int8_t>(all.begin(), all.begin() + 200));
}

}  // namespace
