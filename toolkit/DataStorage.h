#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "emulator/core/ByteArray.h"

namespace toolkit {

// The process-wide tables shared by the toolkit, the menus and the game, and
// the routines that keep a whole record store's data in its record 1.
// The int tables are written by the game and the window threads one value at
// a time, hence atomics.
class DataStorage {
  public:
    // Settings table indices and values.
    static constexpr int32_t VIBRATION = 0, LIGHT = 1, LANGUAGE = 2, SOUND = 3, TEXT_ALIGNMENT = 4,
                             TEXT_DIRECTION = 5, IS_CAREER_EMPTY = 9, IS_LAST_LEVEL_COMPLETED = 10,
                             IS_CAREER_COMPLETED = 11, GAME_ENTRY_TYPE = 12, MENU_HIGHSCORE = 13,
                             FULLSCREEN_SETTING = 14, SELECTED_MISSION = 15, PLAYER_COUNT = 16;
    static constexpr int32_t VIBRA_OFF = 0, VIBRA_ON = 1, LIGHT_OFF = 0, LIGHT_ON = 1, SOUND_ON = 0,
                             SOUND_OFF = 1, ALIGNMENT_LEFT = 0, ALIGNMENT_RIGHT = 1,
                             DIRECTION_LEFT = 0, DIRECTION_RIGHT = 1, FALSE = 0, TRUE = 1,
                             CONTINUE_ENTRY = 3, CAREER_ENTRY = 4, HIGHSCORE_ENTRY = 5,
                             FULLSCREEN_ON = 0, FULLSCREEN_OFF = 1;
    static constexpr int32_t SET_TABLE_SIZE = 17;

    // Menu item ids (indices of the state table) and item states.
    static constexpr int32_t VIBRATION_SETTING = 0, LIGHT_SETTING = 1, LANGUAGE_SETTING = 2,
                             SOUND_SETTING = 3, DEBUG_ID = 4, HIGHSCORE = 5, MOREGAMES = 6,
                             SEND_SCORES = 7, CONTINUE = 8, FULLSCREEN = 9, CAREER_MODE_ID = 10,
                             HIGHSCORE_MODE_ID = 11, PLAYER_COUNT_ID = 12;
    static constexpr int32_t STATE_TABLE_SIZE = 13;
    static constexpr int32_t NORMAL_STATE = 0, HIDDEN_STATE = 1, LOCKED_STATE = 2;

    static constexpr int32_t LAST_INPUT = 0;

    // Mode ids.
    static constexpr int32_t MENU_MODE = 0, GAME_MODE = 1, HIGHSCORE_MODE = 2, DEBUGGER_MODE = 3,
                             EXIT_MODE = 4, STARTUP_MODE = 5, SMS_MODE = 6;

    // Menu screen ids.
    static constexpr int32_t MAIN_MENU = 4, FIRST_SCREEN = 4, INSTR_SCR = 5, CONTROL_SCR = 6,
                             CAREER2_SCR = 7, TOPREP_SCR = 8, ABOUT_SCR = 9, SETTINGS_SCR = 10,
                             MODE_SELECT_SCR = 11, CAREER_ERASE_QUESTION_SCR = 12,
                             ERASE_CAREER_SCR = 13, PLAYERS_SELECT_SCR = 14,
                             CAREER_INSTRUCTIONS_SCR = 15, LEVEL_SELECT_SCR = 16,
                             LEVEL_SELECT_SCR2 = 17, PORTFOLIO_SCR = 18, GAME_SCR = 19,
                             RESULT_SCR = 20, AFTER_FLIGHT_SCR = 21, PORTFOLIO2_SCR = 22,
                             PORTFOLIO3_SCR = 23, GAME_FINISHED_SCR = 24, CAREER_COMPLETE_SCR = 25,
                             HIGHSCORE_RESULT_SCR = 26, HIGHSCORE_TOTAL_RESULT_SCR = 27,
                             HIGHSCORE_AFTER_FLIGHT_SCR = 28, HIGHSCORE_AFTER_ALL_FLIGHTS_SCR = 29,
                             HIGHSCORE_SEND_CONFIRMATION_SCR = 30, DEBUGGER_SCR = 31,
                             HIGHSCORE_SCR = 32, MOREGAMES_SCR = 33, LANGUAGE_SCR = 34,
                             LANGUAGE_CHANGED_CAUTION = 35, EXIT_CONFIRMATION_SCR = 36;

