/*
 * Reads, checks and writes the properties of a door or window unit, kept in extra columns of that
 * unit's frame row in the entity table. A unit is known only through a frame row whose unit-number
 * text is a plain positive decimal, and every lookup scans the data rows from row 1.
 * ReadUnitProperties and WriteUnitProperties go through FrameRowOfUnit. Writing appends the
 * property and panel columns when needed, and removes them again once no row holds anything in
 * them. CheckUnitProperties only inspects the table, and PanelPanes and PanelU are the parsers it
 * uses for the panel fields.
 */
#include "document/unit_properties.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "document/number_text.h"

namespace kandrel {

namespace {

bool IsFrameRow(const EntityTable& table, int row) {
    return table.Read(row, kTypeCode) == TypeCodeText(EntityType::Frame);
}

// A frame row belongs to a unit only by the plain decimal text of its number, as the
// dimensions group units.
int UnitOfFrameRow(const EntityTable& table, int row) {
    const std::string_view text = table.Read(row, kUnitNo);
    // A leading zero, a sign or more than nine characters makes the row unitless. With at most
    // nine digits the largest number is 999,999,999, so ReadInt stays within int range. For
    // example, "012" and "+3" both give 0.
    if (text.empty() || text[0] < '1' || text[0] > '9' || text.size() > 9) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return ReadInt(text);
}

bool HasPropertyColumns(const EntityTable& table) {
    return table.ColumnCount() >= kUnitPropertyColumnsEnd;
}

// Row 0 is skipped, and the column range is clipped to the table's width. The scan stops at the
// first non-empty text.
bool AnyCell(const EntityTable& table, int first, int end) {
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = first; c < end && c < table.ColumnCount(); ++c)
            if (!table.Read(r, c).empty()) return true;
    return false;
}

bool AnyPropertyCell(const EntityTable& table) {
    return AnyCell(table, kUnitCode, kUnitPropertyColumnsEnd);
}

}  // namespace

// A count of 1 counts as unset, because ReadUnitProperties reads an empty count cell as 1.
bool UnitProperties::Empty() const {
    return code.empty() && name.empty() && series.empty() && count == 1 && glass.empty() &&
           color.empty() && note.empty() && panels.empty() && panelU.empty();
}

// The loop runs one step past the end so that the last token is finished. Spaces are dropped. An
// empty token before a comma fails, so ",2" and "2,,3" fail, while a trailing comma is allowed and
// an empty string gives an empty list. For example, "3, 2,3," gives {2, 3}. Panes must be between
// 1 and 9999.
std::optional<std::vector<int>> PanelPanes(const std::string& panels) {
    std::vector<int> panes;
    std::string token;
    for (size_t i = 0; i <= panels.size(); ++i) {
        if (i < panels.size() && panels[i] != ',') {
            if (panels[i] != ' ') token += panels[i];
            continue;
        }
        if (token.empty()) {
            if (i < panels.size()) return std::nullopt;
            continue;
        }
        int pane = 0;
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), pane);
        if (error != std::errc() || end != token.data() + token.size() || pane < 1 || pane > 9999)
            return std::nullopt;
        panes.push_back(pane);
        token.clear();
    }
    std::sort(panes.begin(), panes.end());
    panes.erase(std::unique(panes.begin(), panes.end()), panes.end());
    return panes;
}

// The whole text must parse as a number, so "1.5 " fails. !(up > 0) also rejects NaN. The accepted
// range is 0 < Up ≤ 10.
std::optional<double> PanelU(const std::string& text) {
    double up = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), up);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(up > 0) ||
        up > 10)
        return std::nullopt;
    return up;
}

// Writes panes with commas between them, so {2, 3} becomes "2,3", the form PanelPanes accepts.
std::string PanelText(const std::vector<int>& panes) {
    std::string text;
    for (int pane : panes) text += (text.empty() ? "" : ",") + FormatInt(pane);
    return text;
}

