#include "game/EndingScreens.h"

#include <utility>

#include "game/Career.h"
#include "game/draw/FlightFrame.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"

namespace game {

using toolkit::DataStorage;
using toolkit::MenuDraw;

namespace {

constexpr int32_t TID_FINISHED_TITLE = 48, TID_GAME_FINISHED = 50, TID_CAREER_COMPLETE = 51;
constexpr int32_t RID_ALL_MISSIONS = 44, RID_FULL_CAREER = 45;

std::u16string text(int32_t id) {
    return toolkit::Resource::getText(id).value_or(u"");
}

}  // namespace

EndingScreens::EndingScreens(Career& career, FlightFrame& frame, Hooks hooks)
    : m_career(career), m_frame(frame), m_hooks(std::move(hooks)) {}

void EndingScreens::gameFinishedScreen() {
    m_hooks.removeResultKeys();
    if (m_career.m_lastOpenLevel == Career::LEVEL_COUNT && !m_career.m_levelsCompleted) {
        m_career.m_levelsCompleted = true;
        m_hooks.saveState();
        m_hooks.showTextScreen(DataStorage::GAME_FINISHED_SCR, TID_FINISHED_TITLE,
                               text(TID_GAME_FINISHED));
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
        m_hooks.showTextScreen(DataStorage::CAREER_COMPLETE_SCR, TID_FINISHED_TITLE,
                               text(TID_CAREER_COMPLETE));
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
        m_endingImage = allMissions ? RID_ALL_MISSIONS : RID_FULL_CAREER;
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
