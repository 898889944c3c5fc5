/*
 * Holds the state of the text-message flow, acting both as a mode that gets drawing, key, pointer
 * and timing calls and as the listener for form commands. Requested, current and previous screens
 * are kept as separate ids, and activation only files a request in m_nextScreen. The message body
 * is copied in, while the midlet, menu and canvas are plain pointers that this class does not own.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/profile/lcdui/CommandListener.h"
#include "toolkit/Mode.h"

namespace lcdui {
class Form;
class TextField;
}  // namespace lcdui

namespace toolkit {

class GameMIDlet;
class KelvoCanvas;
class MenuLogic;

// The text-message challenge (the SMS mode): explain, ask for a number on a
// form, send, report. This build has no message connections, so a send
// always ends on the error screen.
class SMSManager final : public Mode, public lcdui::CommandListener {
  public:
    static constexpr int32_t NO_SCREEN = 0, NON_SMS_BACK = 2, EXPLAIN_SMS_SCREEN = 3,
                             SEND_SMS_SCREEN = 4, SUCCESSFULLY_SENT_SMS_SCREEN = 5,
                             ERROR_SCREEN = 6;
    static constexpr int32_t HIGHEST_PRIORITY = 1;
    static constexpr int32_t PHONE_NUMBER_LENGTH = 20;

    using CommandPtr = std::shared_ptr<lcdui::Command>;

    SMSManager();
    // Form and TextField are only forward-declared here, so the destructor has to be defined where
    // both types are complete; otherwise the unique_ptr members could not delete them.
    ~SMSManager() override;

    void setupSMSManager(GameMIDlet& midlet, MenuLogic& menuLogic, KelvoCanvas& canvas);
    // Copies the text, so the caller's string may go away afterwards; a null pointer gives an
    // empty body.
    void setSMSBody(const std::u16string* body) { m_smsBody = body ? *body : u""; }
    void setPrevScreen(int32_t screenId) { m_afterSMSScreen = screenId; }
    bool messageSent();

    void doCommandAction(const CommandPtr& c) override;
    void doDraw(lcdui::Graphics& g, bool forcePaint) override;
    void keyWasPressed(int32_t keyCode, int32_t gameAction) override;
    void keyWasReleased(int32_t, int32_t) override {}
    void keyWasRepeated(int32_t, int32_t) override {}
    void logicUpdate(int32_t deltaTime, int32_t timeInMode) override;
    void modeActivated() override { m_nextScreen = EXPLAIN_SMS_SCREEN; }
    void modeUpdate() override;
    void pointerWasDragged(int32_t event, int32_t x, int32_t y) override;
    void pointerWasPressed(int32_t x, int32_t y) override;
    void pointerWasReleased(int32_t, int32_t) override {}
    // The phone-number form's commands.
    void commandAction(lcdui::Command* c, lcdui::Displayable* d) override;

    // The send of the typed number; a null connection is a failure.
    void sendMessage(const std::u16string& number);

    // This is the field setPrevScreen writes; m_prevScreen is a separate value that the setter
    // leaves alone.
    int32_t m_afterSMSScreen = 4;
    KelvoCanvas* m_kelvoCanvas = nullptr;
    MenuLogic* m_menuLogic = nullptr;
    GameMIDlet* m_midlet = nullptr;
    std::vector<CommandPtr> m_screenCommands;
    CommandPtr m_sendSmsCommand, m_cancelSmsCommand;
    int32_t m_nextScreen = NO_SCREEN, m_currentScreen = NO_SCREEN, m_prevScreen = NON_SMS_BACK;
    int32_t m_changeMode = 0;
    std::u16string m_screenText;
    std::u16string m_smsBody;
    // Members are destroyed in reverse order of declaration, so m_textField goes before this form.
    std::unique_ptr<lcdui::Form> m_mainForm;
    std::unique_ptr<lcdui::TextField> m_textField;
    bool m_performAction = false;
    bool m_messageSent = false;

  private:
    void drawSMSScreen();
    void showTextScreen(int32_t title, const std::u16string& body);
    void dropForm();
};

}  // namespace toolkit
