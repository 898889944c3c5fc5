/*
 * Supplies the answers both players share: fixed neutral results, one volume control, and a state
 * that realize() and prefetch() simply overwrite.
 */
#include "emulator/profile/media/PlayerBase.h"

#include "emulator/core/DebugOutput.h"

namespace media {

using core::DebugOutput;

void PlayerBase::addPlayerListener(std::shared_ptr<PlayerListener>) {}

void PlayerBase::removePlayerListener(std::shared_ptr<PlayerListener>) {}

std::u16string PlayerBase::getContentType() {
    return u"";
}

// The same control object comes back at each call, so a level set through it is the one
// PlayerImplMP3::applyVolume reads when its next pass begins.
std::shared_ptr<Control> PlayerBase::getControl(std::u16string_view type) {
    return type == u"VolumeControl" ? volumeControl : nullptr;
}

std::shared_ptr<Player::Controls> PlayerBase::getControls() {
    return nullptr;
}

int64_t PlayerBase::getDuration() {
    return 0;
}

int64_t PlayerBase::getMediaTime() {
    return 0;
}

int64_t PlayerBase::setMediaTime(int64_t) {
    return 0;
}

int32_t PlayerBase::getState() {
    return state.load();
}

void PlayerBase::realize() {
    DebugOutput::println("Player::public void realize()");
    state = REALIZED;
}

void PlayerBase::prefetch() {
    DebugOutput::println("Player::public void prefetch()");
    state = PREFETCHED;
}

}  // namespace media
