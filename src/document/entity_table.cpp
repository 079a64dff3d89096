/*
 * Implements EntityTable's typed access and row appending over the general table, where every cell
 * holds text: integers and reals are written through FormatInt and FormatReal and read back
 * through ReadInt and ReadReal. Each Append method starts with AppendShapeRow, which adds one row
 * at the end and writes the kind name, type code and four coordinates. The caller then adds the
 * cells its type needs, such as element id and unit number, bulge, or text, colour and size. Row 0
 * is the reference row: FillReferenceRowIfEmpty writes it only while its width cell is empty, and
 * NextUnitNo skips it.
 */
#include "document/entity_table.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"

namespace kandrel {

std::string TypeCodeText(EntityType type) { return FormatInt(static_cast<int>(type)); }

std::string_view KindNameOf(EntityType type) {
    switch (type) {
        case EntityType::Frame: return "外框";
        case EntityType::Mullion: return "竖梃";
        case EntityType::Transom: return "横梃";
        case EntityType::Text: return "文字";
        default: return {};
    }
}

int EntityTable::ReadInt(int row, int column) const { return kandrel::ReadInt(Read(row, column)); }

double EntityTable::ReadReal(int row, int column) const {
    return kandrel::ReadReal(Read(row, column));
}

void EntityTable::WriteInt(int row, int column, long long value) {
    Write(row, column, FormatInt(value));
}

void EntityTable::WriteReal(int row, int column, double value) {
    Write(row, column, FormatReal(value));
}

int EntityTable::NextUnitNo() const {
    int highest = 0;
    // Starting at row 1 keeps the reference row out of the maximum, so a table with no entity rows
    // gives 1.
    for (int r = 1; r < RowCount(); ++r) highest = std::max(highest, ReadInt(r, kUnitNo));
    return highest + 1;
}

// The cells every drawn row starts with, in the conventional order: KindName (when the type
// has one), TypeCode, X1, Y1, X2, Y2.
int EntityTable::AppendShapeRow(EntityType type, double x1, double y1, double x2, double y2) {
    AppendRow();
    int row = RowCount() - 1;
    std::string_view kind = KindNameOf(type);
    if (!kind.empty()) Write(row, kKindName, std::string(kind));
    Write(row, kTypeCode, TypeCodeText(type));
    WriteReal(row, kX1, x1);
    WriteReal(row, kY1, y1);
    WriteReal(row, kX2, x2);
    WriteReal(row, kY2, y2);
    return row;
}

int EntityTable::AppendEntity(EntityType type, double x1, double y1, double x2, double y2,
                              int unitNo) {
    int row = AppendShapeRow(type, x1, y1, x2, y2);
    // ElementId is the row index at the moment of appending, stored as a real.
    WriteReal(row, kElementId, row);
    WriteInt(row, kUnitNo, unitNo);
    return row;
}

int EntityTable::AppendFreeShape(EntityType type, double x1, double y1, double x2, double y2) {
    return AppendShapeRow(type, x1, y1, x2, y2);
}

int EntityTable::AppendFreeArc(double x1, double y1, double x2, double y2, double bulge) {
    const int row = AppendShapeRow(EntityType::FreeArc, x1, y1, x2, y2);
    WriteReal(row, kArcBulge, bulge);
    return row;
}

int EntityTable::AppendFreeCircle(double cx, double cy, double r) {
    // The circle is kept as its bounding square: centre (5, 5) with r = 2 is stored as (3, 3) to
    // (7, 7).
    return AppendShapeRow(EntityType::FreeCircle, cx - r, cy - r, cx + r, cy + r);
}

int EntityTable::AppendText(double x, double y, const std::string& text, int inkColor,
                            double textSize) {
    int row = AppendShapeRow(EntityType::Text, x, y, x, y);
    WriteReal(row, kElementId, row);
    // A Text row keeps its text in the UnitNo column, so it has no unit number.
    Write(row, kUnitNo, text);
    WriteInt(row, kInkColor, inkColor);
    Write(row, kTextSize, FormatSingle(static_cast<float>(textSize)));
    return row;
}

void EntityTable::FillReferenceRowIfEmpty(double x1, double x2) {
    if (!Read(0, kRefWidth).empty()) return;
    // The width in drawing units (10 mm), as the file has always counted it.
    WriteReal(0, kRefWidth, (x2 - x1) / 10);
    WriteReal(0, kRefX1, x1);
    WriteReal(0, kRefX2, x2);
}

void EntityTable::PadColumnsAfterOpen() {
    int columns = ColumnCount();
    // A 10-column table is left as it is, while a 9-column one gets two more columns to reach
    // kEntityColumns. Every row of each new column, row 0 included, gets the alignment.
    if (columns >= 10) return;
    for (int i = 0; i < kEntityColumns - columns; ++i) {
        AppendColumn();
        int column = ColumnCount() - 1;
        for (int r = 0; r < RowCount(); ++r)
            if (Cell* cell = table_.MutableCellAt(r, column)) cell->alignment = 0x25;
    }
}

}  // namespace kandrel
