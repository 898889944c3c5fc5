#include <gtest/gtest.h>

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostState.h"

namespace {

using host::DebugOutput;
using host::HostState;

struct GateCase {
    const char* name;
    bool started;
    bool debugOn;
    const char* expected;
};

using DebugGate = ::testing::TestWithParam<GateCase>;

TEST_P(DebugGate, ShowsLinesOnlyWhileAnApplicationRunsWithDebugOutputOn) {
    const GateCase& c = GetParam();
    HostState::emuMIDletStarted = c.started;
    HostState::emuShowDebugInfo = c.debugOn;
    testing::internal::CaptureStdout();
    DebugOutput::println(std::string_view("x"));
    DebugOutput::println(std::u16string_view(u"\u00e9t\u00e9"));
    DebugOutput::printlnClassOpen("javax.microedition.rms.RecordStore");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugGate,
    ::testing::Values(GateCase{"NotStarted", false, true, ""},
                      GateCase{"DebugOff", true, false, ""},
                      GateCase{"NeitherSet", false, false, ""},
                      GateCase{"Open", true, true,
                               "[EMU x]\n[EMU \xC3\xA9t\xC3\xA9]\n"
                               "[EMU class Opened: javax.microedition.rms.RecordStore]\n"}),
    [](const ::testing::TestParamInfo<GateCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

TEST(DebugGate, UngatedLinesAlwaysAppear) {
    HostState::emuMIDletStarted = false;
    testing::internal::CaptureStdout();
    DebugOutput::printLine("MIDlet Stopped!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MIDlet Stopped!\n");
}

TEST(DebugGate, AClassIsAnnouncedOnItsFirstUseOnly) {
    HostState::emuMIDletStarted = true;
    HostState::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    DebugOutput::announceClassOpen("test.First");
    DebugOutput::announceClassOpen("test.Second");
    DebugOutput::announceClassOpen("test.First");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU class Opened: test.First]\n[EMU class Opened: test.Second]\n");

    // A first use while debug output is off still counts: the class is not
    // announced later.
    HostState::emuShowDebugInfo = false;
    DebugOutput::announceClassOpen("test.Quiet");
    HostState::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    DebugOutput::announceClassOpen("test.Quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    HostState::emuMIDletStarted = false;
    HostState::emuShowDebugInfo = false;
}

}  // namespace
