// The screens that the window tests and benchmarks recognise in the game's
// window, checked on the game's own frames (the drawing tests' baselines): a
// driver waiting for one screen must not take another for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/integration/GameScreens.h"
#include "tests/support/GoldenImage.h"

namespace {

using namespace integration;

Screenshot fromPng(const std::filesystem::path& file) {
    const auto picture = testsupport::libpngDecode(file.string());
    Screenshot shot;
    if (!picture) {
        ADD_FAILURE() << "no picture " << file;
        return shot;
    }
    shot.width = picture->width;
    shot.height = picture->height;
    for (const uint32_t argb : picture->argb) shot.pixels.push_back(argb & 0xFFFFFF);
    return shot;
}

Screenshot frame(const std::string& name) {
    return fromPng(testsupport::goldenDirectory() / (name + ".png"));
}

// What the game's window showed, captured from a run of the game.
Screenshot windowShot(const std::string& name) {
    return fromPng(std::filesystem::path(ZAVROSK_SOURCE_DIR) / "tests" / "integration" / "screens" /
                   (name + ".png"));
}

// The menus' background with the text of a warning page over it: text in
// the main menu's rows on the menus' sky, as a flight's results show it.
Screenshot menuWithText() {
    Screenshot menu = frame("draw-menu-background");
    const Screenshot warning = frame("draw-warning");
    for (size_t i = 0; i < menu.pixels.size() && i < warning.pixels.size(); ++i)
        if (warning.pixels[i] == 0x000000 || warning.pixels[i] == 0x202020)
            menu.pixels[i] = warning.pixels[i];
    return menu;
}

// A flight's frame with a help box over it, in the raster path's red or the
// OpenGL path's shade of it.
Screenshot withBox(Screenshot shot, uint32_t red) {
    for (int32_t y = 80; y < 520; ++y)
        for (int32_t x = 35; x < 765; ++x) shot.pixels[size_t(y) * shot.width + x] = red;
    return shot;
}

struct Case {
    const char* name;
    Screenshot shot;
    bool warning, mainMenu, flightHud, box;
};

TEST(GameScreens, EachScreenIsToldFromTheOthers) {
    const Screenshot flight = frame("draw-early-flight");
    const Case cases[] = {
        {"a warning page", frame("draw-warning"), true, false, false, false},
        {"the title", frame("draw-title"), false, false, false, false},
        {"text on the menus' sky without the logo", menuWithText(), true, false, false, false},
        {"the main menu", windowShot("main-menu"), true, true, false, false},
        {"a flight's results", windowShot("results"), true, false, false, false},
        {"the menus' background alone", frame("draw-menu-background"), false, false, false, false},
        {"the cannon aiming", frame("draw-cannon-aiming"), false, false, true, false},
        {"a flight", flight, false, false, true, false},
        {"a landing", frame("draw-landing"), false, false, true, false},
        {"a help box", withBox(flight, 0xA40000), false, false, true, true},
        {"a help box drawn through OpenGL", withBox(flight, 0xA30000), false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.warning, WARNING.shownOn(c.shot)) << describe(c.shot);
        EXPECT_EQ(c.mainMenu, MAIN_MENU.shownOn(c.shot)) << describe(c.shot);
        EXPECT_EQ(c.flightHud, showsFlightHud(c.shot));
        EXPECT_EQ(c.box, showsBoxOverFlight(c.shot));
    }
}

// Under way: a new frame of the flight; a box over it, or the same frame
// again (a flight held still), is not.
TEST(GameScreens, AFlightIsUnderWayOnlyWhileItsFramesMoveOnWithoutABox) {
    const Screenshot flight = frame("draw-early-flight");
    const Screenshot landing = frame("draw-landing");
    const Screenshot boxed = withBox(flight, 0xA40000);
    EXPECT_TRUE(showsFlightUnderWay(landing, flight));
    EXPECT_TRUE(showsFlightUnderWay(flight, landing));
    EXPECT_FALSE(showsFlightUnderWay(flight, flight));
    EXPECT_FALSE(showsFlightUnderWay(boxed, flight));
    EXPECT_FALSE(showsFlightUnderWay(frame("draw-title"), flight));
}

}  // namespace
