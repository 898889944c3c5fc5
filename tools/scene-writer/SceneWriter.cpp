/*
 * Turns chained field writes into framed objects, gathers them in an open section and appends each
 * finished section to the growing file. A Body collects one object's bytes; add() and addRaw()
 * copy them, framed, into the open buffer, and endSection() wraps that buffer with lengths and a
 * checksum. The header's total size isn't known until the end, so its position travels from
 * header() through endSection() to file(), which patches the bytes and then renews that section's
 * checksum.
 */
#include "tools/scene-writer/SceneWriter.h"

#include <zlib.h>

#include <bit>
#include <stdexcept>

namespace scenewriter {

namespace {

// Shifting instead of copying memory keeps the byte order independent of the host: 0x01020304 is
// appended as 04 03 02 01.
void put32(std::vector<uint8_t>& to, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        to.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

SceneWriter::Body& SceneWriter::Body::byte(uint32_t v) {
    // The cast keeps just the low 8 bits; rgb() and rgba() rely on this and pass shifted values
    // unmasked.
    data.push_back(static_cast<uint8_t>(v));
    return *this;
}

SceneWriter::Body& SceneWriter::Body::boolean(bool v) {
    return byte(v ? 1 : 0);
}

SceneWriter::Body& SceneWriter::Body::u16(uint32_t v) {
    byte(v & 0xFF);
    return byte((v >> 8) & 0xFF);
}

SceneWriter::Body& SceneWriter::Body::u32(uint32_t v) {
    put32(data, v);
    return *this;
}

SceneWriter::Body& SceneWriter::Body::i32(int32_t v) {
    return u32(static_cast<uint32_t>(v));
}

SceneWriter::Body& SceneWriter::Body::f32(float v) {
    // Keeps the float's exact bit pattern, so 1.0f becomes 0x3F800000 and is written as 00 00 80
    // 3F.
    return u32(std::bit_cast<uint32_t>(v));
}

SceneWriter::Body& SceneWriter::Body::floats(std::initializer_list<float> values) {
    for (float v : values) {
        f32(v);
    }
    return *this;
}

SceneWriter::Body& SceneWriter::Body::string(std::string_view utf8) {
    data.insert(data.end(), utf8.begin(), utf8.end());
    // The terminating zero marks the end of the text, as no length is written.
    return byte(0);
}

SceneWriter::Body& SceneWriter::Body::rgb(uint32_t v) {
    byte(v >> 16);
    byte(v >> 8);
    return byte(v);
}

// Takes alpha from the top byte but writes it last: 0x80112233 gives 11 22 33 80.
SceneWriter::Body& SceneWriter::Body::rgba(uint32_t argb) {
    rgb(argb);
    return byte(argb >> 24);
}

SceneWriter::Body& SceneWriter::Body::ref(uint32_t index) {
    return u32(index);
}

SceneWriter::Body& SceneWriter::Body::raw(std::initializer_list<uint8_t> bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

SceneWriter::Body& SceneWriter::Body::raw(const std::vector<uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

SceneWriter::Body& SceneWriter::Body::object3D(int32_t userID,
                                               std::initializer_list<uint32_t> tracks,
                                               const std::vector<Parameter>& parameters) {
    i32(userID);
    u32(static_cast<uint32_t>(tracks.size()));
    for (uint32_t t : tracks) {
        ref(t);
    }
    u32(static_cast<uint32_t>(parameters.size()));
    for (const Parameter& p : parameters) {
        u32(p.id);
        u32(static_cast<uint32_t>(p.value.size()));
        raw(p.value);
    }
    return *this;
}

SceneWriter::Body& SceneWriter::Body::transformable() {
    boolean(false);
    return boolean(false);
}

// The lists go out without counts and their sizes aren't checked, so the caller must pass as many
// values as the format expects. The leading true announces these fields; the closing false says
// that no general transform follows.
SceneWriter::Body& SceneWriter::Body::transformable(std::initializer_list<float> translation,
                                                    std::initializer_list<float> scale, float angle,
                                                    std::initializer_list<float> axis) {
    boolean(true);
    floats(translation);
    floats(scale);
    f32(angle);
    floats(axis);
    return boolean(false);
}

SceneWriter::Body& SceneWriter::Body::node() {
    boolean(true);
    boolean(true);
    byte(255);
    i32(-1);
    return boolean(false);
}

const std::vector<uint8_t>& SceneWriter::Body::bytes() const {
    return data;
}

SceneWriter::SceneWriter()
    : out{0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A} {}

void SceneWriter::header(bool externalReferences) {
    Body body;
    // The total size is filled in by file(), once it is known.
    body.byte(1).byte(0).boolean(externalReferences).u32(0).u32(2000).string("test writer");
    constexpr size_t TOTAL_SIZE_OFFSET = 5 + 3;  // type, length; version, flag
    // Relative to the open buffer, since the section's place in the file isn't settled yet. For a
    // header that comes first this is 8.
    totalSizeInOpen = open.size() + TOTAL_SIZE_OFFSET;
    addRaw(0, body.bytes(), static_cast<uint32_t>(body.bytes().size()));
}

uint32_t SceneWriter::add(uint8_t type, const Body& body) {
    addRaw(type, body.bytes(), static_cast<uint32_t>(body.bytes().size()));
    // Only objects added here take an index: the first call returns 2, the next 3. The header goes
    // through addRaw() and leaves the counter alone.
    return nextIndex++;
}

// The stated length is written as given, even if it differs from the body's real size.
void SceneWriter::addRaw(uint8_t type, const std::vector<uint8_t>& body, uint32_t statedLength) {
    open.push_back(type);
    put32(open, statedLength);
    open.insert(open.end(), body.begin(), body.end());
}

void SceneWriter::endSection(Compression compression) {
    if (open.empty()) {
        return;
    }
    const auto length = static_cast<uint32_t>(open.size());
    // Built before any member changes, so if deflate() throws, the open section and the file stay
    // as they were. The length passed on is the size before compression in both cases.
    const std::vector<uint8_t> bytes = compression == Compression::ZLIB
                                           ? section(1, deflate(open), length)
                                           : section(0, open, length);
    // Compressed bytes can't be patched in place, so a header in a ZLIB section keeps its total
    // size of 0. Otherwise the offset becomes absolute: 12 identifier bytes + 9 + 8 = 29 for a
    // header that opens the file.
    if (totalSizeInOpen && compression == Compression::NONE) {
        constexpr size_t SECTION_FRAMING = 9;  // scheme, two lengths
        totalSize = TotalSizeField{out.size() + SECTION_FRAMING + *totalSizeInOpen, out.size(),
                                   out.size() + bytes.size()};
    }
    totalSizeInOpen.reset();
    out.insert(out.end(), bytes.begin(), bytes.end());
    ends.push_back(out.size());
    open.clear();
}

std::vector<int8_t> SceneWriter::file() {
    endSection();
    // Runs on each call, so calling again after adding more objects updates the size.
    if (totalSize) {
        const auto size = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < 4; ++i) {
            out[totalSize->at + i] = static_cast<uint8_t>(size >> (8 * i));
        }
        // The checksum covers the size field just changed, so it must be recomputed after the
        // patch. Its own 4 bytes at the section's end are left out.
        const std::vector<uint8_t> covered(
            out.begin() + static_cast<ptrdiff_t>(totalSize->sectionStart),
            out.begin() + static_cast<ptrdiff_t>(totalSize->sectionEnd - 4));
        const uint32_t checksum = adler32(covered, covered.size());
        for (size_t i = 0; i < 4; ++i) {
            out[totalSize->sectionEnd - 4 + i] = static_cast<uint8_t>(checksum >> (8 * i));
        }
    }
    return std::vector<int8_t>(out.begin(), out.end());
}

const std::vector<size_t>& SceneWriter::sectionEnds() const {
    return ends;
}

std::vector<uint8_t> SceneWriter::section(uint8_t scheme, const std::vector<uint8_t>& objects,
                                          uint32_t uncompressedLength) {
    std::vector<uint8_t> s{scheme};
    // The 13 bytes are the scheme (1), the two lengths (4 each) and the checksum (4), so this
    // length spans the whole section.
    put32(s, static_cast<uint32_t>(objects.size() + 13));
    put32(s, uncompressedLength);
    s.insert(s.end(), objects.begin(), objects.end());
    // Computed before it is appended, over the scheme, both lengths and the objects as stored,
    // compressed or not.
    put32(s, adler32(s, s.size()));
    return s;
}

std::vector<uint8_t> SceneWriter::object(uint8_t type, const Body& body) {
    std::vector<uint8_t> out{type};
    put32(out, static_cast<uint32_t>(body.bytes().size()));
    out.insert(out.end(), body.bytes().begin(), body.bytes().end());
    return out;
}

std::vector<int8_t> SceneWriter::afterHeader(const std::vector<uint8_t>& sectionBytes) {
    SceneWriter w;
    w.header();
    std::vector<int8_t> file = w.file();
    file.insert(file.end(), sectionBytes.begin(), sectionBytes.end());
    return file;
}

std::vector<uint8_t> SceneWriter::deflate(const std::vector<uint8_t>& bytes) {
    // An upper bound for the packed size, which gives compress2 enough room; the call then
    // overwrites it with the actual size, used for the trim below.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) !=
        Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    packed.resize(size);
    return packed;
}

uint32_t SceneWriter::adler32(const std::vector<uint8_t>& bytes, size_t count) {
    // The plain definition, one byte at a time.
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t i = 0; i < count; ++i) {
        // Reducing at every step keeps both sums below 65521, so nothing overflows. The single
        // byte 0x61 gives a = 98 and b = 98, hence 0x00620062; a count of 0 gives 1.
        a = (a + bytes[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

}  // namespace scenewriter
