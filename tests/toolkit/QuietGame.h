/*
 * Gives tests a GameMIDlet that can be constructed and passed around with no game behind it. The
 * hooks without a result have empty bodies, so a call to one changes nothing and a test sees no
 * effect but the toolkit's own. The others answer with fixed values, except the score hook, whose
 * text depends on its score argument.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GameMIDlet.h"

namespace toolkittest {

// A game whose hooks do nothing: one table "High Scores" with one "Points"
// column, scores shown as plain numbers, a splash that ends at once.
class QuietGame : public toolkit::GameMIDlet {
  public:
    void appClosing() override {}
    void appPausing() override {}
    void appResuming() override {}
    void appStarting() override {}
    void doCleanUp() override {}
    void doCommandAction(const std::shared_ptr<lcdui::Command>&) override {}
    void drawMenuBackGround(lcdui::Graphics&) override {}
    void drawSplashAndTitle(lcdui::Graphics&) override {}
    void freeSplashAndTitle() override {}
    std::u16string getFormattedScore(int32_t table, int32_t column, int32_t score) override;
    // The outer list has one entry, so there is one table, and its inner list is 5 and 6. Both are
    // built anew on each call.
    std::vector<std::vector<int32_t>> getHighscoreTables() override { return {{5, 6}}; }
    void keyWasPressed(int32_t, int32_t) override {}
    void loadSplashAndTitle() override {}
    void loadState() override {}
    void saveState() override {}
    void updateMenuBackGround(int32_t, int32_t) override {}
    void updateSettings() override {}
    bool updateSplashAndTitle(int32_t, int32_t) override { return false; }
    void doDraw(lcdui::Graphics&, bool) override {}
    void keyWasReleased(int32_t, int32_t) override {}
    void keyWasRepeated(int32_t, int32_t) override {}
    void logicUpdate(int32_t, int32_t) override {}
    void modeActivated() override {}
    void modeUpdate() override {}
    void pointerWasDragged(int32_t, int32_t, int32_t) override {}
    void pointerWasPressed(int32_t, int32_t) override {}
    void pointerWasReleased(int32_t, int32_t) override {}
};

}  // namespace toolkittest
