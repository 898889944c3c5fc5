/*
 * Checks the MIDlet base class through an empty subclass, and the path from platformRequest to the
 * program that opens URLs. The URL tests replace that program with a shell script that logs its
 * arguments, then compare the log with what was asked for. The current MIDlet, the exit flag and
 * the handler program are process-wide, so tests that change the last two put them back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "emulator/core/HostState.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "platform/url/UrlOpener.h"

using core::HostState;

namespace {

class Quiet final : public midlet::MIDlet {
  public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Both objects are still alive at the check, so construction order alone decides.
TEST(MIDlet, TheLastConstructedIsCurrent) {
    Quiet first;
    Quiet second;
    EXPECT_EQ(midlet::MIDlet::currentMIDlet.load(), &second);
}

// Unknown keys give null, not an empty string, and so does the empty key.
TEST(MIDlet, NoPropertiesAndEveryPermission) {
    Quiet app;
    for (const char16_t* key : {u"MIDlet-1", u"MIDlet-Name", u"MIDlet-Version", u""}) {
        EXPECT_EQ(app.getAppProperty(key), nullptr);
    }
    EXPECT_EQ(app.checkPermission(u"javax.microedition.io.Connector.http"), 0);
}

TEST(MIDlet, NotifyDestroyedRaisesTheExitRequestOnceOrTwice) {
    Quiet app;
    // The flag is static and may be left set by earlier code, so it is cleared before the first
    // call and again at the end.
    HostState::emuForceExit = false;
    app.notifyDestroyed();
    EXPECT_TRUE(HostState::emuForceExit);
    app.notifyDestroyed();
    EXPECT_TRUE(HostState::emuForceExit);
    HostState::emuForceExit = false;
}

// Points the URL handler at a script that appends its arguments, one per line,
// to a file.
class PlatformRequest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir =
            std::filesystem::temp_directory_path() / ("zavrosk-url-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_log = m_dir / "calls.txt";
        std::filesystem::path script = m_dir / "handler.sh";
        // The closing "--" line marks the end of one call, so the log shows both how many
        // arguments came and how often the handler ran.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                              << m_log.string() << "'; done\nprintf -- '--\\n' >> '"
                              << m_log.string() << "'\n";
        // A freshly written file has no execute permission, and the script could not be started
        // without it.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_previous = platform::UrlOpener::handlerProgram();
        platform::UrlOpener::setHandlerProgram(script.string());
    }
    void TearDown() override {
        platform::UrlOpener::setHandlerProgram(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    // Gives an empty string when the handler has not run, because the log does not exist then.
    std::string calls() const {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_log;
    std::string m_previous;
};

TEST_F(PlatformRequest, HandsTheUrlUnchangedAsOneArgumentAndReturnsFalse) {
    Quiet app;
    // Quotes, ampersand, semicolon, pipe and $(id) would be split or expanded if the URL passed
    // through a shell command line.
    const std::u16string url = u"http://example.invalid/more?a=1&b='two' \"three\";$(id)|x";
    EXPECT_FALSE(app.platformRequest(url));
    // The handler has finished by the time the call returns.
    EXPECT_EQ(calls(), "http://example.invalid/more?a=1&b='two' \"three\";$(id)|x\n--\n");
}

TEST_F(PlatformRequest, RefusesUrlsHoldingTheErrorMarker) {
    Quiet app;
    EXPECT_FALSE(app.platformRequest(u"http://example.invalid/_error_/page"));
    EXPECT_EQ(calls(), "");
}

TEST_F(PlatformRequest, TheHandlerStartsWithBrokenPipesAtTheirDefault) {
    // The executables ignore broken pipes; the handler must not inherit that.
    const std::filesystem::path script = m_dir / "signals.sh";
    std::ofstream(script) << "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > '"
                          << m_log.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    platform::UrlOpener::setHandlerProgram(script.string());
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const bool opened = platform::UrlOpener::open("http://example.invalid/");
    // Restored before the checks, so that a failing one cannot leave the signal ignored for later
    // tests.
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(opened);
    const uint64_t ignored = std::stoull(calls(), nullptr, 16);
    // Bit n-1 of the mask stands for signal n: SIGPIPE is 13 on Linux, so bit 12, 0x1000, must be
    // clear.
    EXPECT_EQ(ignored & (uint64_t{1} << (SIGPIPE - 1)), 0u) << calls();
}

TEST_F(PlatformRequest, AHandlerThatCannotStartIsSwallowed) {
    platform::UrlOpener::setHandlerProgram("/nonexistent/zavrosk-no-such-handler");
    Quiet app;
    EXPECT_FALSE(app.platformRequest(u"http://example.invalid/"));
}

}  // namespace