// Going through the set makes the result ascending and free of duplicates.
std::vector<int> UnitNumbers(const EntityTable& table) {
    std::set<int> units;
    for (int r = 1; r < table.RowCount(); ++r)
        if (IsFrameRow(table, r))
            if (int unit = UnitOfFrameRow(table, r)) units.insert(unit);
    return {units.begin(), units.end()};
}

// emplace keeps the first frame row found when two rows carry the same unit number.
std::map<int, int> FrameRowsOfUnits(const EntityTable& table) {
    std::map<int, int> rows;
    for (int r = 1; r < table.RowCount(); ++r)
        if (IsFrameRow(table, r))
            if (int unit = UnitOfFrameRow(table, r)) rows.emplace(unit, r);
    return rows;
}

// Returns the first matching row, or -1 for a non-positive number or a unit that has no frame.
int FrameRowOfUnit(const EntityTable& table, int unitNo) {
    if (unitNo <= 0) return -1;
    for (int r = 1; r < table.RowCount(); ++r)
        if (IsFrameRow(table, r) && UnitOfFrameRow(table, r) == unitNo) return r;
    return -1;
}

// Corners may come in either order, and edges count as inside. The smallest frame that contains
// the point wins, and an equal area keeps the earlier row. For example, a point inside both a
// 100×50 frame (area 5000) and a nested 40×30 frame (area 1200) gives the nested unit. Returns 0
// when no frame contains the point.
int UnitAtPoint(const EntityTable& table, double x, double y) {
    int best = 0;
    double bestArea = 0;
    for (int r = 1; r < table.RowCount(); ++r) {
        if (!IsFrameRow(table, r)) continue;
        const int unit = UnitOfFrameRow(table, r);
        if (!unit) continue;
        const double x1 = table.ReadReal(r, kX1), x2 = table.ReadReal(r, kX2);
        const double y1 = table.ReadReal(r, kY1), y2 = table.ReadReal(r, kY2);
        const double left = std::min(x1, x2), right = std::max(x1, x2);
        const double top = std::min(y1, y2), bottom = std::max(y1, y2);
        if (x < left || x > right || y < top || y > bottom) continue;
        const double area = (right - left) * (bottom - top);
        if (!best || area < bestArea) {
            best = unit;
            bestArea = area;
        }
    }
    return best;
}

