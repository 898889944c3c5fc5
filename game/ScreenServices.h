#pragma once

#include <cstdint>
#include <string>

namespace game {

// What the game's own screens (the results, the endings, the scrapbook and
// the routing of the menus between them) ask of the game around them: the
// menu system's screens and soft keys, a flight started, the music that goes
// with them, the saved career and the hand-back to the menu system. The game
// class implements it; what a fake of it need not watch does nothing by
// default.
class ScreenServices {
  public:
    enum class SoftKey { Ok, Menu, Back };
    // How the game hands back to the menu system at its next pass: to the
    // next screen of the menu, back to the one before, or to the high scores.
    static constexpr int32_t MODE_CHANGE_NONE = 0, MODE_CHANGE_NEXT = 1, MODE_CHANGE_BACK = 2,
                             MODE_GOTO_HIGHSCORE = 3;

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
    virtual void changeMode(int32_t modeChange) = 0;
    // A flight of the selected mission, or the replay of the last one.
    virtual void startGame(bool replay) = 0;

    virtual void stopAllSounds() {}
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
