/*
 * Pins the behaviour of the inert lcdui classes: they accept calls that would change them, yet
 * their getters go on reporting zero, null or false, and nothing is printed. The fixture opens the
 * message gate and starts a capture before each test body, then checks in TearDown that the output
 * is empty. A test therefore only has to make its calls and look at the getters. List and plain
 * Screen differ in one point, as they report the configured canvas size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Form.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/lcdui/List.h"
#include "emulator/profile/lcdui/Screen.h"
#include "emulator/profile/lcdui/TextField.h"
#include "emulator/profile/lcdui/Ticker.h"
#include "emulator/profile/lcdui/game/Sprite.h"
#include "emulator/profile/lcdui/game/TiledLayer.h"

namespace {

using core::HostConfiguration;
using core::HostState;

// The inert classes must say nothing even with the gate open; their bases'
// own announcements are had first, with the gate closed.
class InertScreens : public testing::Test {
  protected:
    void SetUp() override {
        // Building a screen and an image now, before the flags are set, uses up their first-use
        // messages. The capture starts last, so that nothing from the setup is counted.
        lcdui::Screen warmUp;
        img = lcdui::Image::createImage(8, 8);
        HostConfiguration::canvasWidth = 240;
        HostConfiguration::canvasHeight = 320;
        HostState::emuMIDletStarted = true;
        HostConfiguration::emuShowDebugInfo = true;
        testing::internal::CaptureStdout();
    }
    // The locals of a test body are gone by now, so output from their destructors would fail the
    // test as well.
    void TearDown() override { EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); }

    // A real 8 x 8 image for the calls that take one. It is made in SetUp because createImage
    // itself prints once the gate is open.
    std::shared_ptr<lcdui::Image> img;
};

TEST_F(InertScreens, FilledFormStaysEmptyWithNoSize) {
    const std::u16string title = u"Number";
    lcdui::TextField field(nullptr, &title, 20, lcdui::TextField::PHONENUMBER);
    lcdui::Form form(&title, {&field});
    const std::u16string wait = u"Please wait";
    // Nothing is stored, so the returned index stays 0 instead of rising to 1 and 2 with the later
    // calls.
    EXPECT_EQ(form.append(&wait), 0);
    EXPECT_EQ(form.append(&field), 0);
    EXPECT_EQ(form.append(img), 0);
    lcdui::Command send(u"Send", lcdui::Command::SCREEN, 1);
    form.addCommand(&send);
    form.insert(0, &field);
    form.set(0, &field);
    EXPECT_EQ(form.size(), 0);
    EXPECT_EQ(form.get(0), nullptr);
    EXPECT_EQ(form.getWidth(), 0);
    EXPECT_EQ(form.getHeight(), 0);
    // Through the base, as the host and the toolkit see a displayable.
    lcdui::Displayable& asDisplayable = form;
    // The canvas is set to 240 x 320 here, so a zero shows that the form's own answer is reached
    // through the base reference.
    EXPECT_EQ(asDisplayable.getWidth(), 0);
    EXPECT_EQ(asDisplayable.getHeight(), 0);
}

TEST_F(InertScreens, ListAndPlainScreenReportTheCanvasSize) {
    lcdui::List list(nullptr, lcdui::List::IMPLICIT, {u"a", u"b"}, {});
    lcdui::Screen screen;
    // The casts give both list elements one pointer type, which the braced list needs for its type
    // to be deduced.
    for (lcdui::Displayable* d :
         {static_cast<lcdui::Displayable*>(&list), static_cast<lcdui::Displayable*>(&screen)}) {
        EXPECT_EQ(d->getWidth(), 240);
        EXPECT_EQ(d->getHeight(), 320);
    }
    EXPECT_EQ(list.getSelectedIndex(), 0);
}

TEST_F(InertScreens, TextFieldNeverHoldsText) {
    const std::u16string text = u"5551234";
    // The same text is passed as label and content, so a field that kept either of them would show
    // it in getString() or getLabel().
    lcdui::TextField field(&text, &text, 20, lcdui::TextField::NUMERIC);
    EXPECT_EQ(field.getString(), nullptr);
    field.setString(&text);
    field.insert(&text, 0);
    EXPECT_EQ(field.getString(), nullptr);
    // Prefilled with 'x' so that a copy of even one character would be seen.
    std::vector<char16_t> chars(8, u'x');
    EXPECT_EQ(field.getChars(chars), 0);
    EXPECT_EQ(chars, std::vector<char16_t>(8, u'x'));
    EXPECT_EQ(field.size(), 0);
    EXPECT_EQ(field.getMaxSize(), 0);
    // The answer is 0, not the 40 asked for, and the 20 given to the constructor is not reported
    // either.
    EXPECT_EQ(field.setMaxSize(40), 0);
    EXPECT_EQ(field.getConstraints(), 0);
    EXPECT_EQ(field.getCaretPosition(), 0);
    field.setLabel(&text);
    EXPECT_EQ(field.getLabel(), nullptr);
    field.setPreferredSize(50, 60);
    field.setLayout(lcdui::Item::LAYOUT_EXPAND);
    EXPECT_EQ(field.getLayout(), 0);
    EXPECT_EQ(field.getPreferredWidth(), 0);
    EXPECT_EQ(field.getPreferredHeight(), 0);
    EXPECT_EQ(field.getMinimumWidth(), 0);
    EXPECT_EQ(field.getMinimumHeight(), 0);

    lcdui::Ticker ticker(&text);
    EXPECT_EQ(ticker.getString(), nullptr);
}

TEST_F(InertScreens, LayersNeverMoveShowOrCollide) {
    // Cutting an 8 x 8 image into 4 x 4 frames would give 4 of them, yet the raw frame count below
    // is 0.
    lcdui::Sprite sprite(img, 4, 4);
    lcdui::TiledLayer tiles(3, 2, img, 4, 4);
    sprite.setPosition(10, 20);
    sprite.move(5, 5);
    sprite.setVisible(true);
    // A kept sequence would have length 3 and stand at index 1 after nextFrame(); both getters
    // answer 0.
    sprite.setFrameSequence({0, 1, 2});
    sprite.nextFrame();
    sprite.setRefPixelPosition(7, 9);
    tiles.setCell(1, 1, 3);
    tiles.fillCells(0, 0, 3, 2, 1);
    lcdui::Layer* layers[] = {&sprite, &tiles};
    for (lcdui::Layer* layer : layers) {
        EXPECT_EQ(layer->getX(), 0);
        EXPECT_EQ(layer->getY(), 0);
        EXPECT_EQ(layer->getWidth(), 0);
        EXPECT_EQ(layer->getHeight(), 0);
        EXPECT_FALSE(layer->isVisible());
    }
    // A sprite compared with itself overlaps completely, the strongest case for a collision, and
    // the answer is still false.
    EXPECT_FALSE(sprite.collidesWith(sprite, true));
    EXPECT_FALSE(sprite.collidesWith(sprite, false));
    EXPECT_FALSE(sprite.collidesWith(tiles, false));
    EXPECT_FALSE(sprite.collidesWith(img, 0, 0, true));
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getFrameSequenceLength(), 0);
    EXPECT_EQ(sprite.getRawFrameCount(), 0);
    EXPECT_EQ(sprite.getRefPixelX(), 0);
    EXPECT_EQ(sprite.getRefPixelY(), 0);
    EXPECT_EQ(tiles.getCell(1, 1), 0);
    EXPECT_EQ(tiles.createAnimatedTile(1), 0);
    EXPECT_EQ(tiles.getAnimatedTile(-1), 0);
    EXPECT_EQ(tiles.getColumns(), 0);
    EXPECT_EQ(tiles.getRows(), 0);
    EXPECT_EQ(tiles.getCellWidth(), 0);
    EXPECT_EQ(tiles.getCellHeight(), 0);
}

}  // namespace
