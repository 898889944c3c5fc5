// The real game shell with the stand-in game, driven by window key events on
// the headless window system: the sound question, the menus, settings, high
// scores, game rounds handed back with a score, and the exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/integration/ShellProcess.h"
#include "tests/support/HangGuard.h"

namespace {

using integration::ShellProcess;

// Window key codes.
constexpr int ENTER = 10, ESC = 27, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

// A walk handles the key first and then the wait, so a step with key 0 can follow one key press
// with several lines that it causes.
struct Step {
    int key;           // 0: send nothing, only wait
    const char* seen;  // a line that shows the step took effect
};

// Gives each test a temporary folder of its own. Every shell a test starts is given that same
// folder, so what one run leaves there is present for the next. Shells are locals of the test body
// and are therefore destroyed before TearDown removes the folder.
class ShellEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array. If it
        // fails, folder stays empty, gtest skips the test body, and TearDown still runs but finds
        // nothing to remove.
        char pattern[] = "/tmp/zavrosk-shell-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        const std::string recorder = folder + "/record-url";
        // The script appends its first argument as one line to urls, so two calls would leave two
        // lines. The temporary stream closes at the end of this statement, which puts the whole
        // script on disk before its mode is changed.
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << folder << "/urls'\n";
        // A file created through ofstream has no execute permission, so it is added here.
        chmod(recorder.c_str(), 0755);
    }
    void TearDown() override {
        // With an error_code the removal reports failure instead of throwing, and a clean-up
        // problem does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Stops at the first line that does not appear. The fatal assertion returns from this helper
    // only: the test is marked failed, but its body continues after the call.
    void walk(ShellProcess& shell, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (s.key) shell.send("key " + std::to_string(s.key));
            ASSERT_TRUE(shell.waitFor(s.seen))
                << "after key " << s.key << " no line with \"" << s.seen << "\"\n"
                << shell.output();
        }
    }
    // An empty result means no exit code came within the limit, so it is checked before being
    // dereferenced.
    void expectCleanExit(ShellProcess& shell) {
        const auto code = shell.waitForExit(testsupport::hangGuardMs(5000));
        ASSERT_TRUE(code) << shell.output();
        EXPECT_EQ(0, *code) << shell.output();
    }
    // A file that does not exist reads as an empty string, the same as an empty one.
    std::string file(const std::string& name) const {
        std::ifstream in(folder + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string folder;
};

// Ends on the main menu with entry 0 selected. The first step waits without a key, so that ENTER
// is not sent before the shell has reached its start-up line.
const std::vector<Step> START = {
    {0, "loadSplashAndTitle"},
    {ENTER, "splash"},  // fire answers "Yes"
    {0, "freeSplashAndTitle"},
    {0, "view mode=0 screen=4 state=1 sel=0"},
};

// Has to begin on the main menu, whichever entry is selected. ESC brings up the question, ENTER
// accepts its selected answer, and the remaining steps wait for the shutdown lines.
const std::vector<Step> EXIT = {
    {ESC, "screen=36 state=2 sel=0 title= items= text=Exit game?"},
    {ENTER, "saveState"},
    {0, "appClosing"},
    {0, "doCleanUp"},
};

TEST_F(ShellEndToEndTest, EveryScreenHighScoresAndRoundsThenASecondRunKeepsTheTable) {
    {
        // The inner block destroys this shell before the second one starts on the same folder.
        ShellProcess shell(folder);
        walk(shell, START);
        // Each step relies on the selection the previous one left: About returns to sel=6, so two
        // UP presses reach Settings at sel=4. The score table is viewed before any round, while it
        // is still empty; the rounds then score 1500 and 900, which gives places 1 and 2.
        walk(
            shell,
            {
                // Instructions and its three pages, each left with Back.
                {DOWN, "screen=4 state=1 sel=1"},
                {DOWN, "screen=4 state=1 sel=2"},
                {DOWN, "screen=4 state=1 sel=3"},
                {DOWN, "screen=4 state=1 sel=4"},
                {DOWN, "screen=4 state=1 sel=5"},
                {ENTER, "screen=5 state=1 sel=0"},
                {ENTER, "screen=6 state=2"},
                {ESC, "screen=5 state=1 sel=0"},
                {DOWN, "screen=5 state=1 sel=1"},
                {ENTER, "screen=7 state=2"},
                {ESC, "screen=5 state=1 sel=1"},
                {DOWN, "screen=5 state=1 sel=2"},
                {ENTER, "screen=8 state=2"},
                {ESC, "screen=5 state=1 sel=2"},
                {ESC, "screen=4 state=1 sel=5"},
                // About.
                {DOWN, "screen=4 state=1 sel=6"},
                {ENTER, "screen=9 state=2"},
                {ESC, "screen=4 state=1 sel=6"},
                // Settings: the sound switch both ways, then the career
                // erase question, answered Yes, through its game screen.
                {UP, "screen=4 state=1 sel=5"},
                {UP, "screen=4 state=1 sel=4"},
                {ENTER, "items=Sound: [On]|Full screen"},
                {RIGHT, "items=Sound: [Off]"},
                {LEFT, "items=Sound: [On]"},
                {DOWN, "screen=10 state=1 sel=1"},
                {DOWN, "screen=10 state=1 sel=2"},
                {ENTER, "screen=12 state=2 sel=0 title=Erase career"},
                {ENTER, "game screen=13"},
                {0, "screen=10 state=1 sel=2"},  // back where it was left
                {ESC, "screen=4 state=1 sel=4"},
                // High scores from the menu: the empty table.
                {UP, "screen=4 state=1 sel=3"},
                {UP, "screen=4 state=1 sel=2"},
                {ENTER, "mode=2 screen=32 state=2 sel=0 title=High Scores items= text=1.  0|2.  0"},
                {ESC, "mode=0 screen=4 state=1 sel=2"},
                // A career round.
                {UP, "screen=4 state=1 sel=1"},
                {ENTER, "screen=11 state=1 sel=0"},
                {ENTER, "game screen=16"},
                {0, "game screen=19 round"},
                {ENTER, "score 1500 place 1"},
                {0, "text=Congratulations, you reached position 1.|1.  1500|2.  0"},
                {ESC, "mode=0 screen=4 state=1 sel=1"},
                // A high-score round through the players screen.
                {ENTER, "screen=11 state=1 sel=0"},
                {DOWN, "screen=11 state=1 sel=1"},
                {ENTER, "screen=14 state=1 sel=0"},
                {ENTER, "game screen=19 round"},
                {ENTER, "score 900 place 2"},
                {0, "text=Congratulations, you reached position 2.|1.  1500|2.  900|3.  0"},
                {ESC, "mode=0 screen=4 state=1 sel=1"},
                // More games opens the link and stays.
                {DOWN, "screen=4 state=1 sel=2"},
                {DOWN, "screen=4 state=1 sel=3"},
            });
        // No line is awaited for this key. The exit question that the next walk expects shows that
        // the menu still takes keys.
        shell.send("key " + std::to_string(ENTER));
        walk(shell, EXIT);
        expectCleanExit(shell);
        // Comparing the whole file also proves that the link was opened exactly once.
        EXPECT_EQ("https://www.example.com/redirect?aid=57&iid=0&type=menu&clk=0&lng=en\n",
                  file("urls"));
    }
    // A new process that plays no round, so the 1500 and 900 it shows can only come from what the
    // first run saved.
    ShellProcess again(folder);
    walk(again, START);
    walk(again, {
                    {DOWN, "screen=4 state=1 sel=1"},
                    {DOWN, "screen=4 state=1 sel=2"},
                    {ENTER, "text=1.  1500|2.  900|3.  0"},
                    {ESC, "mode=0 screen=4 state=1 sel=2"},
                });
    walk(again, EXIT);
    expectCleanExit(again);
}

TEST_F(ShellEndToEndTest, ClosingTheWindowAtAnyPointEndsWithZero) {
    // An empty step list sends the close request straight after the start, without waiting for any
    // output.
    const struct {
        const char* where;
        std::vector<Step> steps;
    } cases[] = {
        {"before the application starts", {}},
        {"at start-up", {{0, "appStarting"}}},
        {"on the sound question", {{0, "loadSplashAndTitle"}}},
        {"in the splash", {{0, "loadSplashAndTitle"}, {ENTER, "splash"}}},
        {"on the main menu", START},
        {"on the exit question",
         {{0, "loadSplashAndTitle"}, {ENTER, "screen=4 state=1"}, {ESC, "screen=36 state=2"}}},
        {"in a round",
         {{0, "loadSplashAndTitle"},
          {ENTER, "screen=4 state=1"},
          {DOWN, "sel=1"},
          {ENTER, "screen=11 state=1"},
          {DOWN, "sel=1"},
          {ENTER, "screen=14 state=1"},
          {ENTER, "round"}}},
        {"on the high scores",
         {{0, "loadSplashAndTitle"},
          {ENTER, "screen=4 state=1"},
          {DOWN, "sel=1"},
          {DOWN, "sel=2"},
          {ENTER, "mode=2"}}},
    };
    for (const auto& c : cases) {
        // Every case gets a new process, but the folder is shared, so later cases start with
        // whatever files earlier ones left.
        ShellProcess shell(folder);
        walk(shell, c.steps);
        shell.send("close");
        const auto code = shell.waitForExit(testsupport::hangGuardMs(5000));
        // Checked here rather than through expectCleanExit so that a failure names its case. A
        // missing exit code ends the whole test, while a wrong one lets the remaining cases run.
        ASSERT_TRUE(code) << c.where << "\n" << shell.output();
        EXPECT_EQ(0, *code) << c.where << "\n" << shell.output();
    }
}

}  // namespace
