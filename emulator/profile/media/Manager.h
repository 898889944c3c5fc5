#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Streams.h"
#include "emulator/profile/media/Player.h"

namespace media {

class Manager {
  public:
    // "audio/mid" gives a MIDI player, "audio/wav" and "audio/mpeg" an MP3
    // player, compared exactly; any other type gives none. No type at all is
    // a NullPointerException.
    static std::shared_ptr<Player> createPlayer(std::shared_ptr<base::InputStream> stream,
                                                const std::optional<std::u16string>& type);
    static std::shared_ptr<Player> createPlayer(std::u16string_view locator);
    static std::shared_ptr<std::vector<std::u16string>> getSupportedContentTypes(
        std::u16string_view protocol);
    static std::shared_ptr<std::vector<std::u16string>> getSupportedProtocols(
        std::u16string_view contentType);
    static void playTone(int32_t note, int32_t duration, int32_t volume);
};

}  // namespace media
