#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "emulator/core/Bytes.h"
#include "platform/raster/RasterImage.h"

namespace core {

// Files and resources: the built-in archive, files in the working directory,
// PNG pictures (with palette recolouring) and saving.
class HostFiles {
  public:
    // Bytes of the built-in archive entry; raises IOException when there is none.
    static Bytes loadResource(const std::string& name);
    // Bytes of a file on disk, or none ("Error leyendo: " + path on failure).
    static std::optional<Bytes> loadFileFromDisk(const std::string& path);
    // The working directory's file of that name when it exists, else the archive entry.
    static std::optional<Bytes> loadFile(const std::string& name);
    // Decoded picture of the file or archive entry after recolouring its
    // palette (no lists: unchanged), or none ("Error leyendo Imagen: " + name).
    static std::shared_ptr<platform::RasterImage> loadImage(const std::string& name);
    static std::shared_ptr<platform::RasterImage> loadImage(const std::string& name,
                                                            const IntList* from, const IntList* to);
    // Decodes the bytes after recolouring them in place; none on failure
    // ("Error leyendo data Imagen").
    static std::shared_ptr<platform::RasterImage> loadImage(Bytes& png, const IntList* from,
                                                            const IntList* to);
    // Replaces the PLTE entries whose high nibbles match an element of from by
    // the same element of to, fixes the chunk's CRC and returns png.
    static Bytes& changePal(Bytes& png, const IntList* from, const IntList* to);
    // CRC-32 of PNG chunks over buf[offset, offset + length).
    static uint32_t crc_calc(std::span<const int8_t> buf, int32_t offset, int32_t length);
    // Creates or replaces the file; "Error Grabando: " + name on failure.
    static void saveFile(const std::string& name, std::span<const int8_t> data);
    static void saveFile(const std::string& name, std::span<const int8_t> data, int32_t offset,
                         int32_t length);
};

}  // namespace core
