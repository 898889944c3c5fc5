#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "emulator/host/Emulator.h"
#include "platform/null/RecordingAudioOutput.h"

namespace mediatest {

// Installs a fresh recording output as the players' output and opens the
// debug gate, so the players' debug lines can be checked.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        output = std::make_shared<platform::RecordingAudioOutput>();
        platform::AudioOutput::setDefault(output);
        host::Emulator::emuMIDletStarted = true;
        host::Emulator::emuShowDebugInfo = true;
    }
    void TearDown() override { platform::AudioOutput::setDefault(nullptr); }

    std::shared_ptr<platform::RecordingAudioOutput> output;
};

}  // namespace mediatest
