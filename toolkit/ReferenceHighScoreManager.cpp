/*
 * Keeps ranked score tables in memory, saves them as one record, and shows them as screens drawn
 * by the menu engine. setupHighScoreManager has to run first, since it sizes the tables and loads
 * the record; a finished game then enters through onGameOver, which ranks the score and saves the
 * tables. Input handlers don't change screens themselves: they set a request in m_nextScreen or
 * m_performAction, and logicUpdate carries it out on a later pass. Leaving works the same way,
 * through m_changeMode, which modeUpdate passes to the menu engine. The canvas, the table titles
 * and the flag for a fresh score are process-wide, while the tables and screen state belong to the
 * object.
 */
#include "toolkit/ReferenceHighScoreManager.h"

#include <algorithm>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/rms/RecordStore.h"
#include "toolkit/ByteArrayInputStream.h"
#include "toolkit/DataInputStream.h"
#include "toolkit/DataOutputStream.h"
#include "toolkit/DataStorage.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/HighScoreOptions.h"
#include "toolkit/KelvoCanvas.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/Resource.h"
#include "toolkit/TextIDs.h"

namespace toolkit {

using lcdui::Command;

namespace {

// Places saved and listed. It has to stay below PLACES, because updateScores writes to the place
// after the last shown one.
constexpr int32_t SHOWN_PLACES = HighScoreOptions::MAX_NUMBER_OF_SCORES;
// The renderer's two-character row break tag.
constexpr const char16_t* ROW_BREAK = u"\\n";

std::shared_ptr<Command> command(int32_t label, int32_t type) {
    return std::make_shared<Command>(text(label), type, 1);
}

bool rightToLeft() {
    return DataStorage::sm_setTable[DataStorage::TEXT_ALIGNMENT] == 1;
}

}  // namespace

// Stores the three collaborators, sizes the tables from the midlet's table list and loads the
// saved scores over the defaults. clearHighScores calls it again to start afresh, so it must be
// able to run more than once.
void ReferenceHighScoreManager::setupHighScoreManager(GameMIDlet& midlet, MenuLogic& menuLogic,
                                                      KelvoCanvas& canvas) {
    sm_kelvoCanvas = &canvas;
    m_menuLogic = &menuLogic;
    m_midlet = &midlet;
    sm_highscoreTables = midlet.getHighscoreTables();
    const int32_t tables = int32_t(sm_highscoreTables.size());
    // Each table row holds the title's text id followed by one id per score column, so a first row
    // of three ids means two columns. The first table sets the count for all of them, and the
    // count never falls below 1, so column 0 exists to rank by.
    m_columns = tables > 0 ? std::max<int32_t>(1, int32_t(sm_highscoreTables[0].size()) - 1) : 1;
    m_playerScore.assign(static_cast<size_t>(m_columns), 0);
    // Must come before the record is read: readRecordStore takes the number of tables and columns
    // from the arrays made here.
    fillDefaults();
    bool present = false;
    try {
        // Opened without the create flag, so a missing store throws and leaves present false; the
        // defaults are then written as the first record.
        auto store = rms::RecordStore::openRecordStore(HALL_OF_FAME_RECORD_STORE_NAME, false);
        present = store->getNumRecords() > 0;
        store->closeRecordStore();
    } catch (const base::Exception&) {
    }
    // A damaged record keeps the defaults in memory; it is rewritten only on
    // the next change, so nothing is lost to a reading that failed.
    if (!present)
        writeRecordStore();
    else
        readRecordStore();
}

// Makes PLACES rows for each table, the spare one included, so updateScores can shift rows down
// without checking for the end.
void ReferenceHighScoreManager::fillDefaults() {
    const size_t tables = sm_highscoreTables.size();
    m_hallOfFameNames.assign(tables, std::vector<std::u16string>(PLACES, u" "));
    m_hallOfFameScores.assign(tables,
                              std::vector<std::vector<int32_t>>(
                                  PLACES, std::vector<int32_t>(static_cast<size_t>(m_columns),
                                                               HighScoreOptions::DEFAULT_SCORE)));
    m_lastEnteredName = u" ";
}

// Reads the whole record into copies and swaps them in at the end, so a record that breaks off
// half way leaves no table partly replaced.
bool ReferenceHighScoreManager::readRecordStore() {
    rms::Bytes bytes;
    try {
        auto store = rms::RecordStore::openRecordStore(HALL_OF_FAME_RECORD_STORE_NAME, false);
        bytes = store->getRecord(DataStorage::FIRST_RECORD_ID);
        store->closeRecordStore();
    } catch (const base::Exception&) {
        return false;
    }
    DataInputStream in(std::make_unique<ByteArrayInputStream>(std::move(bytes)));
    // The copies also supply the shape to read. The record holds no counts: it is the last name,
    // then for each table eight places, each a name followed by one integer per column. A change
    // in the number of tables, places or columns therefore changes the format.
    auto names = m_hallOfFameNames;
    auto scores = m_hallOfFameScores;
    try {
        std::u16string lastName = in.readUTF();
        for (size_t t = 0; t < names.size(); ++t) {
            for (size_t place = 0; place < size_t(SHOWN_PLACES); ++place) {
                names[t][place] = in.readUTF();
                for (int32_t& score : scores[t][place]) score = in.readInt();
            }
        }
        // Assigned after the last read has succeeded, so that the name and the tables change
        // together or not at all.
        m_lastEnteredName = std::move(lastName);
    } catch (const base::Exception&) {
        return false;
    }
    m_hallOfFameNames = std::move(names);
    m_hallOfFameScores = std::move(scores);
    return true;
}

// Writes the layout that readRecordStore expects, in the same order; the two must be changed
// together. The spare place is left out.
void ReferenceHighScoreManager::writeRecordStore() {
    try {
        DataOutputStream out;
        out.writeUTF(m_lastEnteredName);
        for (size_t t = 0; t < m_hallOfFameNames.size(); ++t) {
            for (size_t place = 0; place < size_t(SHOWN_PLACES); ++place) {
                out.writeUTF(m_hallOfFameNames[t][place]);
                for (int32_t score : m_hallOfFameScores[t][place]) out.writeInt(score);
            }
        }
        const rms::Bytes& bytes = out.bytes();
        auto store = rms::RecordStore::openRecordStore(HALL_OF_FAME_RECORD_STORE_NAME, true);
        // The tables live in one record, so it is replaced when there is one and added just the
        // first time.
        if (store->getNumRecords() > 0) {
            store->setRecord(DataStorage::FIRST_RECORD_ID, bytes, 0, int32_t(bytes.size()));
        } else {
            store->addRecord(bytes, 0, int32_t(bytes.size()));
        }
        store->closeRecordStore();
    } catch (const base::Exception&) {
        // Not reported to the player; the tables stay in memory.
    }
}

// Deletes the store and runs the setup again, which finds no store, fills in the defaults and
// writes them. Before the first setup the pointers are null and the deletion is all that happens.
void ReferenceHighScoreManager::clearHighScores() {
    try {
        rms::RecordStore::deleteRecordStore(HALL_OF_FAME_RECORD_STORE_NAME);
    } catch (const base::Exception&) {
    }
    if (m_midlet && m_menuLogic && sm_kelvoCanvas)
        setupHighScoreManager(*m_midlet, *m_menuLogic, *sm_kelvoCanvas);
}

// Inserts a score into m_usedTable, walking up from the last shown place, moving each lower score
// down one and raising the rank by one for it. The ranking must be NOT_PLACED at the start: a
// score that beats the eighth and seventh places counts 9, 8, 7, and lands at index 6, the seventh
// place.
void ReferenceHighScoreManager::updateScores(const std::u16string& name,
                                             const std::vector<int32_t>& scores) {
    auto& names = m_hallOfFameNames[static_cast<size_t>(m_usedTable)];
    auto& table = m_hallOfFameScores[static_cast<size_t>(m_usedTable)];
    // Column 0 alone decides the order; the other columns just travel with their row.
    const int32_t key = scores.empty() ? 0 : scores[0];
    for (int32_t i = SHOWN_PLACES - 1; i >= 0; --i) {
        const auto place = static_cast<size_t>(i);
        // The comparison is strict, so a score equal to an existing one goes below it and the
        // earlier entry keeps its place.
        if (table[place][0] < key) {
            // For the last shown place this writes to the spare row, which is how the lowest entry
            // drops out of the list.
            names[place + 1] = names[place];
            table[place + 1] = table[place];
            --m_playerRanking;
            // At the top there is no higher row left to stop the walk, so the entry is stored
            // here; otherwise the else branch stores it just below the first row that holds.
            if (i == 0) {
                names[0] = name;
                table[0] = scores;
            }
        } else {
            names[place + 1] = name;
            table[place + 1] = scores;
            break;
        }
    }
    writeRecordStore();
}

// Ranks a finished game and returns its place, 1 to 8, or NOT_PLACED. The after-game screen is
// requested before the table index is checked, so a bad index still returns NOT_PLACED with the
// request in place, while m_usedTable keeps its former value.
int32_t ReferenceHighScoreManager::onGameOver(int32_t table, const std::vector<int32_t>& scores,
                                              const std::optional<std::u16string>&) {
    sm_scoreAchieved = true;
    m_playerRanking = NOT_PLACED;
    m_nextScreen = AFTERGAME_HALLOFFAME_SCREEN;
    if (table < 0 || table >= tableCount()) return m_playerRanking;
    // Fits the scores to the column count: missing columns get the default and extra ones are
    // dropped. getHighScoreTable indexes every column of a row, so rows must have the full length.
    for (size_t i = 0; i < m_playerScore.size(); ++i)
        m_playerScore[i] = i < scores.size() ? scores[i] : HighScoreOptions::DEFAULT_SCORE;
    m_usedTable = table;
    // A score that does not beat the last shown place is neither inserted nor saved; a tie with it
    // does not count as placed.
    const auto& eighth = m_hallOfFameScores[static_cast<size_t>(table)][SHOWN_PLACES - 1];
    if (eighth[0] < m_playerScore[0]) updateScores(u" ", m_playerScore);
    return m_playerRanking;
}

// Accepts the spare place too, so place may run from 0 to 8; anything outside, or an unknown
// table, throws.
std::vector<int32_t> ReferenceHighScoreManager::getScore(int32_t table, int32_t place) {
    if (table < 0 || table >= tableCount() || place < 0 || place >= PLACES)
        throw base::ArrayIndexOutOfBoundsException(std::to_string(place));
    return m_hallOfFameScores[static_cast<size_t>(table)][static_cast<size_t>(place)];
}

// A value of 1 in MENU_HIGHSCORE means the mode was entered from the menu: the table choice is
// requested and the placement line suppressed. The flag is cleared so that it works once.
// Otherwise the screen requested by onGameOver stands.
void ReferenceHighScoreManager::modeActivated() {
    if (DataStorage::sm_setTable[DataStorage::MENU_HIGHSCORE] == 1) {
        sm_scoreAchieved = false;
        m_nextScreen = HIGHSCORETABLE_SELECTION_SCREEN;
        DataStorage::sm_setTable[DataStorage::MENU_HIGHSCORE] = 0;
    }
}

void ReferenceHighScoreManager::logicUpdate(int32_t deltaTime, int32_t timeInMode) {
    // The request is cleared after drawing, since drawHighScoreScreen reads it. An action
    // performed below may set a new one, which is then drawn on the next update.
    if (m_nextScreen != NO_SCREEN) {
        drawHighScoreScreen();
        m_nextScreen = NO_SCREEN;
    }
    // The menu engine is skipped for the update in which an action is performed.
    if (m_performAction) {
        performHighScoreAction();
        m_performAction = false;
    } else if (m_menuLogic) {
        m_menuLogic->logicUpdate(deltaTime, timeInMode);
    }
}

void ReferenceHighScoreManager::performHighScoreAction() {
    if (m_currentScreen == HIGHSCORETABLE_SELECTION_SCREEN) {
        // The selected item is shared menu state, so it is limited to the tables there are. The
        // inner max keeps the upper bound at 0 when there are none, because std::clamp needs its
        // bounds in order.
        m_usedTable =
            std::clamp<int32_t>(DataStorage::sm_selectedItem, 0, std::max(0, tableCount() - 1));
        m_nextScreen = MENU_HALLOFFAME_SCREEN;
    } else if (m_currentScreen == ENTER_NAME_SCREEN) {
        m_nextScreen = AFTERGAME_HALLOFFAME_SCREEN;
        m_lastEnteredName = DataStorage::getText(DataStorage::LAST_INPUT).value_or(u"");
        if (m_usedTable >= 0 && m_usedTable < tableCount())
            updateScores(m_lastEnteredName, m_playerScore);
    }
}

// Ends the mode once a screen change has asked for it. The screen to come back to is set before
// the mode is reported complete, and m_changeMode is cleared so the report is made once.
void ReferenceHighScoreManager::modeUpdate() {
    if (m_changeMode == 0 || !m_menuLogic) return;
    m_menuLogic->setNewScreen(MenuLogic::BACK, m_afterHighScoreScreen);
    m_menuLogic->onModeComplete(m_changeMode);
    m_changeMode = 0;
}

// Passes m_screenCommands by pointer, so the list has to be filled before the call.
void ReferenceHighScoreManager::showScreen(int32_t type, int32_t count) {
    m_menuLogic->setScreen(type, count, &m_screenCommands);
}

// Shows m_usedTable as a text screen with a single Back key. The caller must have checked the
// index, and prevScreen is the request that Back will make.
void ReferenceHighScoreManager::showTable(int32_t prevScreen) {
    const auto& titles = sm_highscoreTables[static_cast<size_t>(m_usedTable)];
    MenuDraw::setTextScreen(nullptr,
                            Resource::getText(titles.empty() ? TextIDs::TID_INVALID : titles[0]),
                            MenuDraw::ALIGN_LEFT, 0, 0, -1, -1);
    MenuDraw::setText(getHighScoreTable());
    m_screenCommands = {command(TextIDs::TID_GEN_BACK, Command::BACK)};
    showScreen(MenuFile::MS_TEXT_SCREEN, 1);
    m_prevScreen = prevScreen;
}

// Turns m_nextScreen into a visible screen or, for the two negative codes, into a request to leave
// the mode.
void ReferenceHighScoreManager::drawHighScoreScreen() {
    if (!m_menuLogic || !sm_kelvoCanvas) return;
    // The old soft keys are removed with the same pointers they were set with, which is why the
    // list is cleared after the loop and not before.
    for (const CommandPtr& key : m_screenCommands) sm_kelvoCanvas->removeSoftkey(key);
    m_screenCommands.clear();
    int32_t screen = m_nextScreen;
    // With a single table there is no choice to offer, so its scores are shown at once.
    if (screen == HIGHSCORETABLE_SELECTION_SCREEN && tableCount() == 1) {
        m_usedTable = 0;
        screen = MENU_HALLOFFAME_SCREEN;
    }
    const bool showable = m_usedTable >= 0 && m_usedTable < tableCount();
    switch (screen) {
        case HIGHSCORETABLE_SELECTION_SCREEN: {
            MenuDraw::setSelectionScreen(tableCount(), nullptr,
                                         text(TextIDs::TID_REF_HISCORE_SELECTHIGHSCORE_TABLE),
                                         MenuDraw::ALIGN_LEFT, 0, 100, -1, -1);
            for (int32_t t = 0; t < tableCount(); ++t) {
                const auto& titles = sm_highscoreTables[static_cast<size_t>(t)];
                MenuDraw::setItem(t, nullptr,
                                  text(titles.empty() ? TextIDs::TID_INVALID : titles[0]), 0);
            }
            m_screenCommands = {command(TextIDs::TID_GEN_SELECT, Command::OK),
                                command(TextIDs::TID_GEN_BACK, Command::BACK)};
            m_prevScreen = NON_HIGHSCORE_BACK;
            showScreen(MenuFile::MS_SELECTION_SCREEN, tableCount());
            break;
        }
        case MENU_HALLOFFAME_SCREEN:
            if (!showable) return;
            // With one table, Back has to leave the mode: the selection screen would lead straight
            // to the same table again.
            showTable(tableCount() == 1 ? NON_HIGHSCORE_BACK : HIGHSCORETABLE_SELECTION_SCREEN);
            break;
        case AFTERGAME_HALLOFFAME_SCREEN:
            if (!showable) return;
            showTable(NON_HIGHSCORE_BACK);
            break;
        case ENTER_NAME_SCREEN:
            MenuDraw::setTextScreen(nullptr, text(TextIDs::TID_REF_HISCORE_ENTER_NAME),
                                    MenuDraw::ALIGN_LEFT, 0, 0, -1, -1);
            DataStorage::setText(DataStorage::LAST_INPUT, m_lastEnteredName);
            m_screenCommands = {command(TextIDs::TID_GEN_OK, Command::OK)};
            showScreen(MenuFile::MS_INPUT_SCREEN, MenuLogic::INPUT_TEXT);
            break;
        case NON_HIGHSCORE_NEXT:
            m_changeMode = MenuLogic::NEXT;
            break;
        case NON_HIGHSCORE_BACK:
            m_changeMode = MenuLogic::BACK;
            break;
        default:
            break;
    }
    // Records the screen actually shown, so a skipped selection counts as the score table and
    // input is handled accordingly. The early returns above leave the former value.
    m_currentScreen = screen;
}

// Builds the table as one string with row break tags: a placement line if a game has just ended, a
// title row if there are several columns, then the eight ranked rows. Rows hold rank and scores,
// not names.
std::u16string ReferenceHighScoreManager::getHighScoreTable() {
    std::u16string out;
    if (sm_scoreAchieved) {
        // The text's parameter is the rank reached or, for an unplaced score, the number of
        // places: rank 3 inserts 3, while NOT_PLACED inserts 8.
        const TextParams params{m_playerRanking <= SHOWN_PLACES ? base::toU16(m_playerRanking)
                                                                : base::toU16(SHOWN_PLACES)};
        out += Resource::getText(m_playerRanking <= SHOWN_PLACES
                                     ? TextIDs::TID_REF_HISCORE_CONGRAT_PLACED
                                     : TextIDs::TID_REF_HISCORE_NOPLACEMENT,
                                 &params)
                   .value_or(u"");
        out += ROW_BREAK;
    }
    const auto& titles = sm_highscoreTables[static_cast<size_t>(m_usedTable)];
    if (m_columns > 1) {
        out += u"  ";
        for (int32_t c = 0; c < m_columns; ++c) {
            const size_t at = static_cast<size_t>(c) + 1;
            out += text(at < titles.size() ? titles[at] : TextIDs::TID_INVALID) + u"  ";
        }
        out += ROW_BREAK;
    }
    const bool rtl = rightToLeft();
    const auto& table = m_hallOfFameScores[static_cast<size_t>(m_usedTable)];
    for (int32_t place = 0; place < SHOWN_PLACES; ++place) {
        const auto& scores = table[static_cast<size_t>(place)];
        const std::u16string number = base::toU16(place + 1);
        // For right-to-left text the row is built mirrored. With formatted scores A and B, first
        // place reads "1.  A  B" from left to right and "B  A  .1" the other way round.
        if (rtl) {
            for (int32_t c = m_columns - 1; c >= 0; --c)
                out += m_midlet->getFormattedScore(m_usedTable, c, scores[size_t(c)]) + u"  ";
            out += u"." + number;
        } else {
            out += number + u".";
            for (int32_t c = 0; c < m_columns; ++c)
                out += u"  " + m_midlet->getFormattedScore(m_usedTable, c, scores[size_t(c)]);
        }
        if (place + 1 < SHOWN_PLACES) out += ROW_BREAK;
    }
    // Cleared here so the placement line appears once, when the table is first built after a game.
    sm_scoreAchieved = false;
    return out;
}

// Select keys are handled here, except on the name screen, where the menu engine gets them. They
// pick a table on the selection screen and are swallowed on the others.
void ReferenceHighScoreManager::keyWasPressed(int32_t keyCode, int32_t gameAction) {
    const bool select =
        keyCode == MenuLogic::KEY_CODE_MENU_SELECT || gameAction == lcdui::Canvas::FIRE;
    if (select && m_currentScreen != ENTER_NAME_SCREEN) {
        if (m_currentScreen == HIGHSCORETABLE_SELECTION_SCREEN) m_performAction = true;
        return;
    }
    if (m_menuLogic) m_menuLogic->keyWasPressed(keyCode, gameAction);
}

void ReferenceHighScoreManager::pointerWasPressed(int32_t x, int32_t y) {
    if (m_currentScreen == HIGHSCORETABLE_SELECTION_SCREEN) {
        const int32_t hit = MenuDraw::getPointerEvent(x, y);
        if (hit >= 0) {
            // The hit item is stored first because performHighScoreAction reads it on the next
            // logicUpdate. A press that hits no item goes on to the menu engine.
            DataStorage::sm_selectedItem = hit;
            m_performAction = true;
            return;
        }
    }
    if (m_menuLogic) m_menuLogic->pointerWasPressed(x, y);
}

void ReferenceHighScoreManager::pointerWasDragged(int32_t event, int32_t x, int32_t y) {
    if (m_menuLogic) m_menuLogic->pointerWasDragged(event, x, y);
}

void ReferenceHighScoreManager::doCommandAction(const CommandPtr& c) {
    if (!c) return;
    switch (c->getCommandType()) {
        case Command::OK:
            m_performAction = true;
            break;
        case Command::BACK:
        case Command::CANCEL:
            if (m_currentScreen == ENTER_NAME_SCREEN) {
                if (m_menuLogic) m_menuLogic->doCommandAction(c);
            } else {
                // Back just requests the stored screen. When that is NON_HIGHSCORE_BACK, the next
                // logicUpdate sets m_changeMode and modeUpdate then leaves the mode.
                m_nextScreen = m_prevScreen;
            }
            break;
        default:
            break;
    }
}

void ReferenceHighScoreManager::doDraw(lcdui::Graphics& g, bool) {
    MenuDraw::doDraw(g);
}

}  // namespace toolkit
