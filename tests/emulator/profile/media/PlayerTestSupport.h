#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "platform/null/RecordingAudioOutput.h"

namespace mediatest {

// Installs a fresh recording output as the players' output and opens the
// debug gate, so the players' debug lines can be checked.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        output = std::make_shared<platform::RecordingAudioOutput>();
        platform::AudioOutput::setDefault(output);
        core::HostState::emuMIDletStarted = true;
        core::HostConfiguration::emuShowDebugInfo = true;
    }
    void TearDown() override { platform::AudioOutput::setDefault(nullptr); }

    std::shared_ptr<platform::RecordingAudioOutput> output;
};

}  // namespace mediatest