    static constexpr int32_t MENU_BINARY_SIZE = 765;
    static constexpr int32_t FIRST_RECORD_ID = 1;
    static constexpr int32_t ARRAY_INDEX_TO_RECORD_ID = 1;
    static constexpr int32_t ITEM_NOT_FOUND = -1;
    static constexpr int32_t INVALID_STATE = -1;
    static constexpr bool CREATE_RECORD_STORE = true;
    static constexpr bool DONT_CREATE_RECORD_STORE = false;

    struct ProcessData {
        std::array<std::atomic<int32_t>, SET_TABLE_SIZE> sm_setTable{};
        std::array<std::atomic<int32_t>, STATE_TABLE_SIZE> sm_stateTable{};
        std::array<std::optional<std::u16string>, 1> sm_inputTable{};
        std::atomic<int32_t> sm_currentMode{STARTUP_MODE};
        std::atomic<int32_t> sm_currentScreen{0};
        std::atomic<int32_t> sm_selectedItem{0};
        std::optional<std::vector<int32_t>> sm_screenSelection;
        std::atomic<bool> sm_menuUpdated{false};
        // State of the single-record routines. The in-memory byte output and its
        // typed writer are one buffer; both fields name it while a write is pending.
        std::u16string sm_recordStoreName;
        std::shared_ptr<core::ByteArray> sm_recordOutputStream;
        std::shared_ptr<core::ByteArray> sm_recordDataOutputStream;
        std::shared_ptr<core::ByteArray> sm_recordDataInputStream;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& sm_setTable = base::ProcessState::of<ProcessData>().sm_setTable;
    static constinit inline auto& sm_stateTable =
        base::ProcessState::of<ProcessData>().sm_stateTable;
    static constinit inline auto& sm_inputTable =
        base::ProcessState::of<ProcessData>().sm_inputTable;
    static constinit inline auto& sm_currentMode =
        base::ProcessState::of<ProcessData>().sm_currentMode;
    static constinit inline auto& sm_currentScreen =
        base::ProcessState::of<ProcessData>().sm_currentScreen;
    static constinit inline auto& sm_selectedItem =
        base::ProcessState::of<ProcessData>().sm_selectedItem;
    static constinit inline auto& sm_screenSelection =
        base::ProcessState::of<ProcessData>().sm_screenSelection;
    static constinit inline auto& sm_menuUpdated =
        base::ProcessState::of<ProcessData>().sm_menuUpdated;

    static constinit inline auto& sm_recordStoreName =
        base::ProcessState::of<ProcessData>().sm_recordStoreName;
    static constinit inline auto& sm_recordOutputStream =
        base::ProcessState::of<ProcessData>().sm_recordOutputStream;
    static constinit inline auto& sm_recordDataOutputStream =
        base::ProcessState::of<ProcessData>().sm_recordDataOutputStream;
    static constinit inline auto& sm_recordDataInputStream =
        base::ProcessState::of<ProcessData>().sm_recordDataInputStream;

    // Indices outside a table raise ArrayIndexOutOfBoundsException.
    static int32_t get(int32_t key);
    static void set(int32_t key, int32_t value);
    static int32_t getState(int32_t itemId);
    static void setState(int32_t itemId, int32_t state);
    static const std::optional<std::u16string>& getText(int32_t index);
    static void setText(int32_t index, std::optional<std::u16string> text);
    static int32_t getMode() { return sm_currentMode; }
    static void setMode(int32_t mode) { sm_currentMode = mode; }
    static int32_t getScreen() { return sm_currentScreen; }
    static void setScreen(int32_t screen) { sm_currentScreen = screen; }

    // Record 1 of the store read into a reader, or null when the store or the
    // record does not exist (nothing stored yet).
    static std::shared_ptr<core::ByteArray> getRecordInputStream(const std::u16string& storeName);
    // A writer whose bytes writeRecordData stores as record 1 of the store.
    static std::shared_ptr<core::ByteArray> getRecordOutputStream(const std::u16string& storeName);
    // Stores the pending bytes; failures end it quietly.
    static void writeRecordData();
    // Stores a pending write, then drops the writer and the reader.
    static void finishRecordStoreAction();
};

}  // namespace toolkit
