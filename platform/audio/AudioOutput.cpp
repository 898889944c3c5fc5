/*
 * Keeps the process-wide output in an atomic shared pointer, so a caller that loaded it keeps it
 * alive when another thread replaces it.
 */
#include "platform/audio/AudioOutput.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::shared_ptr<AudioOutput>>& defaultOutput() {
    static std::atomic<std::shared_ptr<AudioOutput>> output;
    return output;
}
}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::getDefault() {
    return defaultOutput().load();
}

void AudioOutput::setDefault(std::shared_ptr<AudioOutput> output) {
    defaultOutput().store(std::move(output));
}

}  // namespace platform
