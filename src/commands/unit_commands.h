// 门窗特性 and the shop lists: which unit the properties window opens for (a selected unit at
// once; with none selected the next click on the canvas chooses and selects one) and the
// action keys of the shop windows, which the main window registers.
#pragma once

#include "commands/workbench.h"

namespace kandrel {

namespace pending {
// Waiting for the click that names the unit whose properties to edit.
constexpr int kPickUnit = 120;
}  // namespace pending

namespace action {
// File toolbar 20: choose the unit, then open its window.
inline constexpr const char* kUnitProperties = "unit-properties";
// The 门窗特性 window of the selected unit.
inline constexpr const char* kOpenUnitProperties = "open-unit-properties";
// File toolbar 22.
inline constexpr const char* kDataCentre = "data-centre";
// "下料单" of the selected units, or of the whole drawing.
inline constexpr const char* kTakeoff = "takeoff";
// 报价单 of the selected units, or of the whole drawing, saved as PDF, Word or CSV.
inline constexpr const char* kQuotation = "quotation";
}  // namespace action

inline constexpr const char* kPickUnitPrompt = "请点击要设置门窗特性的门窗\r\n";
inline constexpr const char* kNoUnitsText = "图中还没有门窗，请先画外框。\r\n";
inline constexpr const char* kNoUnitHereText = "这里没有门窗。\r\n";

void StartUnitProperties(Workbench& bench);
// The left release of the pick: selects the unit under the point and opens its window.
void PickUnitAt(Workbench& bench, int x, int y);

}  // namespace kandrel
