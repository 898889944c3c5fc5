/*
 * Shows the endings that may follow a career result, moving from one to the next. The chain tries
 * the all-missions ending first, then the complete career, and falls through to the after-flight
 * menu when neither is due. An ending takes two presses of OK: the first replaces its text with
 * the picture, the second goes on. The image id held between presses tells them apart.
 */
#include "game/EndingScreens.h"

#include "game/Career.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace game {

using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::ResourceIDs;
using toolkit::text;
using toolkit::TextIDs;

// Both objects are kept by reference, so they must outlive this one.
EndingScreens::EndingScreens(Career& career, ScreenServices& screens)
    : m_career(career), m_screens(screens) {}

void EndingScreens::gameFinishedScreen() {
    m_screens.removeMenuAndBackKeys();
    // Missions run 0..11, so a last open level of 12 means that mission 11 has been passed too.
    if (m_career.m_lastOpenLevel == Career::LEVEL_COUNT && !m_career.m_levelsCompleted) {
        m_career.m_levelsCompleted = true;
        m_screens.saveState();
        m_screens.showTextScreen(DataStorage::GAME_FINISHED_SCR, TextIDs::TID_GAME_FINISHED_TITLE,
                                 text(TextIDs::TID_GAME_FINISHED_TEXT));
        m_screens.showSoftKey(ScreenServices::SoftKey::Ok);
        m_screens.playEndingMusic();
        return;
    }
    careerCompleteScreen();
}

void EndingScreens::careerCompleteScreen() {
    if (m_career.getCareerPercentage() == 100 && !m_career.m_careerFullyCompleted) {
        // The mark is set before saving, so the stored career already counts this ending as seen.
        m_career.m_careerFullyCompleted = true;
        m_screens.saveState();
        m_screens.showTextScreen(DataStorage::CAREER_COMPLETE_SCR, TextIDs::TID_GAME_FINISHED_TITLE,
                                 text(TextIDs::TID_CAREER_COMPLETE_TEXT));
        m_screens.showSoftKey(ScreenServices::SoftKey::Ok);
        m_screens.playEndingMusic();
        return;
    }
    m_screens.afterFlightScreen(1);
}

void EndingScreens::endingPressed() {
    const bool allMissions = DataStorage::sm_currentScreen == DataStorage::GAME_FINISHED_SCR;
    if (m_endingImage < 0) {
        MenuDraw::setText(u"");
        m_endingImage =
            allMissions ? ResourceIDs::RID_GFX_GAME_FINISHED : ResourceIDs::RID_GFX_CAREER_COMPLETE;
        m_screens.showEndingPicture(m_endingImage);
        DataStorage::sm_menuUpdated = true;
        return;
    }
    // Resetting the image id first lets a following career ending start on its text page.
    dismissPicture();
    if (allMissions) {
        careerCompleteScreen();
    } else {
        m_screens.changeMode(ScreenServices::MODE_CHANGE_BACK);
    }
}

void EndingScreens::dismissPicture() {
    m_endingImage = -1;
    m_screens.showEndingPicture(-1);
}

}  // namespace game
