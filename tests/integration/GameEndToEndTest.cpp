// The real game on the real shell, on the headless window system with a
// driven clock: the start-up screens, a career flight and everything after
// it, the high-score level for four players, a pause by focus loss in the
// middle of a flight, the exit, and a second run on the same saved career.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/integration/ShellProcess.h"
#include "tests/support/HangGuard.h"

namespace {

using integration::ShellProcess;

constexpr int ENTER = 10, ESC = 27, DOWN = 40;

class GameEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zavrosk-game-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Sends the key (0: none) and waits for a view line holding every text;
    // the timeout is a hang guard, stretched for sanitizer builds.
    std::string step(ShellProcess& game, int key, const std::vector<std::string>& seen,
                     int timeoutMs = 10000) {
        if (key) game.send("key " + std::to_string(key));
        const auto line = game.waitForAll(seen, testsupport::hangGuardMs(timeoutMs));
        if (!line) {
            std::string wanted;
            for (const auto& s : seen) wanted += " \"" + s + "\"";
            ADD_FAILURE() << "after key " << key << " no line with" << wanted << "\n"
                          << tail(game.output());
            throw std::runtime_error("step failed");
        }
        return *line;
    }
    static std::string tail(const std::string& all) {
        return all.size() > 6000 ? all.substr(all.size() - 6000) : all;
    }
    // The selected row a view line shows.
    static int selection(const std::string& line) {
        const size_t at = line.find(" sel=");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 5);
    }
    // Moves the selection of a menu, known by its screen and title, down to the row.
    void selectRow(ShellProcess& game, const std::string& screen, const std::string& title,
                   int from, int to) {
        for (int row = from + 1; row <= to; ++row)
            step(game, DOWN, {screen, "sel=" + std::to_string(row) + " ", title});
    }

    void startUp(ShellProcess& game) {
        step(game, 0, {"view mode=5"});
        // Fire answers the sound question with Yes.
        step(game, ENTER, {"splash=0"});
        // The splash does not give way to a key; it ends by itself.
        step(game, 0, {"splash=1"});
        step(game, ENTER, {"splash=2"});
        step(game, ENTER, {"mode=0 screen=4 ", "menu=1", "items=Play|"});
    }

    // The first view line after the shot has left the cannon's state.
    std::string leftTheCannon(ShellProcess& game) {
        std::string line = step(game, 0, {"game="}, 30000);
        while (line.find("game=1 ") != std::string::npos) line = step(game, 0, {"game="}, 30000);
        return line;
    }

    // From the cannon: fire, one flap, then on until the landing is over,
    // closing the help boxes that come up. Returns the analysis line.
    std::string fly(ShellProcess& game) {
        // The flap follows the shot at once, so it falls in the flight however
        // short it is (a low shot lands at once); it ends at the first change
        // of state after the shot.
        game.send("key " + std::to_string(ENTER));
        game.send("press " + std::to_string(ENTER));
        const std::string line = leftTheCannon(game);
        game.send("release " + std::to_string(ENTER));
        return landed(game, line);
    }

    // Follows a flight from the view line until the analysis box is up,
    // closing help boxes; a box takes keys only after its first second, so
    // fire is sent again while one stays up.
    std::string landed(ShellProcess& game, std::string line) {
        const auto deadline =
            std::chrono::steady_clock::now() + testsupport::hangGuard(std::chrono::seconds(60));
        const auto shows = [](const std::string& l, const char* state) {
            return l.find(state) != std::string::npos && l.find("menu=3") != std::string::npos;
        };
        while (!shows(line, "game=10 ")) {
            if (std::chrono::steady_clock::now() > deadline) return step(game, 0, {"game=10 "}, 1);
            if (shows(line, "game=11 ")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                game.send("key " + std::to_string(ENTER));
            }
            if (const auto next = game.waitForAll({"game="}, 1000)) line = *next;
        }
        return line;
    }

    // From the cannon of a career level: fires and returns once the hero is
    // in the air. The cannon sweeps on while the key is on its way, and a
    // flat shot on a slow frame (as under a sanitizer) meets the ground in its
    // first step, before any view shows it flying; then the level is flown
    // again.
    void shootIntoTheAir(ShellProcess& game) {
        for (int shot = 0; shot < 8; ++shot) {
            game.send("key " + std::to_string(ENTER));
            const std::string line = leftTheCannon(game);
            if (line.find("game=3 ") != std::string::npos) return;
            landed(game, line);
            step(game, ENTER, {"screen=20 ", "game=8 "});
            const std::string whatNext =
                step(game, ENTER, {"screen=21 ", "game=8 ", "title=What next?"});
            // "Fly again" (row 1): the level's mission box, then the cannon.
            selectRow(game, "screen=21 ", "title=What next?", selection(whatNext), 1);
            step(game, ENTER, {"game=9 ", "menu=3"});
            step(game, ENTER, {"game=1 "});
        }
        ADD_FAILURE() << "eight shots in a row landed at once\n" << tail(game.output());
        throw std::runtime_error("no flight");
    }

    void exitGame(ShellProcess& game) {
        step(game, ESC, {"screen=36 ", "text=Exit game?"});
        game.send("key " + std::to_string(ENTER));
        const auto code = game.waitForExit(testsupport::hangGuardMs(5000));
        ASSERT_TRUE(code) << tail(game.output());
        EXPECT_EQ(0, *code) << tail(game.output());
    }

    std::string folder;
};

