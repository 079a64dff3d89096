// The drawing: entity rows over the general table, one text cell per column.
#pragma once

#include <string>
#include <string_view>

#include "document/table.h"

namespace kandrel {

enum EntityColumn : int {
    kKindName = 0,
    kTypeCode = 1,
    kX1 = 2,
    kY1 = 3,
    kX2 = 4,
    kY2 = 5,
    kElementId = 6,
    kUnitNo = 7,  // a Text row keeps its text here
    kInkColor = 8,
    kTextSize = 9,
    kArcBulge = 10,  // a FreeArc row's bulge (document/arc_geometry.h)
    kEntityColumns = 11,
};

// Row 0 holds the first frame's width in drawing units and, in memory, its ends in millimetres
// (a file holds the ends as pixels of its view, from which a reader takes the view scale).
enum ReferenceColumn : int { kRefWidth = 0, kRefX1 = 2, kRefX2 = 4 };

enum class EntityType : int {
    Frame = 0,
    Mullion = 1,
    Transom = 2,
    ApexLeft = 3,
    ApexRight = 4,
    DiagonalMark = 5,
    ApexBottom = 6,
    ApexTop = 7,
    SlidingPair = 8,
    SlidingQuad = 9,
    ApexBothSides = 10,
    HorizontalSeam = -1,
    VerticalSeam = -2,
    Text = 17,
    FreeLine = 33,
    FreeRectangle = 34,
    // Annotation like the free line: an arc by its ends and bulge, a circle by its bounding
    // square. A reader that knows only the codes above draws neither.
    FreeArc = 35,
    FreeCircle = 36,
};

// The exact text stored in TypeCode.
std::string TypeCodeText(EntityType type);
// "外框", "竖梃", "横梃", "文字" or empty.
std::string_view KindNameOf(EntityType type);

class EntityTable {
public:
    EntityTable() = default;

    int RowCount() const { return table_.RowCount(); }
    int ColumnCount() const { return table_.ColumnCount(); }

    std::string_view Read(int row, int column) const { return table_.Text(row, column); }
    int ReadInt(int row, int column) const;
    double ReadReal(int row, int column) const;

    void Write(int row, int column, std::string_view value) { table_.SetText(row, column, value); }
    void WriteInt(int row, int column, long long value);
    void WriteReal(int row, int column, double value);

    void AppendRow() { table_.AppendRow(); }
    void DeleteRow(int row) { table_.DeleteRow(row); }
    void AppendColumn() { table_.AppendColumn(); }
    // An identity that follows a row when rows above it are deleted (ElementId does not).
    std::uint64_t RowSerial(int row) const { return table_.RowSerial(row); }
    int RowOfSerial(std::uint64_t serial) const { return table_.RowOfSerial(serial); }
    void Reset() { table_.Reset(); }

    // 1 + the greatest integer in UnitNo over the entity rows.
    int NextUnitNo() const;

    // Appends a row of a box, bar or seam type and writes its cells in the conventional order
    // (KindName, TypeCode, X1..Y2, ElementId = new row index, UnitNo). Returns the row index.
    int AppendEntity(EntityType type, double x1, double y1, double x2, double y2, int unitNo);
    // Appends a free line or rectangle (columns 1 to 5 only).
    int AppendFreeShape(EntityType type, double x1, double y1, double x2, double y2);
    // Appends a free arc from (x1, y1) to (x2, y2) with its bulge, or a free circle.
    int AppendFreeArc(double x1, double y1, double x2, double y2, double bulge);
    int AppendFreeCircle(double cx, double cy, double r);
    // Appends a Text row anchored at (x, y).
    int AppendText(double x, double y, const std::string& text, int inkColor, double textSize);

    // Fills row 0 from a new frame (millimetres) while RefWidth is empty.
    void FillReferenceRowIfEmpty(double x1, double x2);

    // After opening a file: a table with fewer than 10 columns is widened to 11; appended
    // cells are centred.
    void PadColumnsAfterOpen();

    Table& table() { return table_; }
    const Table& table() const { return table_; }

private:
    int AppendShapeRow(EntityType type, double x1, double y1, double x2, double y2);
    Table table_;
};

}  // namespace kandrel