// selectionMarks[k - 1] belongs to table row k, and only the value 1 counts as selected. Units
// come out in the order first met, each once, and only units that have a frame row are kept.
std::vector<int> SelectedUnits(const EntityTable& table, const std::vector<int>& selectionMarks) {
    std::vector<int> units;
    const int n = std::min<int>(table.RowCount() - 1, static_cast<int>(selectionMarks.size()));
    for (int k = 1; k <= n; ++k) {
        if (selectionMarks[k - 1] != 1) continue;
        const std::string_view code = table.Read(k, kTypeCode);
        // Texts, free lines and rectangles belong to no unit.
        if (code == "17" || code == "33" || code == "34") continue;
        const int unit = table.ReadInt(k, kUnitNo);
        if (FrameRowOfUnit(table, unit) > 0 &&
            std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    }
    return units;
}

int SelectedUnit(const EntityTable& table, const std::vector<int>& selectionMarks) {
    const std::vector<int> units = SelectedUnits(table, selectionMarks);
    return units.empty() ? 0 : units.front();
}

// Returns the defaults when the unit has no frame row or the table lacks the property columns. The
// panel fields are read only when the table is wide enough for them.
UnitProperties ReadUnitProperties(const EntityTable& table, int unitNo) {
    UnitProperties p;
    const int row = FrameRowOfUnit(table, unitNo);
    if (row < 0 || !HasPropertyColumns(table)) return p;
    p.code = table.Read(row, kUnitCode);
    p.name = table.Read(row, kUnitName);
    p.series = table.Read(row, kUnitSeries);
    const std::string_view count = table.Read(row, kUnitCount);
    p.count = count.empty() ? 1 : std::max(1, table.ReadInt(row, kUnitCount));
    p.glass = table.Read(row, kUnitGlass);
    p.color = table.Read(row, kUnitColor);
    p.note = table.Read(row, kUnitNote);
    if (table.ColumnCount() >= kUnitPanelColumnsEnd) {
        p.panels = table.Read(row, kUnitPanels);
        p.panelU = table.Read(row, kUnitPanelU);
    }
    return p;
}

// Returns a message to show, or nullopt when the properties are acceptable. The order of checks
// matters: an all-default set passes after the frame and count checks, because writing it clears
// the columns. The code must not match the code of any other unit.
std::optional<std::string> CheckUnitProperties(const EntityTable& table, int unitNo,
                                               const UnitProperties& props) {
    // The next unit number is a unit about to be placed whole, frame and properties together.
    if (FrameRowOfUnit(table, unitNo) < 0 && unitNo != table.NextUnitNo())
        return "没有找到这樘门窗的外框。";
    if (props.count < 1) return "樘数至少为 1。";
    if (props.Empty()) return std::nullopt;
    if (props.code.empty()) return "请填写编号（如 C1、M1）。";
    // An empty panel text parses to an empty list, so this rejects only malformed lists.
    if (!PanelPanes(props.panels)) return "不透明板应写格号，用逗号分开，如 2,3。";
    if (!props.panels.empty() && !PanelU(props.panelU))
        return "请填写不透明板的传热系数 Up（W/(m²·K)，大于 0 且不大于 10）。";
    for (int unit : UnitNumbers(table)) {
        if (unit == unitNo) continue;
        if (ReadUnitProperties(table, unit).code == props.code)
            return "编号 " + props.code + " 已被第 " + FormatInt(unit) + " 樘门窗使用。";
    }
    return std::nullopt;
}

// Returns false only when the unit has no frame row. Writing all-default properties blanks every
// property cell, and the count cell becomes empty too.
bool WriteUnitProperties(EntityTable& table, int unitNo, const UnitProperties& props) {
    const int row = FrameRowOfUnit(table, unitNo);
    if (row < 0) return false;
    if (props.Empty() && !HasPropertyColumns(table)) return true;
    while (!HasPropertyColumns(table)) table.AppendColumn();
    const bool keep = !props.Empty();
    table.Write(row, kUnitCode, keep ? props.code : "");
    table.Write(row, kUnitName, keep ? props.name : "");
    table.Write(row, kUnitSeries, keep ? props.series : "");
    table.Write(row, kUnitCount, keep ? FormatInt(props.count) : "");
    table.Write(row, kUnitGlass, keep ? props.glass : "");
    table.Write(row, kUnitColor, keep ? props.color : "");
    table.Write(row, kUnitNote, keep ? props.note : "");
    // Panel columns are added only when there is panel data to store, but they are blanked
    // whenever they already exist.
    const bool panels = keep && !(props.panels.empty() && props.panelU.empty());
    while (panels && table.ColumnCount() < kUnitPanelColumnsEnd) table.AppendColumn();
    if (table.ColumnCount() >= kUnitPanelColumnsEnd) {
        table.Write(row, kUnitPanels, panels ? props.panels : "");
        table.Write(row, kUnitPanelU, panels ? props.panelU : "");
    }
    // Only the columns these features added go back, and only when nothing else was put there:
    // the panels', the empty kept-series column before them, then the seven properties'.
    if (table.ColumnCount() == kUnitPanelColumnsEnd &&
        !AnyCell(table, kUnitPanels, kUnitPanelColumnsEnd))
        table.table().SetColumnCount(kUnitPanels);
    if (table.ColumnCount() == kUnitPanels &&
        !AnyCell(table, kUnitPropertyColumnsEnd, kUnitPanels))
        table.table().SetColumnCount(kUnitPropertyColumnsEnd);
    if (!AnyPropertyCell(table) && table.ColumnCount() == kUnitPropertyColumnsEnd)
        table.table().SetColumnCount(kEntityColumns);
    return true;
}

}  // namespace kandrel
