// The menu bar as data: top entries and their items in order, each naming its action.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

struct MenuItemRow {
    std::string text;    // "-" for a separator
    std::string action;  // empty: the entry has no action
    // Key sequences in Qt's portable form ("Ctrl+Z"); the first is shown beside the entry.
    std::vector<std::string> shortcuts = {};
};

struct MenuRow {
    std::string title;
    std::vector<MenuItemRow> items;
};

const std::vector<MenuRow>& MainMenuTable();

// The skin menu's entries with the number each writes to the configuration.
struct SkinMenuRow {
    std::string text;
    int skinNumber;
};
const std::vector<SkinMenuRow>& SkinMenuTable();

}  // namespace kandrel
