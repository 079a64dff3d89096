/*
 * Keeps a unit's own copy of a profile series as one-line JSON in an extra entity-table column,
 * and reads it back. It also finds the units that use a series by name, renames a series in those
 * units along with their copies, and lists row-by-row differences between a kept copy and the
 * library's series. The column sits right after the unit property columns, and it is added when a
 * copy is written and dropped when none remain.
 */
#include "shop/kept_series.h"

#include "document/number_text.h"
#include "document/unit_properties.h"

namespace kandrel {

// KeepSeries grows and shrinks the table to exactly this column, so it must directly follow the
// property columns.
static_assert(kUnitKeptSeries == kUnitPropertyColumnsEnd);

// No copy is returned for an unknown unit, a table without the column, an empty cell or text that
// does not parse.
std::optional<ProfileSeries> KeptSeries(const EntityTable& table, int unitNo) {
    const int row = FrameRowOfUnit(table, unitNo);
    if (row < 0 || table.ColumnCount() <= kUnitKeptSeries) return std::nullopt;
    const std::string_view text = table.Read(row, kUnitKeptSeries);
    if (text.empty()) return std::nullopt;
    ProfileSeries series;
    std::string error;
    if (!SeriesFromJson(std::string(text), series, error)) return std::nullopt;
    return series;
}

bool KeepSeries(EntityTable& table, int unitNo, const ProfileSeries* series) {
    const int row = FrameRowOfUnit(table, unitNo);
    if (row < 0) return false;
    // Clearing a copy when the column does not exist needs no change.
    if (!series && table.ColumnCount() <= kUnitKeptSeries) return true;
    while (table.ColumnCount() <= kUnitKeptSeries) table.AppendColumn();
    // One line: the cell is a plain text.
    const std::string json = series ? SeriesToJson(*series, true) : std::string();
    table.Write(row, kUnitKeptSeries, json);
    bool any = false;
    // Rows are scanned from 1; when none holds a copy and the kept column is last, the column is
    // removed again.
    for (int r = 1; r < table.RowCount() && !any; ++r) any = !table.Read(r, kUnitKeptSeries).empty();
    if (!any && table.ColumnCount() == kUnitKeptSeries + 1) table.table().SetColumnCount(kUnitKeptSeries);
    return true;
}

// Units without a code are labelled by their number.
std::vector<std::string> UnitsUsingSeries(const EntityTable& table, const std::string& series) {
    std::vector<std::string> labels;
    for (int unit : UnitNumbers(table)) {
        const UnitProperties props = ReadUnitProperties(table, unit);
        if (props.series == series)
            labels.push_back(props.code.empty() ? "第" + FormatInt(unit) + "樘" : props.code);
    }
    return labels;
}

// The kept copy is renamed as well, so its name still matches the unit's series name.
void FollowSeriesRename(EntityTable& table, const std::string& from, const std::string& to) {
    for (int unit : UnitNumbers(table)) {
        UnitProperties props = ReadUnitProperties(table, unit);
        if (props.series != from) continue;
        props.series = to;
        if (std::optional<ProfileSeries> kept = KeptSeries(table, unit)) {
            kept->name = to;
            KeepSeries(table, unit, &*kept);
        }
        WriteUnitProperties(table, unit, props);
    }
}

namespace {

// Rows are compared by position: 3 kept rows against 4 library rows report row 4 as added, and
// inserting one row at the top marks every following row as changed.
template <class Row>
void Compare(const char* title, const std::vector<Row>& kept, const std::vector<Row>& library,
             std::vector<std::string>& out) {
    const std::size_t n = std::max(kept.size(), library.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string where = std::string(title) + "第" + FormatInt(static_cast<int>(i) + 1) + "行";
        if (i >= kept.size()) out.push_back(where + "：型材库新增");
        else if (i >= library.size()) out.push_back(where + "：型材库已删除");
        else if (!(kept[i] == library[i])) out.push_back(where + "：已修改");
    }
}

}  // namespace

std::vector<std::string> SeriesDifferences(const ProfileSeries& kept, const ProfileSeries& library) {
    std::vector<std::string> out;
    Compare("型材", kept.profiles, library.profiles, out);
    Compare("下料规则", kept.rules, library.rules, out);
    Compare("玻璃", kept.glass, library.glass, out);
    Compare("五金", kept.hardware, library.hardware, out);
    Compare("边扣减", kept.edges, library.edges, out);
    if (kept.meeting != library.meeting || kept.overlap != library.overlap)
        out.push_back("搭接量：已修改");
    return out;
}

}  // namespace kandrel