TEST_F(GameEndToEndTest, ACareerFlightTheHighScoreLevelAPauseAndTheCareerKept) {
    std::string levelMenu;
    {
        ShellProcess game(folder, "--launch-game");
        try {
            startUp(game);
            // Play, the career, and level 1 of a new career open.
            step(game, ENTER, {"screen=11 ", "title=Select mode"});
            const std::string fresh =
                step(game, ENTER, {"screen=16 ", "game=8 ", "items=Scrapbook|"});
            EXPECT_NE(std::string::npos, fresh.find("|Storm Chaser|Washing Day(locked)|")) << fresh;
            EXPECT_NE(std::string::npos, fresh.find("career=0%,open=0,")) << fresh;
            step(game, DOWN, {"screen=16 ", "sel=1 ", "title=Do Tavesh"});
            step(game, ENTER, {"game=9 ", "menu=3", "text=Storm Chaser||Mission:"});
            step(game, ENTER, {"game=1 "});
            const std::string analysis = fly(game);
            EXPECT_NE(std::string::npos, analysis.find("percent=")) << analysis;
            // The result, then what next.
            const std::string result =
                step(game, ENTER, {"screen=20 ", "game=8 ", "title=Results", "text=Distance: "});
            EXPECT_NE(std::string::npos,
                      result.find("Top reputation score for this level is 3000."));
            // "Next level" stays locked unless this one flap passed the
            // mission; the selection starts on the first row open.
            const std::string whatNext = step(game, ENTER,
                                              {"screen=21 ", "game=8 ", "title=What next?",
                                               "|Fly again|View replay|View scrapbook|Level menu"});
            const bool passed = whatNext.find("items=Next level|") != std::string::npos;
            EXPECT_TRUE(passed || whatNext.find("items=Next level(locked)|") != std::string::npos)
                << whatNext;
            const int first = passed ? 0 : 1;
            EXPECT_EQ(first, selection(whatNext)) << whatNext;
            // The replay runs the flight again and comes back to the result.
            selectRow(game, "screen=21 ", "title=What next?", first, 2);
            step(game, ENTER, {"screen=19 ", "game=3 "});
            const std::string replayed = step(game, 0, {"screen=20 ", "game=8 "}, 30000);
            EXPECT_EQ(result.substr(result.find("text=")), replayed.substr(replayed.find("text=")));
            step(game, ENTER, {"screen=21 ", "game=8 ", "sel=" + std::to_string(first) + " "});
            // The scrapbook, left with Back.
            selectRow(game, "screen=21 ", "title=What next?", first, 3);
            step(game, ENTER, {"screen=22 ", "game=7 "});
            step(game, ESC, {"screen=21 ", "game=8 "});
            // The level menu.
            selectRow(game, "screen=21 ", "title=What next?", first, 4);
            levelMenu = step(game, ENTER, {"screen=17 ", "game=8 ", "items=Scrapbook|"});
            // Back twice: what next, then the main menu with "Continue game".
            step(game, ESC, {"screen=21 ", "game=8 "});
            step(game, ESC, {"mode=0 screen=4 ", "menu=1", "items=Play|"});

            // The high-score level for four players.
            step(game, ENTER, {"screen=11 ", "title=Select mode"});
            step(game, DOWN, {"screen=11 ", "sel=1 ", "title=Select mode"});
            step(game, ENTER, {"screen=14 ", "title=Players"});
            selectRow(game, "screen=14 ", "title=Players", 0, 3);
            for (int player = 1; player <= 4; ++player) {
                step(game, player == 1 ? ENTER : 0,
                     {"game=9 ", "menu=3", "Player " + std::to_string(player) + ", get ready!"});
                step(game, ENTER, {"game=1 "});
                fly(game);
                step(game, ENTER, {"screen=26 ", "game=8 ", "text=Distance: "});
                step(game, ENTER,
                     {"screen=28 ", "game=8 ",
                      player < 4 ? "items=Next player|View replay"
                                 : "items=Show summary|View replay"});
                if (player < 4) game.send("key " + std::to_string(ENTER));
            }
            const std::string summary = step(
                game, ENTER, {"screen=27 ", "game=8 ", "title=Final results", "text=Scores:|"});
            for (int player = 1; player <= 4; ++player)
                EXPECT_NE(std::string::npos,
                          summary.find("Player " + std::to_string(player) + ": "))
                    << summary;
            EXPECT_NE(std::string::npos, summary.find(" wins with ")) << summary;
            // Leaving the summary shows the table, with the round's scores in it.
            const std::string table = step(game, ESC, {"mode=2 ", "title=High Scores"});
            EXPECT_NE(std::string::npos, table.find("1.  ")) << table;
            step(game, ESC, {"mode=0 screen=4 ", "menu=1"});

            // A pause by focus loss in the middle of a career flight: the
            // in-game menu, then "Continue game" goes on with the same flight.
            step(game, ENTER, {"screen=11 "});
            step(game, ENTER, {"screen=16 ", "game=8 "});
            step(game, DOWN, {"screen=16 ", "sel=1 ", "title=Do Tavesh"});
            step(game, ENTER, {"game=9 ", "menu=3"});
            step(game, ENTER, {"game=1 "});
            shootIntoTheAir(game);
            game.send("focus lost");
            step(game, 0, {"mode=0 screen=4 ", "menu=1", "sel=0 ", "items=Continue game|Play|"});
            game.send("focus gained");
            // The first game view after "Continue game" is the flight itself,
            // not a new level start.
            const std::string resumed = step(game, ENTER, {"mode=1 screen=19 ", "game="});
            EXPECT_TRUE(resumed.find("game=3 ") != std::string::npos ||
                        resumed.find("game=5 ") != std::string::npos ||
                        resumed.find("game=11 ") != std::string::npos)
                << "the flight did not go on: " << resumed;
            landed(game, resumed);
            step(game, ENTER, {"screen=20 ", "game=8 "});
            // This flight may have passed the mission and opened level 2: the
            // level menu as it leaves the career is what the next run must show.
            const std::string afterPause =
                step(game, ENTER, {"screen=21 ", "game=8 ", "title=What next?"});
            selectRow(game, "screen=21 ", "title=What next?", selection(afterPause), 4);
            levelMenu = step(game, ENTER, {"screen=17 ", "game=8 ", "items=Scrapbook|"});
            step(game, ESC, {"screen=21 ", "game=8 "});
            // Menu leaves for the main menu; the level is over, so there is
            // nothing to continue.
            step(game, ESC, {"mode=0 screen=4 ", "menu=1", "items=Play|"});
            exitGame(game);
        } catch (const std::runtime_error&) {
            return;
        }
    }
    ASSERT_TRUE(std::filesystem::exists(folder + "/rms.dat"));

    // The same career again: the level menu and the career as the flight left them.
    ShellProcess again(folder, "--launch-game");
    try {
        startUp(again);
        step(again, ENTER, {"screen=11 "});
        const std::string menu = step(again, ENTER, {"screen=16 ", "game=8 ", "items=Scrapbook|"});
        EXPECT_EQ(levelMenu.substr(levelMenu.find("items=")), menu.substr(menu.find("items=")));
        step(again, ESC, {"mode=0 screen=11 ", "title=Select mode"});
        step(again, ESC, {"mode=0 screen=4 ", "menu=1", "items=Play|"});
        exitGame(again);
    } catch (const std::runtime_error&) {
    }
}

}  // namespace
