/*
 * Runs a short sequence of screens that asks for a phone number and tries to open a message
 * connection to it. Input handlers and form callbacks draw nothing themselves: they set
 * m_performAction or m_nextScreen, and logicUpdate acts on these on a later tick through
 * drawSMSScreen. Explanation, success and error screens are menu text screens with softkeys, while
 * number entry uses a separate form that replaces the hidden canvas. Leaving is also deferred:
 * drawSMSScreen records m_changeMode, and modeUpdate then hands control back to the menu logic.
 */
#include "toolkit/SMSManager.h"

#include "base/Errors.h"
#include "emulator/profile/io/Connection.h"
#include "emulator/profile/io/Connector.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Display.h"
#include "emulator/profile/lcdui/Form.h"
#include "emulator/profile/lcdui/TextField.h"
#include "toolkit/DataStorage.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/KelvoCanvas.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/Resource.h"
#include "toolkit/TextIDs.h"

namespace toolkit {

using lcdui::Command;

namespace {

std::shared_ptr<Command> command(int32_t label, int32_t type) {
    return std::make_shared<Command>(text(label), type, SMSManager::HIGHEST_PRIORITY);
}

constexpr const char16_t* SMS_SCHEME = u"sms://";

}  // namespace

SMSManager::SMSManager() = default;
SMSManager::~SMSManager() = default;

// Stores plain pointers without taking ownership, so the three objects must outlive their use
// here.
void SMSManager::setupSMSManager(GameMIDlet& midlet, MenuLogic& menuLogic, KelvoCanvas& canvas) {
    m_midlet = &midlet;
    m_menuLogic = &menuLogic;
    m_kelvoCanvas = &canvas;
}

// Reading clears the flag, so one sent message is reported to one caller only.
bool SMSManager::messageSent() {
    const bool sent = m_messageSent;
    m_messageSent = false;
    return sent;
}

void SMSManager::logicUpdate(int32_t deltaTime, int32_t timeInMode) {
    // The request is cleared after drawing, so each one is drawn once. It is also dropped when
    // drawSMSScreen returns early.
    if (m_nextScreen != NO_SCREEN) {
        drawSMSScreen();
        m_nextScreen = NO_SCREEN;
    }
    // A screen chosen here appears on the next tick, because drawing has already had its turn. For
    // example, OK on the explanation sets SEND_SMS_SCREEN now and the form opens one update later.
    // On the error screen the action is consumed without effect, leaving Back as the way on.
    if (m_performAction) {
        m_performAction = false;
        if (m_currentScreen == EXPLAIN_SMS_SCREEN)
            m_nextScreen = SEND_SMS_SCREEN;
        else if (m_currentScreen == SUCCESSFULLY_SENT_SMS_SCREEN)
            m_nextScreen = NON_SMS_BACK;
    } else if (m_menuLogic) {
        m_menuLogic->logicUpdate(deltaTime, timeInMode);
    }
}

// The menu logic receives the address of m_screenCommands, so callers fill that list first.
void SMSManager::showTextScreen(int32_t title, const std::u16string& body) {
    MenuDraw::setTextScreen(nullptr, Resource::getText(title), MenuDraw::ALIGN_LEFT, 0, 0, -1, -1);
    MenuDraw::setText(body);
    m_menuLogic->setScreen(MenuFile::MS_TEXT_SCREEN, 1, &m_screenCommands);
}

void SMSManager::drawSMSScreen() {
    if (!m_kelvoCanvas || !m_menuLogic) return;
    // The old softkeys must leave the canvas before the list is cleared, since the list is what
    // identifies them.
    for (const CommandPtr& key : m_screenCommands) m_kelvoCanvas->removeSoftkey(key);
    m_screenCommands.clear();
    // Back leaves the sequence by default; the error screen overrides this to return to number
    // entry.
    m_prevScreen = NON_SMS_BACK;
    const int32_t screen = m_nextScreen;
    switch (screen) {
        case EXPLAIN_SMS_SCREEN:
            m_screenCommands = {command(TextIDs::TID_GEN_OK, Command::OK),
                                command(TextIDs::TID_GEN_BACK, Command::BACK)};
            showTextScreen(TextIDs::TID_SMS_EXPLAIN_TITLE, text(TextIDs::TID_SMS_EXPLAIN_TEXT));
            break;
        case SEND_SMS_SCREEN: {
            m_kelvoCanvas->setVisible(false);
            const std::u16string title = text(TextIDs::TID_SMS_SYSTEM_TITLE);
            m_mainForm = std::make_unique<lcdui::Form>(&title);
            const std::u16string label = text(TextIDs::TID_SMS_ASK_PHONE);
            m_textField = std::make_unique<lcdui::TextField>(&label, nullptr, PHONE_NUMBER_LENGTH,
                                                             lcdui::TextField::PHONENUMBER);
            // The form gets raw pointers to the field and both commands, so the members must keep
            // them alive while the form exists.
            m_mainForm->append(m_textField.get());
            m_sendSmsCommand = command(TextIDs::TID_SMS_SEND_LABEL, Command::SCREEN);
            m_cancelSmsCommand = command(TextIDs::TID_GEN_CANCEL, Command::BACK);
            m_mainForm->addCommand(m_sendSmsCommand.get());
            m_mainForm->addCommand(m_cancelSmsCommand.get());
            m_mainForm->setCommandListener(this);
            if (auto display = lcdui::Display::getDisplay(m_midlet))
                display->setCurrent(m_mainForm.get());
            m_currentScreen = screen;
            // Returns early because the form has no use for the shared ending; sendMessage sets or
            // clears m_screenText before the next error screen.
            return;
        }
        case SUCCESSFULLY_SENT_SMS_SCREEN:
            m_screenCommands = {command(TextIDs::TID_GEN_OK, Command::OK)};
            showTextScreen(TextIDs::TID_SMS_SENT_TITLE, text(TextIDs::TID_SMS_SENT_TEXT));
            break;
        case ERROR_SCREEN:
            m_prevScreen = SEND_SMS_SCREEN;
            m_screenCommands = {command(TextIDs::TID_GEN_BACK, Command::BACK)};
            showTextScreen(TextIDs::TID_SMS_ERROR_TITLE,
                           text(TextIDs::TID_SMS_ERROR_TEXT) + u"\\n\\n" + m_screenText);
            break;
        case NON_SMS_BACK:
            // Only records the wish to leave; modeUpdate carries it out.
            m_changeMode = MenuLogic::BACK;
            break;
        default:
            return;
    }
    // The error screen has already copied this text, so clearing it keeps an old reason out of a
    // later error.
    m_screenText.clear();
    m_currentScreen = screen;
}

// Undoes the SEND_SMS_SCREEN setup. The form is destroyed before the text field because it was
// given a raw pointer to it.
void SMSManager::dropForm() {
    if (m_mainForm) {
        m_mainForm->removeCommand(m_sendSmsCommand.get());
        m_mainForm->removeCommand(m_cancelSmsCommand.get());
        m_mainForm->setCommandListener(nullptr);
    }
    if (m_kelvoCanvas) m_kelvoCanvas->setVisible(true);
    m_mainForm.reset();
    m_textField.reset();
}

void SMSManager::commandAction(Command* c, lcdui::Displayable*) {
    if (!c) return;
    if (c == m_cancelSmsCommand.get()) {
        dropForm();
        m_nextScreen = NON_SMS_BACK;
    } else if (c == m_sendSmsCommand.get()) {
        const std::u16string* typed = m_textField ? m_textField->getString() : nullptr;
        // Copied before dropForm destroys the field that supplied the string. A missing field or
        // null string becomes an empty number, which sendMessage answers with the no-number error.
        const std::u16string number = typed ? *typed : u"";
        dropForm();
        sendMessage(number);
    }
}

void SMSManager::sendMessage(const std::u16string& number) {
    const std::u16string address = SMS_SCHEME + number;
    if (number.empty()) {
        m_screenText = text(TextIDs::TID_SMS_NO_NUMBER);
        m_nextScreen = ERROR_SCREEN;
        return;
    }
    // Sending needs a message connection, which this profile never gives:
    // without one the message cannot have left, so the error screen shows.
    try {
        std::shared_ptr<io::Connection> connection = io::Connector::open(address);
        if (connection) connection->close();
    } catch (const base::Exception&) {
    }
    // With no specific reason, the error screen shows just its general text.
    m_screenText.clear();
    m_nextScreen = ERROR_SCREEN;
}

void SMSManager::modeUpdate() {
    // Zero means no change is pending, so repeated calls do nothing.
    if (m_changeMode == 0 || !m_menuLogic) return;
    for (const CommandPtr& key : m_screenCommands) m_kelvoCanvas->removeSoftkey(key);
    m_screenCommands.clear();
    m_menuLogic->setNewScreen(MenuLogic::BACK, m_afterSMSScreen);
    m_menuLogic->onModeComplete(m_changeMode);
    m_menuLogic->modeUpdate();
    // The return screen applies to one exit; afterwards it falls back to the main menu.
    m_afterSMSScreen = DataStorage::MAIN_MENU;
    m_changeMode = 0;
}

void SMSManager::keyWasPressed(int32_t keyCode, int32_t gameAction) {
    // Select and fire are kept for this sequence; other keys go to the menu logic.
    if (keyCode == MenuLogic::KEY_CODE_MENU_SELECT || gameAction == lcdui::Canvas::FIRE) {
        m_performAction = true;
    } else if (m_menuLogic) {
        m_menuLogic->keyWasPressed(keyCode, gameAction);
    }
}

void SMSManager::pointerWasPressed(int32_t x, int32_t y) {
    DataStorage::sm_selectedItem = MenuDraw::getPointerEvent(x, y);
    m_performAction = true;
    if (m_menuLogic) m_menuLogic->pointerWasPressed(x, y);
}

void SMSManager::pointerWasDragged(int32_t event, int32_t x, int32_t y) {
    if (m_menuLogic) m_menuLogic->pointerWasDragged(event, x, y);
}

void SMSManager::doCommandAction(const CommandPtr& c) {
    if (!c) return;
    if (c->getCommandType() == Command::OK)
        m_performAction = true;
    else if (c->getCommandType() == Command::BACK)
        m_nextScreen = m_prevScreen;
}

void SMSManager::doDraw(lcdui::Graphics& g, bool) {
    // Once the leaving step has run, nothing more is drawn here.
    if (m_currentScreen != NON_SMS_BACK) MenuDraw::doDraw(g);
}

}  // namespace toolkit
