/*
 * Chooses a player class by exact content type and hands it the stream; the other entry points
 * announce the class and return nothing of use. Every entry point calls announce() first, so a
 * call that then throws or gives null is announced as well.
 */
#include "emulator/profile/media/Manager.h"

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/profile/media/PlayerImpl.h"
#include "emulator/profile/media/PlayerImplMP3.h"

namespace media {

namespace {
void announce() {
    core::DebugOutput::announceClassOpen("javax.microedition.media.Manager");
}
}  // namespace

std::shared_ptr<Player> Manager::createPlayer(std::shared_ptr<base::InputStream> stream,
                                              const std::optional<std::u16string>& type) {
    announce();
    if (!type) throw base::NullPointerException();
    // A null stream does not fail here: the constructor of PlayerImpl catches its own exception
    // and leaves a player without data.
    if (*type == u"audio/mid") return std::make_shared<PlayerImpl>(std::move(stream), *type);
    if (*type == u"audio/wav" || *type == u"audio/mpeg")
        return std::make_shared<PlayerImplMP3>(std::move(stream), *type);
    return nullptr;
}

std::shared_ptr<Player> Manager::createPlayer(std::u16string_view) {
    announce();
    return nullptr;
}

std::shared_ptr<std::vector<std::u16string>> Manager::getSupportedContentTypes(
    std::u16string_view) {
    announce();
    return nullptr;
}

std::shared_ptr<std::vector<std::u16string>> Manager::getSupportedProtocols(std::u16string_view) {
    announce();
    return nullptr;
}

void Manager::playTone(int32_t, int32_t, int32_t) {
    announce();
}

}  // namespace media
