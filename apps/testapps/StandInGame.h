#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GameMIDlet.h"

namespace testapps {

// Stands in for the game on the real shell: a short splash, a plain menu
// background, and for the game screen a round that waits for the fire key and
// hands back a score. Every change of what is on screen is reported on the
// standard output as one "view ..." line, so a driver can follow it.
class StandInGame final : public toolkit::GameMIDlet {
  public:
    static constexpr int32_t SPLASH_PASSES = 5;
    // The scores of a run's rounds, in order; the last repeats.
    static inline const std::vector<int32_t> ROUND_SCORES{1500, 900, 700};

    void appClosing() override { report("appClosing"); }
    void appPausing() override { report("appPausing"); }
    void appResuming() override { report("appResuming"); }
    void appStarting() override { report("appStarting"); }
    void doCleanUp() override { report("doCleanUp"); }
    void doCommandAction(const std::shared_ptr<lcdui::Command>&) override {}
    void drawMenuBackGround(lcdui::Graphics& g) override;
    void drawSplashAndTitle(lcdui::Graphics& g) override;
    void freeSplashAndTitle() override { report("freeSplashAndTitle"); }
    std::u16string getFormattedScore(int32_t table, int32_t column, int32_t score) override;
    std::vector<std::vector<int32_t>> getHighscoreTables() override { return {{5, 6}}; }
    void keyWasPressed(int32_t keyCode, int32_t gameAction) override;
    void loadSplashAndTitle() override { report("loadSplashAndTitle"); }
    void loadState() override { report("loadState"); }
    void saveState() override { report("saveState"); }
    void updateMenuBackGround(int32_t deltaTime, int32_t timeInMode) override;
    void updateSettings() override {}
    bool updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode) override;

    void doDraw(lcdui::Graphics& g, bool forcePaint) override;
    void keyWasReleased(int32_t, int32_t) override {}
    void keyWasRepeated(int32_t, int32_t) override {}
    void logicUpdate(int32_t deltaTime, int32_t timeInMode) override;
    void modeActivated() override;
    void modeUpdate() override {}
    void pointerWasDragged(int32_t, int32_t, int32_t) override {}
    void pointerWasPressed(int32_t, int32_t) override { m_fired = true; }
    void pointerWasReleased(int32_t, int32_t) override {}

  private:
    static void report(const std::string& line);
    void reportView();

    int32_t m_splashPasses = 0;
    int32_t m_rounds = 0;
    bool m_inRound = false;
    bool m_fired = false;
    std::string m_lastView;
};

}  // namespace testapps
