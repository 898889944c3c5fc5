/*
 * Links the desktop window's input to the owning application object and paints two soft-key labels
 * over the owner's picture. Key, pointer, show and hide callbacks post closures to m_input, and
 * the matching handle methods do the work when those closures run. A soft key that is pressed or
 * clicked becomes a command for the owner, while other presses are passed on as they are.
 * setSoftkey and removeSoftkey manage the two slots that painting and hit testing read.
 */
#include "toolkit/PCCanvas.h"

#include "base/Errors.h"
#include "emulator/profile/lcdui/ClipGuard.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Display.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/DeviceStatics.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/ImageFont.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace toolkit {

using lcdui::Command;
using lcdui::Graphics;

namespace {

// Key codes of the game actions UP and DOWN, which the menus take as keys.
constexpr int32_t WHEEL_UP_KEY = 1;
// The two wheel codes equal MenuLogic's KEY_CODE_MENU_UP (1) and KEY_CODE_MENU_DOWN (6); change
// both sides together, or the wheel stops sending what the menus expect.
constexpr int32_t WHEEL_DOWN_KEY = 6;
// Colours of the handset-font fallback, only used when a table is unreadable.
constexpr int32_t FALLBACK_COLOR = 0xFF00FF;
constexpr int32_t FALLBACK_BORDER_COLOR = 0x00FF00;

// Soft-key presses reach the owner as commands, so releases and repeats use this test to avoid
// sending it key events without a matching press.
bool isSoftkey(int32_t keyCode) {
    return keyCode == DeviceStatics::KEY_CODE_LEFT_SOFTKEY ||
           keyCode == DeviceStatics::KEY_CODE_RIGHT_SOFTKEY;
}

}  // namespace

PCCanvas::PCCanvas() : DesktopGameCanvas(DO_NOT_SUPPRESS_KEY_EVENTS != 0) {
    setFullScreenMode(true);
    emuConstructed();
}

PCCanvas::~PCCanvas() = default;

// The table stream may be null, in which case the font gets a null pointer and there is nothing to
// close. The stream is closed and destroyed before the font is returned, so the font must finish
// reading it in its constructor.
std::unique_ptr<ImageFont> PCCanvas::labelFont(int32_t stripId, int32_t tableId) {
    auto table = Resource::getResourceStream(tableId);
    auto font = std::make_unique<ImageFont>(
        Resource::getImage(stripId), table.get(),
        lcdui::Font::getFont(DeviceStatics::SK_LABEL_FONT_FACE, lcdui::Font::STYLE_BOLD,
                             lcdui::Font::SIZE_LARGE),
        FALLBACK_COLOR, FALLBACK_BORDER_COLOR);
    if (table) {
        // The font is already built at this point, so a failing close is ignored.
        try {
            table->close();
        } catch (const base::Exception&) {
        }
    }
    return font;
}

// The fonts are built before the null check, so even a call without a command prepares them. A
// command that already holds a slot returns early and keeps its old icon; remove it first to give
// it another.
void PCCanvas::setSoftkey(const std::shared_ptr<Command>& c, std::shared_ptr<lcdui::Image> icon) {
    if (!m_softkeyLabelFont) {
        m_softkeyLabelFont =
            labelFont(ResourceIDs::RID_GFX_FONT_SMALL, ResourceIDs::RID_DAT_FONT_SMALL);
        m_softkeyHiliteFont = labelFont(ResourceIDs::RID_GFX_FONT_SMALL_HIGHLIGHT,
                                        ResourceIDs::RID_DAT_FONT_SMALL_HIGHLIGHT);
    }
    if (!c || c == m_leftSoftkey || c == m_rightSoftkey) return;
    switch (c->getCommandType()) {
        case Command::SCREEN:
        case Command::OK:
        case Command::HELP:
        case Command::ITEM:
            m_rightSoftkey = c;
            m_rightSoftkeyIcon = std::move(icon);
            break;
        case Command::BACK:
        case Command::CANCEL:
        case Command::STOP:
        case Command::EXIT:
            // The left slot is preferred, but an occupied one is not overwritten. With BACK on the
            // left, a following EXIT goes right and replaces whatever was there, even an OK
            // command.
            if (!m_leftSoftkey) {
                m_leftSoftkey = c;
                m_leftSoftkeyIcon = std::move(icon);
            } else {
                m_rightSoftkey = c;
                m_rightSoftkeyIcon = std::move(icon);
            }
            break;
        default:
            break;
    }
}

// Compares the object, not its label, and an unbound command changes nothing. The other slot stays
// where it is: after the left one is removed, the next BACK goes left again.
void PCCanvas::removeSoftkey(const std::shared_ptr<Command>& c) {
    if (c == m_leftSoftkey) {
        m_leftSoftkey = nullptr;
        m_leftSoftkeyIcon = nullptr;
    } else if (c == m_rightSoftkey) {
        m_rightSoftkey = nullptr;
        m_rightSoftkeyIcon = nullptr;
    }
}

