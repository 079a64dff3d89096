// The two toolbars as data: one row per position, separators included, so a click's index
// is the row's index.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

struct ToolbarRow {
    bool separator = false;
    std::string hint;    // empty: the button has no hint text
    std::string action;  // empty: the button does nothing
    std::string icon;    // resource path of the picture; empty draws the hint's first letter
    // Key sequences in Qt's portable form ("Ctrl+C").
    std::vector<std::string> shortcuts = {};
    std::string tip = {};  // shown when the pointer rests on a button without a hint text
};

// "工具条1"
const std::vector<ToolbarRow>& FileToolbarTable();
// "工具条2"
const std::vector<ToolbarRow>& DrawingToolbarTable();

}  // namespace kandrel
