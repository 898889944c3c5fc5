#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Streams.h"

namespace extensions::siemens {

class Player;

// Siemens' media manager: it knows no content types and makes no players.
class Manager {
  public:
    static std::shared_ptr<Player> createPlayer(const std::shared_ptr<base::InputStream>& stream,
                                                const std::optional<std::u16string>& type);
    static std::shared_ptr<Player> createPlayer(std::u16string_view locator);
    // A new empty array each call.
    static std::vector<std::u16string> getSupportedContentTypes(std::u16string_view protocol);
    static std::vector<std::u16string> getSupportedProtocols(std::u16string_view contentType);
    static void playTone(int32_t note, int32_t duration, int32_t volume);
};

}  // namespace extensions::siemens
