/*
 * Keeps the shared audio output in the process state. The atomic pointer lets one thread replace
 * it while another loads it, and a loaded share keeps the old output alive.
 */
#include "platform/audio/AudioOutput.h"

#include <atomic>

#include "base/ProcessState.h"

namespace platform {

namespace {

struct InstalledAudioOutput {
    std::atomic<std::shared_ptr<AudioOutput>> output;
};

std::atomic<std::shared_ptr<AudioOutput>>& defaultOutput() {
    return base::ProcessState::of<InstalledAudioOutput>().output;
}

}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::getDefault() {
    return defaultOutput().load();
}

void AudioOutput::setDefault(std::shared_ptr<AudioOutput> output) {
    defaultOutput().store(std::move(output));
}

}  // namespace platform
