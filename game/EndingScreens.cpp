#include "game/EndingScreens.h"

#include <utility>

#include "game/Career.h"
#include "game/draw/FlightFrame.h"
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

EndingScreens::EndingScreens(Career& career, FlightFrame& frame, Hooks hooks)
    : m_career(career), m_frame(frame), m_hooks(std::move(hooks)) {}

void EndingScreens::gameFinishedScreen() {
    m_hooks.removeResultKeys();
    if (m_career.m_lastOpenLevel == Career::LEVEL_COUNT && !m_career.m_levelsCompleted) {
        m_career.m_levelsCompleted = true;
        m_hooks.saveState();
        m_hooks.showTextScreen(DataStorage::GAME_FINISHED_SCR, TextIDs::TID_GAME_FINISHED_TITLE,
                               text(TextIDs::TID_GAME_FINISHED_TEXT));
        m_hooks.showOkKey();
        m_hooks.playEndingMusic();
        return;
    }
    careerCompleteScreen();
}

void EndingScreens::careerCompleteScreen() {
    if (m_career.getCareerPercentage() == 100 && !m_career.m_careerFullyCompleted) {
        m_career.m_careerFullyCompleted = true;
        m_hooks.saveState();
        m_hooks.showTextScreen(DataStorage::CAREER_COMPLETE_SCR, TextIDs::TID_GAME_FINISHED_TITLE,
                               text(TextIDs::TID_CAREER_COMPLETE_TEXT));
        m_hooks.showOkKey();
        m_hooks.playEndingMusic();
        return;
    }
    m_hooks.showAfterFlightMenu();
}

void EndingScreens::endingPressed() {
    const bool allMissions = DataStorage::sm_currentScreen == DataStorage::GAME_FINISHED_SCR;
    if (m_endingImage < 0) {
        MenuDraw::setText(u"");
        m_endingImage =
            allMissions ? ResourceIDs::RID_GFX_GAME_FINISHED : ResourceIDs::RID_GFX_CAREER_COMPLETE;
        m_frame.setEndingPicture(m_endingImage);
        DataStorage::sm_menuUpdated = true;
        return;
    }
    dismissPicture();
    if (allMissions) {
        careerCompleteScreen();
    } else {
        m_hooks.leaveToMenu();
    }
}

void EndingScreens::dismissPicture() {
    m_endingImage = -1;
    m_frame.setEndingPicture(-1);
}

}  // namespace game
