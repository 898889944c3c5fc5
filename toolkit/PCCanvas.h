#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "emulator/profile/desktop/DesktopGameCanvas.h"
#include "toolkit/InputQueue.h"
#include "toolkit/KelvoCanvas.h"

namespace lcdui {
class Displayable;
}

namespace toolkit {

class ImageFont;

// The game's full-screen desktop canvas: it draws the two soft-key labels in
// the bottom corners over the game's drawing, turns clicks and the soft keys
// into their commands, highlights a label under the mouse, turns the wheel
// into up and down keys and hands everything else to its owner.
//
// Input and the show and hide notifications arrive on the window thread; they
// are queued and handled on the game thread by dispatchQueuedInput, so the
// soft keys and the owner's state are only ever touched there.
class PCCanvas : public desktop::DesktopGameCanvas, public KelvoCanvas {
  public:
    static constexpr int32_t SK_HORIZONTAL_MARGIN = 2;
    static constexpr int32_t SK_VERTICAL_MARGIN = 2;
    static constexpr int32_t SK_TEXT_COLOR = 0xFFFFFF;
    static constexpr int32_t SK_BORDER_COLOR = 0;
    static constexpr int32_t DO_NOT_SUPPRESS_KEY_EVENTS = 0;

    PCCanvas();
    ~PCCanvas() override;

    void hideNotify() override;
    void keyPressed(int32_t keyCode) override;
    void keyReleased(int32_t keyCode) override;
    void keyRepeated(int32_t keyCode) override;
    void paint(lcdui::Graphics& g) override;
    void pointerDragged(int32_t x, int32_t y) override;
    void pointerPressed(int32_t x, int32_t y) override;
    void pointerReleased(int32_t x, int32_t y) override;
    void showNotify() override;

    void mouseButtonPressed(int32_t x, int32_t y, int32_t button) override;
    void mouseButtonReleased(int32_t x, int32_t y, int32_t button) override;
    void mouseDragged(int32_t x, int32_t y) override;
    void mouseMoved(int32_t x, int32_t y) override;
    void wheelScrolled(int32_t x, int32_t y, bool up) override;

    virtual void commandAction(const std::shared_ptr<lcdui::Command>& c, lcdui::Displayable* d);
    void removeSoftkey(const std::shared_ptr<lcdui::Command>& c) override;
    void setBacklight(bool) override {}
    void setOwner(GameMIDlet* owner) override { m_owner = owner; }
    void setSoftkey(const std::shared_ptr<lcdui::Command>& c,
                    std::shared_ptr<lcdui::Image> icon) override;
    void setSoftkeyLabelColor(int32_t rgb) override { m_softkeyLabelColor = rgb; }
    void setVisible(bool visible) override;

    int32_t getGameAction(int32_t keyCode) override { return Canvas::getGameAction(keyCode); }
    int32_t getHeight() override { return Canvas::getHeight(); }
    int32_t getWidth() override { return Canvas::getWidth(); }

    // Handles the queued events in their order (game thread).
    void dispatchQueuedInput() { m_input.dispatch(); }

    bool hitTestLeftSKL(int32_t x, int32_t y);
    bool hitTestRightSKL(int32_t x, int32_t y);

    GameMIDlet* m_owner = nullptr;
    std::shared_ptr<lcdui::Command> m_leftSoftkey;
    std::shared_ptr<lcdui::Command> m_rightSoftkey;
    std::shared_ptr<lcdui::Image> m_leftSoftkeyIcon;
    std::shared_ptr<lcdui::Image> m_rightSoftkeyIcon;
    std::unique_ptr<ImageFont> m_softkeyLabelFont;
    std::unique_ptr<ImageFont> m_softkeyHiliteFont;
    int32_t m_softkeyLabelColor = 0;
    // Written by the window thread, read while painting.
    std::atomic<bool> m_leftSoftkeyHover{false};
    std::atomic<bool> m_rightSoftkeyHover{false};
    bool m_settingAsCurrent = false;
    bool m_settingAnotherDisplayable = false;

  private:
    void handleKeyPressed(int32_t keyCode);
    void handleKeyReleased(int32_t keyCode);
    void handleKeyRepeated(int32_t keyCode);
    void handlePointerPressed(int32_t x, int32_t y);
    void handlePointerReleased(int32_t x, int32_t y);
    void handlePointerDragged(int32_t x, int32_t y);
    void handleHideNotify();
    void handleShowNotify();
    static std::unique_ptr<ImageFont> labelFont(int32_t stripId, int32_t tableId);
    // The label's size: its icon's, else its text's in the label font.
    void labelSize(const std::shared_ptr<lcdui::Command>& c,
                   const std::shared_ptr<lcdui::Image>& icon, int32_t& w, int32_t& h);
    void drawLabel(lcdui::Graphics& g, const std::shared_ptr<lcdui::Command>& c,
                   const std::shared_ptr<lcdui::Image>& icon, bool hover, int32_t x,
                   int32_t anchor);
    void toOwner(const std::shared_ptr<lcdui::Command>& c);

    InputQueue m_input;
};

}  // namespace toolkit
