#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The host's menu table: three menus, each a list of text cells. Cell 0 is the
// menu's type (" "), cell 1 its title; then entries: "X" (one cell) ends a
// submenu; a separator is a type cell and no label; an item is type, label,
// accelerator letter (or none) and action identifier. Item types: "S" opens a
// submenu, "C" check box, "O" radio item, " " plain.
using MenuCell = std::optional<std::string>;
using MenuTable = std::vector<std::vector<MenuCell>>;

const MenuTable& hostMenuTable();

// A menu bar built from the table. The host window never attaches one, so the
// actions exist for whoever does.
struct HostMenuItem {
    enum class Kind { Plain, Check, Radio, Submenu, Separator };

    Kind kind = Kind::Plain;
    std::string label;
    std::string command;              // the action identifier
    char accelerator = 0;             // 0: none
    bool selected = false;            // check boxes and radio items
    std::vector<HostMenuItem> items;  // submenus and top menus
};

struct HostMenuBar {
    std::vector<HostMenuItem> menus;
};

std::unique_ptr<HostMenuBar> buildMenuBar(const MenuTable& table);
// The item whose identifier is given, searching each menu and one level of
// submenus; none when there is none.
HostMenuItem* findMenuItem(HostMenuBar* bar, const std::string& identifier);

// The help dialog's text.
std::string_view hostHelpText();

}  // namespace host
