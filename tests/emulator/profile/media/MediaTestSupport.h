#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Streams.h"

namespace mediatest {

// An in-memory stream that reports what is left as available.
class BytesStream final : public base::InputStream {
  public:
    explicit BytesStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    int32_t read(int8_t* buffer, int32_t count) override;
    int32_t available() override { return static_cast<int32_t>(m_bytes.size() - m_at); }

  private:
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

std::vector<uint8_t> readFixture(const std::string& name);
std::shared_ptr<BytesStream> streamOf(std::vector<uint8_t> bytes);
// The bytes held in memory as the sound manager hands them over: a seekable view.
std::shared_ptr<base::InputStream> memoryStreamOf(const std::vector<uint8_t>& bytes);

// Every 16-bit sample the source decodes to, read straight from the decoder.
std::vector<int16_t> decodeAll(const std::vector<uint8_t>& bytes);

// A 16-bit PCM WAVE file around the samples.
std::vector<uint8_t> waveFile(int32_t rate, int32_t channels, const std::vector<int16_t>& samples);

// Polls until the condition holds; false after the timeout, a hang guard that
// is stretched for sanitizer builds.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace mediatest
