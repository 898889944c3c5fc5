/*
 * Captures standard output to check which debug lines get through. Two process-wide flags form the
 * gate: gated lines appear only while both are true, whereas printLine ignores them. Class
 * announcements also depend on the names already seen in the process, so the tests that make them
 * use names of their own, and they set both flags back to false when done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/ProcessState.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"

namespace {

using core::DebugOutput;
using core::HostConfiguration;
using core::HostState;

// A setting of the two flags and the exact text that the three calls print under it.
struct GateCase {
    const char* name;
    bool started;
    bool debugOn;
    const char* expected;
};

using DebugGate = ::testing::TestWithParam<GateCase>;

TEST_P(DebugGate, ShowsLinesOnlyWhileAnApplicationRunsWithDebugOutputOn) {
    const GateCase& c = GetParam();
    // Both flags are set for each case, since their values outlive a test and would otherwise
    // carry over.
    HostState::emuMIDletStarted = c.started;
    HostConfiguration::emuShowDebugInfo = c.debugOn;
    testing::internal::CaptureStdout();
    DebugOutput::println(std::string_view("x"));
    // UTF-16 text comes out as UTF-8, so U+00E9 is printed as the bytes C3 A9.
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
        // This becomes part of the test's name, so each one must be unique and made up of letters,
        // digits or underscores.
        return std::string(paramInfo.param.name);
    });

TEST(DebugGate, UngatedLinesAlwaysAppear) {
    HostState::emuMIDletStarted = false;
    testing::internal::CaptureStdout();
    // Printed as it stands, without the "[EMU ...]" frame of the gated lines.
    DebugOutput::printLine("MIDlet Stopped!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MIDlet Stopped!\n");
}

TEST(DebugGate, AClassIsAnnouncedOnItsFirstUseOnly) {
    HostState::emuMIDletStarted = true;
    HostConfiguration::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    DebugOutput::announceClassOpen("test.First");
    DebugOutput::announceClassOpen("test.Second");
    // Repeated after another class, so remembering only the latest name would not be enough.
    DebugOutput::announceClassOpen("test.First");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU class Opened: test.First]\n[EMU class Opened: test.Second]\n");

    // A first use while debug output is off still counts: the class is not
    // announced later.
    HostConfiguration::emuShowDebugInfo = false;
    // Made outside a capture, as only its effect on the later call is checked.
    DebugOutput::announceClassOpen("test.Quiet");
    HostConfiguration::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    DebugOutput::announceClassOpen("test.Quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    HostState::emuMIDletStarted = false;
    HostConfiguration::emuShowDebugInfo = false;
}

// What a class's first use prints with the gate open.
std::string announcedWithTheGateOpen(std::string_view name) {
    HostState::emuMIDletStarted = true;
    HostConfiguration::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    DebugOutput::announceClassOpen(name);
    std::string printed = testing::internal::GetCapturedStdout();
    HostState::emuMIDletStarted = false;
    HostConfiguration::emuShowDebugInfo = false;
    return printed;
}

TEST(DebugGate, AFreshProcessAnnouncesItsClassesAgain) {
    EXPECT_EQ(announcedWithTheGateOpen("test.Again"), "[EMU class Opened: test.Again]\n");
    // Drops the remembered names; otherwise the second call would print nothing.
    base::ProcessState::reset();
    EXPECT_EQ(announcedWithTheGateOpen("test.Again"), "[EMU class Opened: test.Again]\n");
}

TEST(DebugGate, ClassesUsedOnSeveralThreadsAtOnceAreAnnouncedOnceEach) {
    HostState::emuMIDletStarted = true;
    HostConfiguration::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    std::vector<std::thread> users;
    // Four threads with 50 rounds of three names make 600 calls, of which just three may print.
    for (int i = 0; i < 4; ++i) {
        users.emplace_back([] {
            for (int round = 0; round < 50; ++round) {
                for (const char* name : {"test.A", "test.B", "test.C"}) {
                    DebugOutput::announceClassOpen(name);
                }
            }
        });
    }
    // The capture may be read only after the threads have ended, or a late line would be missing
    // from it.
    for (std::thread& user : users) user.join();
    std::istringstream printed(testing::internal::GetCapturedStdout());
    HostState::emuMIDletStarted = false;
    HostConfiguration::emuShowDebugInfo = false;
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    // Which class is announced first depends on timing, so the lines are sorted before they are
    // compared. A name announced twice, or a line broken up by another thread, would still show.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[EMU class Opened: test.A]", "[EMU class Opened: test.B]",
                                        "[EMU class Opened: test.C]"}));
}

}  // namespace
