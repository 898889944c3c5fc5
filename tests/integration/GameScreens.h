#pragma once

// What the game's screens show in a screenshot of its window, for the tests
// and benchmarks that drive the real executable.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/integration/DesktopSession.h"

namespace integration {

// The text the image fonts draw has outlines of these two colours, which
// no background, landscape or flight picture of the game holds: counted
// above the soft-key labels they show where a screen's text stands.
struct TextOnScreen {
    int pixels = 0, top = 0, bottom = 0;
};

inline TextOnScreen textOn(const Screenshot& shot) {
    TextOnScreen text;
    text.top = shot.height;
    for (int32_t y = 0; y < std::min(shot.height, 540); ++y) {
        for (int32_t x = 0; x < std::min(shot.width, 800); ++x) {
            const uint32_t c = shot.at(x, y);
            if (c != 0x000000 && c != 0x202020) continue;
            ++text.pixels;
            text.top = std::min(text.top, y);
            text.bottom = std::max(text.bottom, y);
        }
    }
    return text;
}

// What a screen shows of text: at least so many pixels, between two rows.
struct ScreenText {
    const char* name;
    int minimumPixels;
    int topAtLeast, bottomAtMost;
    // A pixel that tells the screen from others with text in the same rows.
    int probeX = -1, probeY = -1;
    uint32_t probeColour = 0;

    bool shownOn(const Screenshot& shot) const {
        const TextOnScreen text = textOn(shot);
        if (text.pixels < minimumPixels || text.top < topAtLeast || text.bottom > bottomAtMost)
            return false;
        return probeX < 0 || shot.at(probeX, probeY) == probeColour;
    }
};

inline std::string describe(const Screenshot& shot) {
    const TextOnScreen text = textOn(shot);
    return std::to_string(text.pixels) + " text pixels in rows " + std::to_string(text.top) + ".." +
           std::to_string(text.bottom);
}

inline int channel(uint32_t rgb, int shift) {
    return static_cast<int>(rgb >> shift & 0xFF);
}

inline const ScreenText SOUND_QUESTION{"sound-question", 100, 250, 400};
inline const ScreenText WARNING{"warning", 300, 0, 539};
// The warning's pages hold text in the same rows as the main menu's items,
// and a flight's results stand on the same evening sky: the yellow ring of
// the logo above the items is the main menu's alone.
inline const ScreenText MAIN_MENU{"main-menu", 300, 80, 400, 400, 60, 0xFFD23C};
inline const ScreenText SELECT_MODE{"select-mode", 150, 80, 220};
inline const ScreenText LEVEL_MENU{"level-menu", 500, 150, 539, 100, 300, 0x6A1410};
inline const ScreenText BRIEFING{"briefing", 500, 150, 539, 100, 300, 0xA40000};
// A flight stops for a help box or, when the shot meets the ground at
// once, ends with its analysis; both are boxes over the landscape.
inline const ScreenText FLIGHT_BOX{"flight-box", 150, 100, 539, 700, 480, 0xA40000};
inline const ScreenText RESULTS{"results", 300, 50, 539, 100, 300, 0x6A1410};
inline const ScreenText WHAT_NEXT{"what-next", 300, 50, 539, 100, 300, 0x6A1410};
// The main menu's question before the game ends: one line of text in its middle.
inline const ScreenText EXIT_QUESTION{"exit-question", 100, 140, 200};

// The flapping-power bar at the top left of a flight's frame: the cream of
// its frame at both ends and along the top and the bottom.
inline bool showsFlightHud(const Screenshot& shot) {
    if (shot.width < 800 || shot.height < 600) return false;
    for (const auto& [x, y] : {std::pair{24, 38}, {256, 38}, {140, 25}, {140, 53}})
        if (shot.at(x, y) != 0xF6E6C4) return false;
    return true;
}

// A box over a flight (a help box, the analysis): its dark red inside all
// four corners. The OpenGL path draws it a shade off the raster path's.
inline bool showsBoxOverFlight(const Screenshot& shot) {
    if (shot.width < 800 || shot.height < 600) return false;
    for (const auto& [x, y] : {std::pair{60, 100}, {740, 100}, {60, 500}, {740, 500}}) {
        const uint32_t c = shot.at(x, y);
        if (std::abs(channel(c, 16) - 0xA4) > 8 || channel(c, 8) > 8 || channel(c, 0) > 8)
            return false;
    }
    return true;
}

// A flight under way: its HUD, no box over it, and a frame that is not the
// one captured before (a box or the end of a flight holds the frame still).
inline bool showsFlightUnderWay(const Screenshot& shot, const Screenshot& previous) {
    return showsFlightHud(shot) && !showsBoxOverFlight(shot) && shot.pixels != previous.pixels;
}

}  // namespace integration
