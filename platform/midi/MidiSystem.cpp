/*
 * Creates sequencers and synthesizers and keeps one soundfont path for the process behind a mutex.
 * A synthesizer is given the path as it stands when getSynthesizer runs, so a later
 * setSoundfontPath does not change that argument.
 */
#include "platform/midi/MidiSystem.h"

#include <mutex>

#include "base/ProcessState.h"
#include "platform/midi/Sequencer.h"
#include "platform/midi/Synthesizer.h"

namespace platform {

namespace {
// The soundfont set for this process, if any (base::ProcessState).
struct SoundfontSetting {
    std::mutex lock;
    std::string path;
};

SoundfontSetting& setting() {
    return base::ProcessState::of<SoundfontSetting>();
}
}  // namespace

std::shared_ptr<Sequencer> MidiSystem::getSequencer() {
    return std::make_shared<Sequencer>();
}

std::shared_ptr<Synthesizer> MidiSystem::getSynthesizer() {
    return std::make_shared<Synthesizer>(getSoundfontPath());
}

std::string MidiSystem::getSoundfontPath() {
    std::lock_guard<std::mutex> guard(setting().lock);
    // ZAVROSK_SOUNDFONT stands in while the path is empty. The result is copied before the guard
    // releases the lock.
    return setting().path.empty() ? std::string(ZAVROSK_SOUNDFONT) : setting().path;
}

void MidiSystem::setSoundfontPath(std::string path) {
    std::lock_guard<std::mutex> guard(setting().lock);
    setting().path = std::move(path);
}

}  // namespace platform
