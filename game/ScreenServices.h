#pragma once

#include <cstdint>
#include <string>

namespace game {

// What the game's own screens (the results, the endings, the scrapbook) ask
// of the game around them: the menu system's screens and soft keys, the music
// that goes with them, the saved career and the way back to the menus. The
// game class implements it; what a fake of it need not watch does nothing by
// default.
class ScreenServices {
  public:
    enum class SoftKey { Ok, Menu, Back };

    virtual ~ScreenServices() = default;

    // A text screen of the menu system; every soft key goes first.
    virtual void showTextScreen(int32_t screen, int32_t title, const std::u16string& body) = 0;
    // The what-next menu: 1 after a career level, 2 after the high-score
    // level, 3 after a turn of a round of several players.
    virtual void afterFlightScreen(int32_t type) = 0;
    virtual void showSoftKey(SoftKey key) = 0;
    virtual void removeSoftKeys() = 0;
    // Only the Menu and Back keys go, those of the flight or of a result.
    virtual void removeMenuAndBackKeys() = 0;
    // Back to the menu system.
    virtual void leaveToMenu() = 0;

    virtual void startMenuMusic() {}
    // The jingle of an ending.
    virtual void playEndingMusic() {}
    virtual void saveState() {}
    // The picture of an ending over the menu screen; -1 takes it down.
    virtual void showEndingPicture(int32_t /*picture*/) {}
    // The scrapbook's pictures load: the loading bar counts them, and the
    // pack's pictures are freed for them.
    virtual void startSnapshotLoading() {}
    // The menu system shows the empty selection screen that frames the book.
    virtual void showSelectionFrame() {}
};

}  // namespace game
