// The text-message challenge: without message connections a send can only
// end on the error screen.
#include <gtest/gtest.h>

#include "emulator/profile/lcdui/Command.h"
#include "tests/support/StoreDirectory.h"
#include "tests/toolkit/QuietGame.h"
#include "tests/toolkit/RecordingCanvas.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/Resource.h"
#include "toolkit/SMSManager.h"

namespace {

using lcdui::Command;
using toolkit::DataStorage;
using toolkit::SMSManager;

// Puts the message screens on a recording canvas, with the mode already active and one frame run.
// Tests then press keys through command() or call the manager directly, and read its screen and
// the canvas.
class SMSManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The menu runs its first frame in its own mode; the switch to SMS_MODE comes after that
        // and before the manager is set up.
        DataStorage::sm_currentMode = DataStorage::MENU_MODE;
        game = std::make_unique<toolkittest::QuietGame>();
        menu = std::make_unique<toolkit::MenuLogic>(canvas);
        menu->logicUpdate(33, 0);
        canvas.bound.clear();  // no menu screen leads here: the mode starts bare
        DataStorage::sm_currentMode = DataStorage::SMS_MODE;
        sms.setupSMSManager(*game, *menu, canvas);
        sms.modeActivated();
        step();
    }
    void TearDown() override { toolkit::Resource::freeResources(); }

    // One frame: logic first, then the mode update. Screen changes show up only after frames have
    // run, so some tests step again after command(), which already includes one.
    void step() {
        sms.logicUpdate(33, 0);
        sms.modeUpdate();
    }
    void command(int32_t type) {
        sms.doCommandAction(std::make_shared<Command>(u"c", type, 1));
        step();
    }

    // The order matters: members are destroyed in reverse, so sms goes before the game, menu and
    // canvas it was given, and the store directory goes last.
    rmstest::StoreDirectory dir;
    toolkittest::RecordingCanvas canvas;
    std::unique_ptr<toolkittest::QuietGame> game;
    std::unique_ptr<toolkit::MenuLogic> menu;
    SMSManager sms;
};

TEST_F(SMSManagerTest, TheExplanationLeadsToTheNumberForm) {
    EXPECT_EQ(SMSManager::EXPLAIN_SMS_SCREEN, sms.m_currentScreen);
    EXPECT_EQ((std::vector<std::string>{"OK", "Back"}), canvas.labels());
    command(Command::OK);
    step();
    EXPECT_EQ(SMSManager::SEND_SMS_SCREEN, sms.m_currentScreen);
    EXPECT_TRUE(sms.m_mainForm);
    // visibility is a history, not a state: one false means the canvas was hidden once and has not
    // been shown since.
    EXPECT_EQ(std::vector<bool>{false}, canvas.visibility) << "the canvas gives way to the form";
}

TEST_F(SMSManagerTest, AnEmptyNumberShowsTheErrorAndBackReturnsToTheForm) {
    command(Command::OK);
    step();
    // The form's commands arrive through commandAction, unlike the canvas soft keys, which
    // command() sends to doCommandAction.
    sms.commandAction(sms.m_sendSmsCommand.get(), nullptr);  // the field never holds text
    EXPECT_FALSE(sms.m_mainForm);
    EXPECT_EQ((std::vector<bool>{false, true}), canvas.visibility);
    step();
    EXPECT_EQ(SMSManager::ERROR_SCREEN, sms.m_currentScreen);
    EXPECT_EQ(std::vector<std::string>{"Back"}, canvas.labels());
    command(Command::BACK);
    EXPECT_EQ(SMSManager::SEND_SMS_SCREEN, sms.m_currentScreen);
    EXPECT_FALSE(sms.messageSent());
}

TEST_F(SMSManagerTest, ANumberWithoutAConnectionIsNeverReportedSent) {
    // Skips the form and passes a number directly, so the error comes from the failed send, not
    // from an empty field.
    sms.sendMessage(u"5551234");
    step();
    EXPECT_EQ(SMSManager::ERROR_SCREEN, sms.m_currentScreen);
    EXPECT_FALSE(sms.messageSent());
}

TEST_F(SMSManagerTest, CancelLeavesTheModeForTheMainMenu) {
    command(Command::OK);
    step();
    sms.commandAction(sms.m_cancelSmsCommand.get(), nullptr);
    // The first frame after the cancel is not relied on to leave the mode; the checks follow the
    // second.
    step();
    step();
    EXPECT_EQ(DataStorage::MENU_MODE, DataStorage::sm_currentMode);
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
    EXPECT_EQ(DataStorage::MAIN_MENU, sms.m_afterSMSScreen);
}

TEST_F(SMSManagerTest, ANullBodyReadsAsEmpty) {
    sms.setSMSBody(nullptr);
    EXPECT_EQ(u"", sms.m_smsBody);
    const std::u16string body = u"Beat 1500!";
    sms.setSMSBody(&body);
    EXPECT_EQ(body, sms.m_smsBody);
}

}  // namespace
