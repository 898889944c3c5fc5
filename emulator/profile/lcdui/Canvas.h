#pragma once

#include "emulator/profile/lcdui/Displayable.h"

namespace lcdui {

class Graphics;

// The low-level screen. The last canvas constructed is the host's current
// canvas: the host paints it and delivers key, pointer, show and hide events
// to it. Painting is synchronous on the caller's thread.
class Canvas : public Displayable {
  public:
    static constexpr int32_t UP = 1, DOWN = 6, LEFT = 2, RIGHT = 5, FIRE = 8, GAME_A = 9,
                             GAME_B = 10, GAME_C = 11, GAME_D = 12;
    static constexpr int32_t KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51,
                             KEY_NUM4 = 52, KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55,
                             KEY_NUM8 = 56, KEY_NUM9 = 57, KEY_STAR = 42, KEY_POUND = 35;

    Canvas();
    // A destroyed canvas stops being the host's current one.
    ~Canvas() override;

    void sizeChanged(int32_t w, int32_t h) override;
    virtual int32_t getGameAction(int32_t keyCode);
    virtual int32_t getKeyCode(int32_t gameAction);
    virtual const std::u16string* getKeyName(int32_t keyCode);
    virtual bool hasPointerEvents();
    virtual bool hasPointerMotionEvents();
    virtual bool hasRepeatEvents();
    virtual void hideNotify();
    virtual bool isDoubleBuffered();
    virtual void keyPressed(int32_t keyCode);
    virtual void keyReleased(int32_t keyCode);
    virtual void keyRepeated(int32_t keyCode);
    virtual void paint(Graphics& g) = 0;
    virtual void pointerDragged(int32_t x, int32_t y);
    virtual void pointerMoved(int32_t x, int32_t y);
    virtual void pointerPressed(int32_t x, int32_t y);
    virtual void pointerReleased(int32_t x, int32_t y);
    virtual void setFullScreenMode(bool mode);
    virtual void showNotify();

    // Paints the current canvas now and returns once it has been presented.
    void repaint();
    void repaint(int32_t x, int32_t y, int32_t width, int32_t height);
    void serviceRepaints();

    // The constructor makes a canvas current before its derived parts exist;
    // a derived class calls this at the end of its constructor so the window
    // thread, which calls the canvas, sees it whole. Changes nothing when
    // another canvas has become current since.
    void emuConstructed();
};

}  // namespace lcdui
