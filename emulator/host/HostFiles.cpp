/*
 * Reads whole files into memory, from the disk or through the archive. loadFile prefers a regular
 * file on the disk and otherwise asks loadResource. The two report failure differently: an
 * unreadable disk file gives an empty optional, while a resource that cannot be opened throws.
 */
#include <filesystem>
#include <fstream>

#include "base/Errors.h"
#include "emulator/host/Emulator.h"
#include "platform/archive/Archive.h"

namespace host {

Bytes Emulator::loadResource(const std::string& name) {
    std::unique_ptr<base::InputStream> in = platform::Archive::open(name);
    if (!in) {
        throw base::IOException("Couldn't find file " + name + " from filesystem or classpath.");
    }
    Bytes buffer(2048);
    size_t count = 0;
    try {
        int8_t chunk[1024];
        for (;;) {
            int32_t n = in->read(chunk, 1024);
            if (n < 0) break;
            // One doubling is enough, since a chunk of at most 1024 bytes is never larger than the
            // buffer: 2048 + 1024 bytes needs 4096.
            if (count + static_cast<size_t>(n) > buffer.size()) buffer.resize(buffer.size() * 2);
            std::copy(chunk, chunk + n, buffer.begin() + static_cast<std::ptrdiff_t>(count));
            count += static_cast<size_t>(n);
        }
        in->close();
    } catch (const base::IOException& e) {
        base::printTrace(e);
        std::fprintf(stderr, "Error getting resource %s from jar.\n", name.c_str());
    }
    // Cuts off the unused tail. After a read error the bytes read so far are returned.
    buffer.resize(count);
    return buffer;
}

std::optional<Bytes> Emulator::loadFileFromDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // A failed tellg() gives -1 and is turned away here.
        if (size >= 0 && size <= INT32_MAX) {
            Bytes bytes(static_cast<size_t>(size));
            if (in.read(reinterpret_cast<char*>(bytes.data()), size)) return bytes;
        }
    }
    printLine("Error leyendo: " + path);
    return std::nullopt;
}

std::optional<Bytes> Emulator::loadFile(const std::string& name) {
    std::error_code error;
    if (std::filesystem::is_regular_file(name, error)) return loadFileFromDisk(name);
    return loadResource(name);
}

}  // namespace host