void PCCanvas::setVisible(bool visible) {
    if (!visible) {
        // Hiding switches nothing by itself; the flag tells handleHideNotify that the coming hide
        // is the program's own and no reason to pause.
        m_settingAnotherDisplayable = true;
        return;
    }
    // Both flags are set before setCurrent, so a show notification caused by that call already
    // finds them.
    m_settingAsCurrent = true;
    m_settingAnotherDisplayable = false;
    if (auto display = lcdui::Display::getDisplay(m_owner)) display->setCurrent(this);
}

void PCCanvas::commandAction(const std::shared_ptr<Command>& c, lcdui::Displayable*) {
    if (m_owner) m_owner->commandAction(c);
}

void PCCanvas::toOwner(const std::shared_ptr<Command>& c) {
    if (m_owner && c) m_owner->commandAction(c);
}

void PCCanvas::keyPressed(int32_t keyCode) {
    // The closure copies the key code but holds a plain this, so the canvas must still exist when
    // it runs.
    m_input.post([this, keyCode] { handleKeyPressed(keyCode); });
}

void PCCanvas::handleKeyPressed(int32_t keyCode) {
    if (!m_owner) return;
    try {
        // A soft key with an empty slot is swallowed by toOwner and does not reach the owner as an
        // ordinary key.
        if (keyCode == DeviceStatics::KEY_CODE_LEFT_SOFTKEY) {
            toOwner(m_leftSoftkey);
        } else if (keyCode == DeviceStatics::KEY_CODE_RIGHT_SOFTKEY) {
            toOwner(m_rightSoftkey);
        } else {
            m_owner->keyPressed(keyCode);
        }
    } catch (const base::Exception&) {
        // A failing mode must not take the game thread down.
    }
}

void PCCanvas::keyReleased(int32_t keyCode) {
    m_input.post([this, keyCode] { handleKeyReleased(keyCode); });
}

void PCCanvas::handleKeyReleased(int32_t keyCode) {
    if (m_owner && !isSoftkey(keyCode)) m_owner->keyReleased(keyCode);
}

void PCCanvas::keyRepeated(int32_t keyCode) {
    m_input.post([this, keyCode] { handleKeyRepeated(keyCode); });
}

void PCCanvas::handleKeyRepeated(int32_t keyCode) {
    if (m_owner && !isSoftkey(keyCode)) m_owner->keyRepeated(keyCode);
}

void PCCanvas::wheelScrolled(int32_t, int32_t, bool up) {
    const int32_t key = up ? WHEEL_UP_KEY : WHEEL_DOWN_KEY;
    // A wheel step has no release of its own, so press and release are sent as a pair, in one
    // closure that keeps them together.
    m_input.post([this, key] {
        handleKeyPressed(key);
        handleKeyReleased(key);
    });
}

void PCCanvas::mouseButtonPressed(int32_t x, int32_t y, int32_t button) {
    if (button == 1) pointerPressed(x, y);
}

void PCCanvas::mouseButtonReleased(int32_t x, int32_t y, int32_t button) {
    if (button == 1) pointerReleased(x, y);
}

void PCCanvas::mouseDragged(int32_t x, int32_t y) {
    pointerDragged(x, y);
}

void PCCanvas::mouseMoved(int32_t x, int32_t y) {
    // Moves without a button take the drag path so that the label highlight follows the pointer.
    // The owner gets event 0 for both and cannot tell them apart.
    pointerDragged(x, y);
}

// An icon takes precedence over text, as in drawLabel, so the clickable area matches what is
// painted. Without an icon the command must not be null; the hit tests check that first. A size of
// 0 makes both hit tests fail.
void PCCanvas::labelSize(const std::shared_ptr<Command>& c,
                         const std::shared_ptr<lcdui::Image>& icon, int32_t& w, int32_t& h) {
    if (icon) {
        w = icon->getWidth();
        h = icon->getHeight();
    } else if (m_softkeyLabelFont) {
        w = m_softkeyLabelFont->stringWidth(c->getLabel());
        h = m_softkeyLabelFont->getHeight();
    } else {
        w = h = 0;
    }
}

bool PCCanvas::hitTestLeftSKL(int32_t x, int32_t y) {
    if (!m_leftSoftkey) return false;
    int32_t w = 0, h = 0;
    labelSize(m_leftSoftkey, m_leftSoftkeyIcon, w, h);
    const int32_t bottom = getHeight() - SK_VERTICAL_MARGIN;
    // For a label 50 wide and 20 high this accepts the 20 rows just above bottom and x from margin
    // + 1 to margin + 50.
    return y >= bottom - h && y < bottom && x > SK_HORIZONTAL_MARGIN &&
           x <= w + SK_HORIZONTAL_MARGIN;
}

