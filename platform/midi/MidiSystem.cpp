/*
 * Creates sequencers and synthesizers, and holds the process-wide soundfont path behind a mutex.
 */
#include "platform/midi/MidiSystem.h"

#include <mutex>

#include "platform/midi/Sequencer.h"
#include "platform/midi/Synthesizer.h"

namespace platform {

namespace {
// Function-local statics are built on first use, so they work even during another file's static
// initialisation.
std::mutex& pathLock() {
    static std::mutex lock;
    return lock;
}
std::string& soundfontPath() {
    static std::string path = ZAVROSK_SOUNDFONT;
    return path;
}
}  // namespace

std::shared_ptr<Sequencer> MidiSystem::getSequencer() {
    return std::make_shared<Sequencer>();
}

std::shared_ptr<Synthesizer> MidiSystem::getSynthesizer() {
    // The path is fixed here; setSoundfontPath affects only synthesizers made later.
    return std::make_shared<Synthesizer>(getSoundfontPath());
}

std::string MidiSystem::getSoundfontPath() {
    std::lock_guard<std::mutex> guard(pathLock());
    return soundfontPath();
}

void MidiSystem::setSoundfontPath(std::string path) {
    std::lock_guard<std::mutex> guard(pathLock());
    soundfontPath() = std::move(path);
}

}  // namespace platform
