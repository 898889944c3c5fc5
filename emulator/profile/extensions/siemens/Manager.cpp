/*
 * Gives the media manager's calls fixed answers without reading their arguments: players come back
 * null, lists come back empty and tones make no sound.
 */
#include "emulator/profile/extensions/siemens/Manager.h"

#include "emulator/profile/extensions/siemens/Player.h"

namespace extensions::siemens {

std::shared_ptr<Player> Manager::createPlayer(const std::shared_ptr<base::InputStream>&,
                                              const std::optional<std::u16string>&) {
    // Null rather than an exception, so callers must test the result.
    return nullptr;
}

std::shared_ptr<Player> Manager::createPlayer(std::u16string_view) {
    return nullptr;
}

std::vector<std::u16string> Manager::getSupportedContentTypes(std::u16string_view) {
    return {};
}

std::vector<std::u16string> Manager::getSupportedProtocols(std::u16string_view) {
    return {};
}

void Manager::playTone(int32_t, int32_t, int32_t) {}

}  // namespace extensions::siemens
