/*
 * Checks how PCCanvas turns keys, mouse input and visibility changes into calls on its owner, and
 * how it paints soft key labels over the owner's picture. The tests call the canvas as a window
 * would, and the owner logs what reaches it. Input is queued, so a test calls take(), which
 * dispatches the queue and returns the log, or dispatchQueuedInput() where only the canvas's state
 * matters. Bound commands, the label font and hover flags are read straight from the canvas's
 * members. The fixture sets up the static Resource state before a test and frees it afterwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/toolkit/QuietGame.h"
#include "toolkit/DeviceFactory.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/ImageFont.h"
#include "toolkit/PCCanvas.h"
#include "toolkit/Resource.h"

namespace {

using core::HostState;
using lcdui::Command;
using lcdui::Graphics;
using lcdui::Image;
using toolkit::PCCanvas;
using Log = std::vector<std::string>;

std::string at(int32_t x, int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// Its callbacks append a short text to one log, so a single expectation can compare both the calls
// and their order.
class RecordingOwner final : public toolkittest::QuietGame {
  public:
    void startApp() override { log.push_back("startApp"); }
    void pauseApp() override { log.push_back("pauseApp"); }
    void destroyApp(bool) override { log.push_back("destroyApp"); }
    void commandAction(const std::shared_ptr<Command>& c) override {
        log.push_back("command " + base::toUtf8(c->getLabel()));
    }
    void draw(Graphics& g) override {
        log.push_back("draw");
        // The fill covers the whole 800 by 600 frame in one known colour. inked() relies on it: a
        // pixel that differs from it must come from a label.
        g.setColor(0x102030);
        g.fillRect(0, 0, 800, 600);
    }
    void keyPressed(int32_t k) override {
        log.push_back("pressed " + std::to_string(k));
        // The key is logged before the throw, so a test can see both that it arrived and that the
        // exception did not leave the dispatch.
        if (k == 99) throw base::IllegalStateException("mode failed");
    }
    void keyReleased(int32_t k) override { log.push_back("released " + std::to_string(k)); }
    void keyRepeated(int32_t k) override { log.push_back("repeated " + std::to_string(k)); }
    void pointerDragged(int32_t e, int32_t x, int32_t y) override {
        log.push_back("dragged " + std::to_string(e) + " " + at(x, y));
    }
    void pointerPressed(int32_t x, int32_t y) override { log.push_back("pointer " + at(x, y)); }
    void pointerReleased(int32_t x, int32_t y) override { log.push_back("up " + at(x, y)); }
    void resumeApp() override { log.push_back("resumeApp"); }
    Log log;
};

class PCCanvasTest : public testing::Test {
  protected:
    void SetUp() override {
        toolkit::Resource::initialize();
        canvas.setOwner(&owner);
    }
    void TearDown() override { toolkit::Resource::freeResources(); }

    // Input waits in the canvas's queue until the game thread dispatches it.
    Log take() {
        canvas.dispatchQueuedInput();
        // The exchange leaves an empty log behind, so the next take() shows only what came after
        // this one.
        return std::exchange(owner.log, {});
    }

    // The sound question's commands: "No" on the left, "Yes" on the right.
    void bindQuestion() {
        // The sides follow from the command types, not from the order of these calls: OK goes
        // right, CANCEL goes left.
        canvas.setSoftkey(yes, nullptr);
        canvas.setSoftkey(no, nullptr);
    }
    // Needs a soft key bound beforehand, because m_softkeyLabelFont is null on a new canvas.
    int32_t labelWidth(const std::shared_ptr<Command>& c) {
        return canvas.m_softkeyLabelFont->stringWidth(c->getLabel());
    }
    int32_t labelHeight() { return canvas.m_softkeyLabelFont->getHeight(); }

    // Declared before the canvas, which is given a pointer to it, so the owner is destroyed after
    // the canvas.
    RecordingOwner owner;
    PCCanvas canvas;
    std::shared_ptr<Command> yes = std::make_shared<Command>(u"Yes", Command::OK, 1);
    std::shared_ptr<Command> no = std::make_shared<Command>(u"No", Command::CANCEL, 1);
};

TEST_F(PCCanvasTest, IsTheHostsFullScreenCanvas) {
    EXPECT_EQ(&canvas, HostState::canvas.load());
    EXPECT_EQ(800, canvas.getWidth());
    EXPECT_EQ(600, canvas.getHeight());
    auto made = toolkit::DeviceFactory::getCanvas();
    EXPECT_EQ(made.get(), HostState::canvas.load()) << "the newest canvas is the current one";
    EXPECT_EQ(nullptr, made->m_owner);
    EXPECT_EQ(nullptr, made->m_leftSoftkey);
    EXPECT_EQ(nullptr, made->m_softkeyLabelFont);
    EXPECT_EQ(nullptr, toolkit::DeviceFactory::getVibra());
}

TEST_F(PCCanvasTest, CommandTypesPickTheirSide) {
    // Each row binds first and then second. secondBound is false for 0 and 9, types that get no
    // side at all.
    const struct {
        int32_t first, second;
        bool firstLeft, secondLeft, secondBound;
    } cases[] = {
        {Command::OK, Command::CANCEL, false, true, true},
        {Command::BACK, Command::EXIT, true, false, true},
        {Command::STOP, Command::SCREEN, true, false, true},
        {Command::HELP, Command::ITEM, false, false, true},
        {Command::CANCEL, 0, true, false, false},
        {Command::OK, 9, false, false, false},
    };
    for (const auto& c : cases) {
        PCCanvas fresh;
        auto a = std::make_shared<Command>(u"A", c.first, 1);
        auto b = std::make_shared<Command>(u"B", c.second, 1);
        fresh.setSoftkey(a, nullptr);
        fresh.setSoftkey(b, nullptr);
        const auto& firstSide = c.firstLeft ? fresh.m_leftSoftkey : fresh.m_rightSoftkey;
        if (c.secondBound) {
            EXPECT_EQ(b, c.secondLeft ? fresh.m_leftSoftkey : fresh.m_rightSoftkey) << c.first;
            // HELP and ITEM both go right, so there the second command replaces the first and a is
            // no longer bound. With different sides both must stay.
            if (c.firstLeft != c.secondLeft) {
                EXPECT_EQ(a, firstSide) << c.first;
            }
        } else {
            EXPECT_EQ(a, firstSide) << c.first;
            EXPECT_NE(b, fresh.m_leftSoftkey);
            EXPECT_NE(b, fresh.m_rightSoftkey);
        }
    }
}

TEST_F(PCCanvasTest, BoundCommandKeepsItsIconAndRemovalClearsOneSide) {
    bindQuestion();
    EXPECT_EQ(no, canvas.m_leftSoftkey);
    EXPECT_EQ(yes, canvas.m_rightSoftkey);
    // Yes is already bound on the right, so binding it again does not take the new icon. Back, a
    // newly bound command, does get its icon further down.
    canvas.setSoftkey(yes, Image::createImage(4, 4));
    EXPECT_EQ(nullptr, canvas.m_rightSoftkeyIcon);
    canvas.removeSoftkey(no);
    EXPECT_EQ(nullptr, canvas.m_leftSoftkey);
    EXPECT_EQ(yes, canvas.m_rightSoftkey);
    auto icon = Image::createImage(4, 4);
    auto back = std::make_shared<Command>(u"Back", Command::BACK, 1);
    canvas.setSoftkey(back, icon);
    EXPECT_EQ(icon, canvas.m_leftSoftkeyIcon);
    canvas.removeSoftkey(back);
    EXPECT_EQ(nullptr, canvas.m_leftSoftkeyIcon);
}

TEST_F(PCCanvasTest, SoftKeysGiveCommandsAndOtherKeysGoToTheOwner) {
    canvas.keyPressed(-6);
    canvas.keyPressed(-7);
    EXPECT_EQ(Log{}, take()) << "no command bound: nothing reaches the owner";
    bindQuestion();
    // Only the press of a soft key gives a command: the release of -6 and the repeat of -7 add
    // nothing, while 53 is passed on for press, repeat and release.
    canvas.keyPressed(-6);
    canvas.keyReleased(-6);
    canvas.keyPressed(-7);
    canvas.keyRepeated(-7);
    canvas.keyPressed(53);
    canvas.keyRepeated(53);
    canvas.keyReleased(53);
    canvas.keyPressed(99);  // the owner's failure stays here
    EXPECT_EQ((Log{"command No", "command Yes", "pressed 53", "repeated 53", "released 53",
                   "pressed 99"}),
              take());
}

TEST_F(PCCanvasTest, InputFromAnotherThreadWaitsForTheDispatchAndKeepsItsOrder) {
    bindQuestion();
    std::thread window([this] {
        canvas.keyPressed(53);
        canvas.mouseButtonPressed(400, 300, 1);
        canvas.keyPressed(-7);
        // Visibility changes wait in the same queue as keys and clicks, so pauseApp comes after
        // the command and before the release of 53.
        canvas.hideNotify();
        canvas.keyReleased(53);
    });
    window.join();
    // Reads the log directly, since take() would dispatch the queue and hide a call made too
    // early. The join above makes this read free of a data race.
    EXPECT_EQ(Log{}, owner.log) << "nothing reaches the owner on the window thread";
    EXPECT_EQ((Log{"pressed 53", "pointer 400,300", "command Yes", "pauseApp", "released 53"}),
              take());
    EXPECT_EQ(Log{}, take()) << "each event is handed over once";
}

TEST_F(PCCanvasTest, WheelPressesAndReleasesUpOrDown) {
    canvas.wheelScrolled(5, 5, true);
    canvas.wheelScrolled(5, 5, false);
    EXPECT_EQ((Log{"pressed 1", "released 1", "pressed 6", "released 6"}), take());
}

TEST_F(PCCanvasTest, LabelRectanglesAreHitInsideTheirMargins) {
    bindQuestion();
    const int32_t wl = labelWidth(no), wr = labelWidth(yes), h = labelHeight();
    // The left label covers x from 3 to wl + 2, the right one x from 798 - wr to 797, and both
    // cover y from 598 - h to 597. The rows probe the last point inside and the first one outside
    // these edges.
    const struct {
        int32_t x, y;
        bool left, right;
    } cases[] = {
        {2, 590, false, false},        {3, 590, true, false},       {wl + 2, 590, true, false},
        {wl + 3, 590, false, false},   {3, 598, false, false},      {3, 597, true, false},
        {3, 598 - h, true, false},     {3, 597 - h, false, false},  {798 - wr, 597, false, true},
        {797 - wr, 597, false, false}, {797, 598 - h, false, true}, {798, 597, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left, canvas.hitTestLeftSKL(c.x, c.y)) << at(c.x, c.y);
        EXPECT_EQ(c.right, canvas.hitTestRightSKL(c.x, c.y)) << at(c.x, c.y);
    }
    auto icon = Image::createImage(40, 30);
    // The command has to be removed before it is bound with an icon, because a command that is
    // still bound keeps the icon it has.
    canvas.removeSoftkey(no);
    EXPECT_FALSE(canvas.hitTestLeftSKL(3, 597)) << "no left command";
    canvas.setSoftkey(no, icon);
    // With an icon the rectangle takes the icon's size. 40 by 30 gives x from 3 to 42 and y from
    // 568 to 597, so 43 and 567 are just outside.
    EXPECT_TRUE(canvas.hitTestLeftSKL(42, 568));
    EXPECT_FALSE(canvas.hitTestLeftSKL(43, 568));
    EXPECT_FALSE(canvas.hitTestLeftSKL(42, 567));
}

TEST_F(PCCanvasTest, MouseClicksOnLabelsAreCommandsElsewherePointerEvents) {
    bindQuestion();
    canvas.mouseButtonPressed(3, 597, 1);
    canvas.mouseButtonPressed(797, 597, 1);
    canvas.mouseButtonPressed(400, 300, 1);
    // The press of button 3 and the release of button 2 leave no trace in the log. A move without
    // a button does: it arrives as a drag, like the real drag before it.
    canvas.mouseButtonPressed(400, 300, 3);
    canvas.mouseButtonReleased(400, 300, 1);
    canvas.mouseButtonReleased(400, 300, 2);
    canvas.mouseDragged(10, 11);
    canvas.mouseMoved(12, 13);
    EXPECT_EQ((Log{"command No", "command Yes", "pointer 400,300", "up 400,300", "dragged 0 10,11",
                   "dragged 0 12,13"}),
              take());
}

// Pixels of the bottom 50 rows between x0 and x1 that pass the test.
int32_t count(const Image& frame, int32_t x0, int32_t x1, bool (*test)(uint32_t)) {
    int32_t n = 0;
    for (int32_t y = 550; y < 600; ++y) {
        // x1 is exclusive, so the ranges 0 to 400 and 400 to 800 share no column.
        for (int32_t x = x0; x < x1; ++x) n += test(frame.buffImage->pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// The highlight font's pale gold (the plain font is white to light grey).
int32_t goldish(const Image& frame, int32_t x0, int32_t x1) {
    return count(frame, x0, x1, [](uint32_t p) {
        // White fails on its blue part and greys fail because their three parts are equal. The
        // owner's background fails on red, which is only 0x10.
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > 200 && g > 200 && b < 200;
    });
}

int32_t inked(const Image& frame, int32_t x0, int32_t x1) {
    return count(frame, x0, x1, [](uint32_t p) { return p != 0xFF102030u; });
}

TEST_F(PCCanvasTest, PaintDrawsTheOwnerThenTheLabelsHoveredInTheHighlightFont) {
    bindQuestion();
    auto frame = Image::createImage(800, 600);
    auto g = frame->getGraphics();
    g->setClip(0, 0, 800, 600);
    canvas.paint(*g);
    EXPECT_EQ(Log{"draw"}, take());
    // The labels are clipped to their strip, then the caller's clip comes back.
    EXPECT_EQ(0, g->getClipY());
    // The clip is checked both in the Graphics object and in the sg below it, since either could
    // keep the narrower label strip.
    EXPECT_EQ(600, g->getClipHeight());
    EXPECT_EQ(600, g->sg->clipHeight());
    EXPECT_EQ(0, goldish(*frame, 0, 800));
    // The ranges reach one pixel beyond the label on its outer side. The stretch between the two
    // labels must show nothing but the owner's fill.
    EXPECT_GT(inked(*frame, 2, 3 + labelWidth(no)), 20) << "left label";
    EXPECT_GT(inked(*frame, 797 - labelWidth(yes), 798), 20) << "right label";
    EXPECT_EQ(0, inked(*frame, 3 + labelWidth(no), 797 - labelWidth(yes)));

    canvas.mouseMoved(3, 597);
    // The hover flag changes when the queued move is dispatched, so this has to come before the
    // check and the second paint.
    canvas.dispatchQueuedInput();
    EXPECT_TRUE(canvas.m_leftSoftkeyHover);
    g->setClip(0, 0, 800, 600);
    canvas.paint(*g);
    EXPECT_GT(goldish(*frame, 0, 400), 0);
    EXPECT_EQ(0, goldish(*frame, 400, 800));

    canvas.mouseMoved(400, 300);
    canvas.dispatchQueuedInput();
    EXPECT_FALSE(canvas.m_leftSoftkeyHover);
    EXPECT_FALSE(canvas.m_rightSoftkeyHover);
}

TEST_F(PCCanvasTest, PaintBeforeAnySoftkeyDrawsOnlyTheOwner) {
    auto frame = Image::createImage(800, 600);
    auto g = frame->getGraphics();
    g->setClip(0, 0, 800, 600);
    // No soft key has been bound yet, so the label font is still null and paint must manage
    // without it.
    canvas.paint(*g);
    EXPECT_EQ(Log{"draw"}, take());
    EXPECT_EQ(600, g->getClipHeight());
}

TEST_F(PCCanvasTest, ShowAndHidePauseAndResumeTheOwner) {
    // setVisible() makes the next matching notification silent: showNotify after true, hideNotify
    // after false. The hide and show in between are not announced that way and reach the owner as
    // pauseApp and resumeApp.
    canvas.setVisible(true);
    canvas.showNotify();
    EXPECT_EQ(Log{}, take()) << "the show after setVisible is ignored";
    canvas.hideNotify();
    canvas.showNotify();
    EXPECT_EQ((Log{"pauseApp", "resumeApp"}), take());
    canvas.setVisible(false);
    canvas.hideNotify();
    EXPECT_EQ(Log{}, take());
}

}  // namespace
