// The shop properties of a door/window unit (编号, 名称, 系列, 樘数, 玻璃, 颜色, 备注, and the
// panes that are opaque panels with their Up), kept in columns after the eleven drawn ones on
// the unit's first frame row. The columns exist only
// while some unit has properties, so a drawing without them keeps its eleven columns and its
// bytes; any reader of the table sees them as plain text cells.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/entity_table.h"

namespace kandrel {

enum UnitPropertyColumn : int {
    kUnitCode = kEntityColumns,  // 编号
    kUnitName,                   // 名称
    kUnitSeries,                 // 系列
    kUnitCount,                  // 樘数
    kUnitGlass,                  // 玻璃
    kUnitColor,                  // 颜色
    kUnitNote,                   // 备注
    kUnitPropertyColumnsEnd,
    // The column between holds the kept series (shop/kept_series.h).
    kUnitPanels = kUnitPropertyColumnsEnd + 1,  // 不透明板: pane numbers, "2,3"
    kUnitPanelU,                                // their Up, W/(m²·K)
    kUnitPanelColumnsEnd,
};

struct UnitProperties {
    std::string code, name, series;
    int count = 1;
    std::string glass, color, note;
    std::string panels, panelU;  // 不透明板 (格 numbers) and their Up
    // All texts empty and one window: nothing worth storing.
    bool Empty() const;
    bool operator==(const UnitProperties&) const = default;
};

// The unit numbers that have a frame row, ascending.
std::vector<int> UnitNumbers(const EntityTable& table);
// The first Frame row of the unit, or -1.
int FrameRowOfUnit(const EntityTable& table, int unitNo);
// Each unit's frame row as FrameRowOfUnit finds it, by unit number, from one pass.
std::map<int, int> FrameRowsOfUnits(const EntityTable& table);
// The unit whose frame rows enclose the canvas point (the innermost when frames nest), or 0.
int UnitAtPoint(const EntityTable& table, double x, double y);
// The units of the selected rows, in the order of their first selected row.
std::vector<int> SelectedUnits(const EntityTable& table, const std::vector<int>& selectionMarks);
// The unit of the first selected row that belongs to one, or 0.
int SelectedUnit(const EntityTable& table, const std::vector<int>& selectionMarks);

UnitProperties ReadUnitProperties(const EntityTable& table, int unitNo);

// The pane numbers (格N, from 1) of a 不透明板 text such as "2,3", ascending; nullopt when the
// text is not such a list.
std::optional<std::vector<int>> PanelPanes(const std::string& panels);
// "2,3" for those panes; empty for none.
std::string PanelText(const std::vector<int>& panes);
// The panels' Up in W/(m²·K): a number above 0 and at most 10, else nullopt.
std::optional<double> PanelU(const std::string& text);

// Why the properties cannot be stored (an empty or duplicate 编号 among units that have
// properties, a count below 1, panels without a sound Up), or nothing when they can. The table's
// next unit number may be checked before its frame exists.
std::optional<std::string> CheckUnitProperties(const EntityTable& table, int unitNo,
                                               const UnitProperties& props);

// Stores the properties on the unit's frame row; widens the table to hold them, and gives the
// columns back when no unit has properties any more. False when the unit has no frame row.
bool WriteUnitProperties(EntityTable& table, int unitNo, const UnitProperties& props);

}  // namespace kandrel
