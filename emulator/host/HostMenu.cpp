/*
 * Keeps the host menus as flat lists of text cells, turns them into a tree of items and finds an
 * item in that tree by its identifier. Rows carry no length: buildMenuBar steps over one, two or
 * four cells after looking at the row's first cells, so it must agree on these widths with the
 * helpers that append the rows. The identifiers also link to the actions, which compare them as
 * text, so renaming one here means renaming it there.
 */
#include "emulator/host/HostMenu.h"

namespace host {

namespace {

// Its meaning depends on the position: as a label it makes the row a separator, as an accelerator
// it means no shortcut letter.
constexpr MenuCell none = std::nullopt;

// Appends an item row: type, label, accelerator, identifier.
void item(std::vector<MenuCell>& menu, const char* type, const char* label, MenuCell accelerator,
          const char* identifier) {
    // Writes four cells even without an accelerator, so that the identifier stays three cells
    // after the type, where buildMenuBar reads it.
    menu.insert(menu.end(),
                {MenuCell(type), MenuCell(label), std::move(accelerator), MenuCell(identifier)});
}

void separator(std::vector<MenuCell>& menu) {
    menu.insert(menu.end(), {MenuCell(" "), none});
}

// Needed after the last entry of a submenu. Without the one after the screen sizes, "Screen Zoom"
// would land inside "Screen Size", and its x1 to x4 items would lie a level deeper than
// findMenuItem searches.
void endSubmenu(std::vector<MenuCell>& menu) {
    menu.push_back(MenuCell("X"));
}

MenuTable makeTable() {
    std::vector<MenuCell> emu{MenuCell(" "), MenuCell("QuillibarEmu")};
    item(emu, " ", "Open MIDlet", none, "idOpenMIDlet");
    item(emu, " ", "Reset MIDlet", none, "idResetMIDlet");
    item(emu, " ", "Close MIDlet", none, "idCloseMIDlet");
    separator(emu);
    item(emu, " ", "Exit", none, "idSalir");

    std::vector<MenuCell> emulation{MenuCell(" "), MenuCell("Emulation")};
    item(emulation, " ", "Pause after repaint()", "P", "idPause");
    item(emulation, " ", "Step to next repaint()", "T", "idTick");
    item(emulation, " ", "Step to next Graphics event", "G", "idGraphics");
    item(emulation, " ", "Incoming Call", "I", "idICall");
    separator(emulation);
    item(emulation, " ", "Rotate screen", "R", "idRotate");
    item(emulation, " ", "Erase Screen", "E", "idErase");
    item(emulation, " ", "ScreenShot", "H", "idShot");
    item(emulation, " ", "View RMS", "H", "idRms");
    separator(emulation);
    item(emulation, "C", "Always on TOP", none, "idAlwaysOnTop");
    item(emulation, "S", "Screen Size", none, "idScreenSize");
    // The sizes in these labels are only text. The numbers applied come from SCREEN_SIZES in
    // HostMenuActions.cpp, found by the identifier, so a size has to be changed in both places.
    const char* sizes[][2] = {{"S30 - Small (101x80)", "idScreenSize_S30"},
                              {"S40 - Medium (128x128)", "idScreenSize_S40"},
                              {"S40 - Medium-ext (128x160)", "idScreenSize_S40e"},
                              {"S60 - Large (176x208)", "idScreenSize_S60"},
                              {"S80 - Qvga (240x320)", "idScreenSize_S80"},
                              {"S90 - Hvga (352x416)", "idScreenSize_S90"},
                              {"WEB_Generic (480x360)", "idScreenSize_WEB"},
                              {"PC_Generic (800x600)", "idScreenSize_PC"}};
    for (auto& size : sizes) item(emulation, "O", size[0], none, size[1]);
    item(emulation, " ", "Set custom...", none, "idScreenSize_Custom");
    endSubmenu(emulation);
    item(emulation, "S", "Screen Zoom", none, "idSize");
    // actionPerformed takes the zoom from the last character of these identifiers and accepts 1 to
    // 4 only, so a further step needs a change there as well.
    const char* zooms[][2] = {
        {"x1", "idSize_x1"}, {"x2", "idSize_x2"}, {"x3", "idSize_x3"}, {"x4", "idSize_x4"}};
    for (auto& zoom : zooms) item(emulation, "O", zoom[0], none, zoom[1]);
    item(emulation, " ", "Auto", none, "idSize_Auto");
    endSubmenu(emulation);
    item(emulation, "C", "set full screen", none, "idFullScreen");
    separator(emulation);
    item(emulation, "S", "keymap", none, "idKeymap");
    item(emulation, "O", "Generic", none, "idKeymap_Generic");
    item(emulation, "O", "SI-SL55", none, "idKeymap_SI-SL55");
    item(emulation, " ", "Define softkeys", none, "idKeymap_Softkeys");
    endSubmenu(emulation);
    separator(emulation);
    item(emulation, "S", "System Fonts", none, "idSystemFonts");
    const char* fonts[][2] = {{"Siemens SL55", "idSystemFonts_SI-SL55"},
                              {"Nokia 3300", "idSystemFonts_NK-3300"},
                              {"Nokia 6020", "idSystemFonts_NK-6020"},
                              {"Nokia 6600", "idSystemFonts_NK-6600"},
                              {"Sony Ericsson S700", "idSystemFonts_SE-S700"}};
    for (auto& font : fonts) item(emulation, "O", font[0], none, font[1]);
    endSubmenu(emulation);
    separator(emulation);
    item(emulation, "C", "Emu Debug output", "D", "idDebug");
    item(emulation, "C", "Set Sound Mute", "M", "idSoundMute");
    item(emulation, " ", "Set maxFPS", none, "idSetMaxFps");
    item(emulation, "C", "Show fps", "F", "idFps");

    std::vector<MenuCell> help{MenuCell(" "), MenuCell("Help")};
    item(help, " ", "Help page", none, "idHelp");
    item(help, " ", "About", none, "idAbout");
    return {emu, emulation, help};
}

// An unknown type is not an error: it becomes a plain item, just as " " does.
HostMenuItem::Kind kindOf(const std::string& type) {
    if (type == "S") return HostMenuItem::Kind::Submenu;
    if (type == "C") return HostMenuItem::Kind::Check;
    if (type == "O") return HostMenuItem::Kind::Radio;
    return HostMenuItem::Kind::Plain;
}

}  // namespace

// Built on the first call, once even if several threads call together, and kept until the process
// ends, so the reference stays valid.
const MenuTable& hostMenuTable() {
    static const MenuTable table = makeTable();
    return table;
}

std::unique_ptr<HostMenuBar> buildMenuBar(const MenuTable& table) {
    auto bar = std::make_unique<HostMenuBar>();
    for (const std::vector<MenuCell>& cells : table) {
        HostMenuItem menu;
        menu.kind = HostMenuItem::Kind::Submenu;
        menu.label = cells.size() > 1 && cells[1] ? *cells[1] : std::string();
        HostMenuItem* filling = &menu;
        size_t i = 2;
        // The index moves from row to row. In the first menu the three items start at cells 2, 6
        // and 10, the separator at 14 and the exit item at 16, which ends the list at 20.
        while (i < cells.size()) {
            const std::string type = cells[i].value_or(" ");
            // Tested first because this row is a single cell, and the cell after it already
            // belongs to the next row. Filling returns straight to the top menu, not to an
            // enclosing submenu, so the table can nest only one level.
            if (type == "X") {
                filling = &menu;
                i += 1;
            } else if (i + 1 < cells.size() && !cells[i + 1]) {
                filling->items.push_back({HostMenuItem::Kind::Separator, {}, {}, 0, false, {}});
                i += 2;
            } else if (i + 3 < cells.size()) {
                HostMenuItem entry;
                entry.kind = kindOf(type);
                entry.label = cells[i + 1].value_or("");
                // Keeps the first character only: "P" gives 'P', and a missing or empty cell gives
                // 0.
                entry.accelerator =
                    cells[i + 2] && !cells[i + 2]->empty() ? (*cells[i + 2])[0] : '\0';
                entry.command = cells[i + 3].value_or("");
                const bool opensSubmenu = entry.kind == HostMenuItem::Kind::Submenu;
                // The pointer taken to this element below stays valid because, while a submenu is
                // open, new entries go into its own list. Growing the list that holds the submenu
                // could move it.
                filling->items.push_back(std::move(entry));
                // A submenu takes the following items until its "X".
                if (opensSubmenu) filling = &filling->items.back();
                i += 4;
            } else {
                break;  // a truncated row ends the menu
            }
        }
        bar->menus.push_back(std::move(menu));
    }
    return bar;
}

// Returns the first match in table order; the top menus themselves are not compared. The pointer
// leads into the bar's own lists, so it holds only until they change or the bar is destroyed.
// Separators have an empty command, so an empty identifier finds the first of them.
HostMenuItem* findMenuItem(HostMenuBar* bar, const std::string& identifier) {
    if (!bar) return nullptr;
    for (HostMenuItem& menu : bar->menus) {
        for (HostMenuItem& entry : menu.items) {
            if (entry.command == identifier) return &entry;
            for (HostMenuItem& inner : entry.items) {
                if (inner.command == identifier) return &inner;
            }
        }
    }
    return nullptr;
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view hostHelpText() {
    return "--- Key mapping ---\n"
           "\n"
           "leftSoftkey = Delete\n"
           "rightSoftkey = NextPage\n"
           "Pad Ok button = End / Enter\n"
           "Pad Directions = Direction keys\n"
           "* (asterisk) = C\n"
           "# (pound) = V\n"
           "Phone number keys = Numeric keys\n"
           "\n"
           "\n"
           "--- Command Line options ---\n"
           "\n"
           "-canvas width height [-canvas 240 320]\n"
           "-softkeys leftSoftkey rightSoftkey [-softkeys -21 -22]\n"
           "-zoom factor [-zoom 2]\n"
           "-debug (enable debug output) [-debug]\n"
           "-font (select customFont) [-font NK-3100]\n"
           "-maxFPS maxFPS [-maxFPS 60]\n"
           "-keymap (select custom keymap) [-keymap SI-SL55]\n"
           "-MIDletClass (classname to be launched) [-MIDletClass BMSkarn]";
}

}  // namespace host
