/*
 * Calls each Connector opening function with a range of names and expects null and no output, with
 * the debug gate open so that a report would show up.
 */
#include <gtest/gtest.h>

#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/io/Connection.h"
#include "emulator/profile/io/Connector.h"
#include "emulator/profile/io/ContentConnection.h"
#include "emulator/profile/io/StreamConnectionNotifier.h"

namespace {

using core::HostConfiguration;
using core::HostState;
using io::Connector;

TEST(Connector, OpensNothingForAnyNameOrMode) {
    HostState::emuMIDletStarted = true;
    HostConfiguration::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    const std::u16string names[] = {u"sms://5551234",         u"sms://", u"http://example.com/",
                                    u"socket://127.0.0.1:80", u"",       u"file:///rms.dat"};
    // Besides the named modes, 0 and -1 check that an unusual mode also yields null and does not
    // throw.
    const int32_t modes[] = {Connector::READ, Connector::WRITE, Connector::READ_WRITE, 0, -1};
    for (const auto& name : names) {
        EXPECT_EQ(Connector::open(name), nullptr);
        for (int32_t mode : modes) {
            EXPECT_EQ(Connector::open(name, mode), nullptr);
            EXPECT_EQ(Connector::open(name, mode, true), nullptr);
            EXPECT_EQ(Connector::open(name, mode, false), nullptr);
        }
        EXPECT_EQ(Connector::openInputStream(name), nullptr);
        EXPECT_EQ(Connector::openOutputStream(name), nullptr);
        EXPECT_EQ(Connector::openDataInputStream(name), nullptr);
        EXPECT_EQ(Connector::openDataOutputStream(name), nullptr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The flags are static and this test has no fixture, so it closes the gate by hand. The checks
    // above are non-fatal EXPECTs, so a failed one still reaches these lines.
    HostState::emuMIDletStarted = false;
    HostConfiguration::emuShowDebugInfo = false;
}

}  // namespace
