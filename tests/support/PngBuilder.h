/*
 * Assembles a PNG in memory, starting from the signature. ihdr and idat lay out their data and
 * pass it to chunk, which frames it with length, type and CRC, while raw appends bytes unframed.
 * Chunks land in the order of the calls, and neither order nor values are checked.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

// Writes PNG files chunk by chunk, so a test can make exactly the file it
// needs, malformed ones included.
class PngBuilder {
  public:
    PngBuilder() : m_bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A} {}

    static std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw, int level = 6) {
        // compressBound gives the worst-case size; compress2 then lowers it to the length really
        // used, and the buffer is cut to that.
        uLongf size = compressBound(uLong(raw.size()));
        std::vector<uint8_t> out(size);
        compress2(out.data(), &size, raw.data(), uLong(raw.size()), level);
        out.resize(size);
        return out;
    }

    PngBuilder& chunk(std::string_view type, const std::vector<uint8_t>& data,
                      bool validCrc = true) {
        put32(uint32_t(data.size()));
        // The CRC covers type and data but not the length, so the start is taken after the length
        // is written.
        const size_t start = m_bytes.size();
        m_bytes.insert(m_bytes.end(), type.begin(), type.end());
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        const uint32_t crc =
            uint32_t(crc32(0, m_bytes.data() + start, uInt(m_bytes.size() - start)));
        // Inverting flips each bit, so the stored CRC is certain to be wrong.
        put32(validCrc ? crc : ~crc);
        return *this;
    }

    PngBuilder& ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                     uint8_t interlace = 0, uint8_t compression = 0, uint8_t filter = 0) {
        std::vector<uint8_t> d;
        for (uint32_t v : {width, height}) {
            for (int s = 24; s >= 0; s -= 8) d.push_back(uint8_t(v >> s));
        }
        // The file order differs from the parameter order: interlace goes last.
        d.insert(d.end(), {depth, colorType, compression, filter, interlace});
        return chunk("IHDR", d);
    }

    // Scan lines (each with its filter byte) compressed into one IDAT.
    PngBuilder& idat(const std::vector<uint8_t>& scanlines, int level = 6) {
        return chunk("IDAT", deflate(scanlines, level));
    }

    PngBuilder& iend() { return chunk("IEND", {}); }

    PngBuilder& raw(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<int8_t> signedBytes() const { return {m_bytes.begin(), m_bytes.end()}; }

  private:
    void put32(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) m_bytes.push_back(uint8_t(v >> s));
    }

    std::vector<uint8_t> m_bytes;
};

}  // namespace testsupport
