#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "toolkit/DataInputStream.h"

namespace toolkit {

struct MenuSoftkey {
    int32_t label = -1;  // text id
    int32_t type = 0;    // command type
};

struct MenuItem {
    int32_t id = 0;
    int32_t stateful = 0;
    int32_t label = -1;
    int32_t icon = -1;
    int32_t next = 0;
    int32_t action = 0;
    int32_t switchVariable = -1;        // -1: the item has no switch
    std::vector<int32_t> switchLabels;  // text id per switch value
    std::vector<int32_t> setValues;     // (variable, value) pairs
};

// One screen record. Which fields are read depends on the type.
struct MenuScreen {
    int32_t type = 0;
    int32_t next = 0;
    int32_t prev = 0;
    int32_t align = 0;
    int32_t title = -1;
    int32_t icon = -1;
    int32_t noTitle = 0;
    std::vector<MenuSoftkey> softkeys;
    int32_t body = -1;  // text screens and text boxes
    int32_t action = 0;
    std::vector<int32_t> setValues;
    int32_t inputId = 0;
    int32_t inputType = 0;
    int32_t switchLabelTotal = 0;
    int32_t setValueTotal = 0;
    std::vector<MenuItem> items;  // hidden ones included: they occupy the same bytes
    int32_t jumpId = 0;
    int32_t jumpVariable = 0;
    int32_t jumpTarget = 0;  // screen entered instead of a jump record
};

struct MenuHeader {
    int32_t screenCount = 0;
    std::array<int32_t, 9> colors{};
    std::array<std::u16string, 10> characterMap;
};

// The compiled menu tree "m". Every read goes through readBinary over the one
// open stream; a read that meets the end of the data or an I/O error yields 0,
// so a damaged file gives zeros and never a read outside it.
class MenuFile {
  public:
    static constexpr const char* MENUBINARY_FILE = "m";
    static constexpr int32_t BYTE = 1, UNSIGNED_BYTE = 2, SHORT = 3, INTEGER = 4;
    static constexpr int32_t MS_SELECTION_SCREEN = 0, MS_TEXT_SCREEN = 1, MS_TEXTBOX = 2,
                             MS_INPUT_SCREEN = 3, MS_GAME = 4, MS_HIGHSCORE = 5, MS_DEBUGGER = 6,
                             MS_QUESTION = 7;
    static constexpr int32_t ALIGN_LEFT = 0, ALIGN_CENTER = 1;
    static constexpr int32_t INPUT_TEXT = 0, INPUT_NUMBER = 1;
    static constexpr int32_t ACTION_GOTO = 0, ACTION_EXIT = 1, ACTION_SETSWITCH = 2,
                             ACTION_GETSTATE = 3, ACTION_GETSWITCH = 4, ACTION_SET = 5,
                             ACTION_SAVETEXT = 6;
    static constexpr int32_t NUMBER_OF_COLORS = 9;
    static constexpr int32_t NUMBER_OF_KEYS = 10;

    struct ProcessData {
        std::unique_ptr<DataInputStream> sm_dataIn;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& sm_dataIn = base::ProcessState::of<ProcessData>().sm_dataIn;

    // A typed read (codes above), or for a negative type a skip of -type
    // bytes yielding 0; any other code reads nothing.
    static int32_t readBinary(int32_t type);

    // Opens the file afresh; raises IOException when the archive lacks it.
    static void open();
    static void close();

    // Screen count, colour scheme and multi-tap letters; the file is closed after.
    static MenuHeader readHeader();
    // Opens the file at screen screenId's record and reads its head: type, and
    // next and prev, or for a jump its target (through the settings table).
    // The stream stays open for readScreenData.
    static MenuScreen openScreen(int32_t screenId);
    // Reads the rest of the record openScreen started, leaving the stream
    // just after it.
    static void readScreenData(MenuScreen& screen);
    // openScreen, readScreenData and close.
    static MenuScreen readScreen(int32_t screenId);

  private:
    static void skip(int32_t count) { readBinary(-count); }
    static std::vector<int32_t> readSetValues();
    static std::vector<MenuSoftkey> readSoftkeys();
    static MenuItem readItem();
};

}  // namespace toolkit