bool PCCanvas::hitTestRightSKL(int32_t x, int32_t y) {
    if (!m_rightSoftkey) return false;
    int32_t w = 0, h = 0;
    labelSize(m_rightSoftkey, m_rightSoftkeyIcon, w, h);
    const int32_t bottom = getHeight() - SK_VERTICAL_MARGIN;
    const int32_t right = getWidth() - SK_HORIZONTAL_MARGIN;
    // Here the left edge counts and the right one does not: a width of 50 accepts right - 50 to
    // right - 1.
    return y >= bottom - h && y < bottom && x >= right - w && x < right;
}

void PCCanvas::pointerPressed(int32_t x, int32_t y) {
    m_input.post([this, x, y] { handlePointerPressed(x, y); });
}

void PCCanvas::handlePointerPressed(int32_t x, int32_t y) {
    if (!m_owner) return;
    // The left label is tested first and wins if the two overlap. A successful test also means
    // that the slot holds a command.
    if (hitTestLeftSKL(x, y)) {
        m_owner->commandAction(m_leftSoftkey);
    } else if (hitTestRightSKL(x, y)) {
        m_owner->commandAction(m_rightSoftkey);
    } else {
        m_owner->pointerPressed(x, y);
    }
}

void PCCanvas::pointerReleased(int32_t x, int32_t y) {
    m_input.post([this, x, y] { handlePointerReleased(x, y); });
}

void PCCanvas::handlePointerReleased(int32_t x, int32_t y) {
    if (m_owner) m_owner->pointerReleased(x, y);
}

void PCCanvas::pointerDragged(int32_t x, int32_t y) {
    m_input.post([this, x, y] { handlePointerDragged(x, y); });
}

void PCCanvas::handlePointerDragged(int32_t x, int32_t y) {
    // Hover is updated even without an owner, and the owner still gets the position when the
    // pointer is over a label.
    m_leftSoftkeyHover = hitTestLeftSKL(x, y);
    m_rightSoftkeyHover = hitTestRightSKL(x, y);
    if (m_owner) m_owner->pointerDragged(0, x, y);
}

void PCCanvas::drawLabel(Graphics& g, const std::shared_ptr<Command>& c,
                         const std::shared_ptr<lcdui::Image>& icon, bool hover, int32_t x,
                         int32_t anchor) {
    if (!c) return;
    const int32_t y = getHeight() - SK_VERTICAL_MARGIN;
    if (icon) {
        g.drawImage(icon, x, y, anchor);
        return;
    }
    // Both fonts are created in the same setSoftkey call, so paint's check of the label font
    // covers the highlight font too. Icons have no hover look.
    ImageFont& font = hover ? *m_softkeyHiliteFont : *m_softkeyLabelFont;
    font.drawString(g, c->getLabel(), x, y, anchor);
}

void PCCanvas::paint(Graphics& g) {
    // The owner draws first, so the labels end up on top of its picture.
    if (m_owner) m_owner->draw(g);
    // No label can be bound before the first setSoftkey builds the fonts.
    if (!m_softkeyLabelFont) return;
    const int32_t h = m_softkeyLabelFont->getHeight();
    const int32_t W = getWidth(), H = getHeight();
    const lcdui::ClipGuard keepClip(g);
    // Limits the labels to a strip at the bottom: with H = 320 and h = 14 it starts at y = 300 and
    // is 20 high. Parts of an icon above it are not drawn.
    g.setClip(0, H - h - 6, W, h + 6);
    drawLabel(g, m_leftSoftkey, m_leftSoftkeyIcon, m_leftSoftkeyHover, SK_HORIZONTAL_MARGIN,
              Graphics::BOTTOM | Graphics::LEFT);
    drawLabel(g, m_rightSoftkey, m_rightSoftkeyIcon, m_rightSoftkeyHover, W - SK_HORIZONTAL_MARGIN,
              Graphics::BOTTOM | Graphics::RIGHT);
}

void PCCanvas::hideNotify() {
    m_input.post([this] { handleHideNotify(); });
}

void PCCanvas::handleHideNotify() {
    // The flag is not cleared here; it holds until setVisible(true), so further hides do not pause
    // the owner in the meantime.
    if (m_owner && !m_settingAnotherDisplayable) m_owner->pauseApp();
}

void PCCanvas::showNotify() {
    m_input.post([this] { handleShowNotify(); });
}

void PCCanvas::handleShowNotify() {
    // Works once: the first show after setVisible(true) is the program's own and is skipped, and
    // later ones resume the owner.
    if (m_settingAsCurrent) {
        m_settingAsCurrent = false;
        return;
    }
    if (m_owner) m_owner->resumeApp();
}

}  // namespace toolkit
