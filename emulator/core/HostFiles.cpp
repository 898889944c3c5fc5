/*
 * Loading looks on disk first and in the archive second, and pictures pass through changePal
 * before decoding, so recolouring works on the encoded PNG bytes. The name overload of loadImage
 * runs that whole chain, while the Bytes overload joins it at changePal with the caller's own
 * buffer. Many failures end as a printed line and an empty result, but a missing archive entry and
 * a bad CRC range throw.
 */
#include "emulator/core/HostFiles.h"

#include <filesystem>
#include <fstream>

#include "base/AtomicFile.h"
#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "base/WholeStream.h"
#include "emulator/core/DebugOutput.h"
#include "platform/archive/Archive.h"
#include "platform/imagedecode/ImageDecoder.h"
#include "platform/zlib/Crc32.h"

namespace core {

Bytes HostFiles::loadResource(const std::string& name) {
    std::unique_ptr<base::InputStream> in = platform::Archive::open(name);
    if (!in) {
        throw base::IOException("Couldn't find file " + name + " from filesystem or classpath.");
    }
    Bytes buffer;
    // A missing entry throws, but a failure while reading does not: the caller gets whatever
    // buffer holds by then.
    try {
        base::readWholeStream(*in, buffer);
        in->close();
    } catch (const base::IOException& e) {
        base::printTrace(e);
        base::ConsoleOutput::err().writeLine("Error getting resource " + name + " from jar.");
    }
    return buffer;
}

std::optional<Bytes> HostFiles::loadFileFromDisk(const std::string& path) {
    std::error_code error;
    std::ifstream in;
    // A folder of that name opens on some systems but is no file to read.
    if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
    if (in.is_open() && in) {
        in.seekg(0, std::ios::end);
        // tellg gives -1 on failure, which the range test below rejects along with files over
        // INT32_MAX bytes. An empty file passes and yields an empty Bytes, not nullopt.
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size >= 0 && size <= INT32_MAX) {
            Bytes bytes(static_cast<size_t>(size));
            if (in.read(reinterpret_cast<char*>(bytes.data()), size)) return bytes;
        }
    }
    DebugOutput::printLine("Error leyendo: " + path);
    return std::nullopt;
}

std::optional<Bytes> HostFiles::loadFile(const std::string& name) {
    std::error_code error;
    // Anything on disk under this name hides the archive entry: a folder gives nullopt and the
    // archive is not tried.
    if (std::filesystem::exists(name, error)) return loadFileFromDisk(name);
    return loadResource(name);
}

