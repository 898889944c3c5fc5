#include <gtest/gtest.h>

#include "emulator/host/Emulator.h"

namespace {

using host::Emulator;

struct GateCase {
    const char* name;
    bool started;
    bool debugOn;
    const char* expected;
};

class DebugGate : public ::testing::TestWithParam<GateCase> {
protected:
    void TearDown() override {
        Emulator::emuMIDletStarted = false;
        Emulator::emuShowDebugInfo = false;
    }
};

TEST_P(DebugGate, ShowsLinesOnlyWhileAnApplicationRunsWithDebugOutputOn) {
    const GateCase& c = GetParam();
    Emulator::emuMIDletStarted = c.started;
    Emulator::emuShowDebugInfo = c.debugOn;
    testing::internal::CaptureStdout();
    Emulator::println(std::string_view("x"));
    Emulator::println(std::u16string_view(u"\u00e9t\u00e9"));
    Emulator::printlnClassOpen("javax.microedition.rms.RecordStore");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugGate,
    ::testing::Values(
        GateCase{"NotStarted", false, true, ""}, GateCase{"DebugOff", true, false, ""},
        GateCase{"NeitherSet", false, false, ""},
        GateCase{"Open", true, true,
                 "[EMU x]\n[EMU \xC3\xA9t\xC3\xA9]\n"
                 "[EMU class Opened: javax.microedition.rms.RecordStore]\n"}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST(DebugGate, UngatedLinesAlwaysAppear) {
    Emulator::emuMIDletStarted = false;
    testing::internal::CaptureStdout();
    Emulator::printLine("MIDlet Stopped!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MIDlet Stopped!\n");
}

}  // namespace