namespace {

std::shared_ptr<platform::RasterImage> decodePicture(const Bytes& bytes) {
    return platform::ImageDecoder::decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

std::shared_ptr<platform::RasterImage> HostFiles::loadImage(const std::string& name) {
    return loadImage(name, nullptr, nullptr);
}

std::shared_ptr<platform::RasterImage> HostFiles::loadImage(const std::string& name,
                                                            const IntList* from,
                                                            const IntList* to) {
    std::shared_ptr<platform::RasterImage> picture;
    try {
        std::optional<Bytes> bytes = loadFile(name);
        if (bytes) picture = decodePicture(changePal(*bytes, from, to));
    } catch (const base::Exception&) {
        picture = nullptr;
    }
    if (!picture) DebugOutput::printLine("Error leyendo Imagen: " + name);
    return picture;
}

std::shared_ptr<platform::RasterImage> HostFiles::loadImage(Bytes& png, const IntList* from,
                                                            const IntList* to) {
    // There is no try here, unlike the overload by name, so an exception from decoding reaches the
    // caller, whose png stays recoloured.
    std::shared_ptr<platform::RasterImage> picture = decodePicture(changePal(png, from, to));
    if (!picture) DebugOutput::printLine("Error leyendo data Imagen");
    return picture;
}

uint32_t HostFiles::crc_calc(std::span<const int8_t> buf, int32_t offset, int32_t length) {
    // Testing offset first keeps the subtraction from wrapping, and offset + length is never
    // formed, so it cannot overflow. With 10 bytes and offset 8, length 2 passes and 3 throws.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) > buf.size() ||
        static_cast<size_t>(length) > buf.size() - static_cast<size_t>(offset)) {
        throw base::ArrayIndexOutOfBoundsException("crc_calc range outside the array");
    }
    return platform::crc32(0, buf.data() + offset, length);
}

Bytes& HostFiles::changePal(Bytes& png, const IntList* from, const IntList* to) {
    if (!from || !to) return png;
    // The PLTE type follows the signature and the IHDR chunk, so the scan starts
    // just before it; four type bytes must fit.
    const size_t size = png.size();
    size_t i = 32;
    for (; i + 4 <= size; ++i) {
        if (png[i] == 'P' && png[i + 1] == 'L' && png[i + 2] == 'T' && png[i + 3] == 'E') break;
    }
    // The scan found no palette, as happens with fewer than 36 bytes; the picture stays as it was.
    if (i + 4 > size) return png;
    // The low half of the chunk length, as unsigned bytes: a palette of 128
    // entries (0x0180) must not come out as 128 bytes.
    const size_t length = static_cast<size_t>(static_cast<uint8_t>(png[i - 2])) * 256 +
                          static_cast<uint8_t>(png[i - 1]);
    // The data and its CRC must lie inside the bytes we were given.
    if (length > size - i - 4 || size - i - 4 - length < 4) return png;

    // Surplus elements of the longer list are ignored.
    const size_t pairs = std::min(from->size(), to->size());
    for (size_t j = 0; j < length; j += 3) {
        int8_t* entry = png.data() + i + 4 + j;
        // An entry 4A 3F 12 becomes 40 30 10 and matches a from element of 0x403010. A from
        // component with a nonzero low nibble matches nothing.
        const int32_t r = entry[0] & 0xF0;
        const int32_t g = entry[1] & 0xF0;
        const int32_t b = entry[2] & 0xF0;
        for (size_t k = 0; k < pairs; ++k) {
            // Compared with the list's bytes as signed values: a component of
            // 0x80 or more never matches.
            const int32_t f = (*from)[k];
            if (r == static_cast<int8_t>(f >> 16) && g == static_cast<int8_t>(f >> 8) &&
                b == static_cast<int8_t>(f)) {
                const int32_t t = (*to)[k];
                entry[0] = static_cast<int8_t>(t >> 16);
                entry[1] = static_cast<int8_t>(t >> 8);
                entry[2] = static_cast<int8_t>(t);
                // The first matching pair wins, and the new colour is not compared with later
                // pairs.
                break;
            }
        }
    }
    // A PNG chunk's CRC covers its type and data but not its length, hence the start at i. It must
    // be taken after the recolouring.
    const uint32_t crc = crc_calc(png, static_cast<int32_t>(i), static_cast<int32_t>(4 + length));
    const size_t at = i + 4 + length;
    // Stored high byte first: 0x12345678 goes in as 12 34 56 78.
    for (int k = 0; k < 4; ++k) png[at + k] = static_cast<int8_t>(crc >> (24 - 8 * k));
    return png;
}

void HostFiles::saveFile(const std::string& name, std::span<const int8_t> data) {
    saveFile(name, data, 0, static_cast<int32_t>(data.size()));
}

void HostFiles::saveFile(const std::string& name, std::span<const int8_t> data, int32_t offset,
                         int32_t length) {
    // A bad range is reported like a failed write instead of thrown; the printed line is the
    // caller's only sign of either.
    const bool inside = offset >= 0 && length >= 0 && static_cast<size_t>(offset) <= data.size() &&
                        static_cast<size_t>(length) <= data.size() - static_cast<size_t>(offset);
    if (inside) {
        try {
            base::replaceFileAtomically(
                name, data.subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
            return;
        } catch (const base::IOException&) {
        }
    }
    DebugOutput::printLine("Error Grabando: " + name);
}

}  // namespace core
