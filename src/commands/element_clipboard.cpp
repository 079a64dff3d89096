/*
 * Cuts, copies and pastes drawing elements through the system clipboard. RowsToCopy widens the
 * selection to whole units. ElementPayload writes those rows, after row 0, as a drawing file of
 * their own, which goes on the clipboard under kElementMimeType together with a plain-text
 * summary. Pasting loads that file back and keeps rows of known types. It moves them so their
 * top-left corner lands on the pointer, or 20 pixels off, and appends them in one edit with fresh
 * unit numbers, leaving them selected. Cutting copies first, then deletes the same rows in one
 * edit.
 */
#include "commands/element_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "document/drawing_file.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

constexpr int kPasteOffset = 20;

// Unit parts are codes 0 to 10 (frames, bars, opening symbols) and the splice seams −1 and −2; an
// empty code never counts.
bool IsUnitPart(std::string_view typeCode) {
    const int code = ReadInt(typeCode);
    return !typeCode.empty() && ((code >= 0 && code <= 10) || code == -1 || code == -2);
}

// Besides unit parts, a paste keeps text (17), line (33), rectangle (34), arc (35) and circle
// (36); rows of any other type are dropped.
bool IsKnownType(std::string_view typeCode) {
    return IsUnitPart(typeCode) || typeCode == "17" || typeCode == "33" || typeCode == "34" ||
           typeCode == "35" || typeCode == "36";
}

std::string TypeWord(std::string_view typeCode) {
    static const std::map<std::string, const char*, std::less<>> words = {
        {"0", "外框"},   {"1", "竖梃"},  {"2", "横梃"},  {"-1", "拼缝"},
        {"-2", "拼缝"},  {"17", "文字"}, {"33", "直线"}, {"34", "矩形"},
        {"35", "弧"},    {"36", "圆"},
    };
    auto it = words.find(typeCode);
    // Any code not listed, such as the symbols 3 to 10, is named an opening symbol.
    return it != words.end() ? it->second : "开启符号";
}

QClipboard* SystemClipboard() {
    // Only a GUI application has a clipboard; otherwise this gives null, and copy and paste then
    // report that nothing was done.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

void Say(Workbench& bench, const std::string& line) { bench.ports.commandLog.Append(line + "\r\n"); }

}  // namespace

// A selected frame brings every part of its unit, while other selected rows come alone; e.g. a
// selected mullion of unit 2 plus the frame of unit 3 gives that mullion and all unit-3 parts. The
// set keeps rows sorted and unique.
std::vector<int> RowsToCopy(const EntityTable& table, const std::vector<int>& marks) {
    std::set<int> rows;
    std::set<std::string, std::less<>> units;
    for (size_t i = 0; i < marks.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (marks[i] != 1 || row >= table.RowCount()) continue;
        rows.insert(row);
        if (table.Read(row, kTypeCode) == "0") units.emplace(table.Read(row, kUnitNo));
    }
    for (int row = 1; row < table.RowCount(); ++row)
        if (IsUnitPart(table.Read(row, kTypeCode)) && units.count(table.Read(row, kUnitNo)))
            rows.insert(row);
    return {rows.begin(), rows.end()};
}

// The rows as a drawing file of their own, so that any run of the program (or an older one)
// reads them in its own millimetres.
std::string ElementPayload(const EntityTable& table, const ViewTransform& view,
                           const std::vector<int>& rows) {
    const Table& source = table.table();
    EntityTable out;
    out.table() = source.EmptyCopy();
    out.table().SetColumnCount(source.ColumnCount());
    // Row 0 goes first, so the drawing's settings travel with the elements.
    std::vector<Table::RowCopy> copies = source.CopyRows(0, 1);
    for (int row : rows) copies.push_back(source.CopyRows(row, 1).front());
    out.table().ReplaceRows(0, 0, copies);
    return DrawingToBytes(out, view);
}

std::string ElementSummary(const EntityTable& table, const std::vector<int>& rows) {
    // For example, "… 图元 2 个" then one line per row, such as "外框 1200×1500毫米"; text rows show
    // their kUnitNo column instead of a size.
    std::string text = "Kandrel_CAD 图元 " + FormatInt(static_cast<int>(rows.size())) + " 个\n";
    for (int row : rows) {
        const std::string_view code = table.Read(row, kTypeCode);
        text += TypeWord(code);
        if (code == "17") {
            text += " ";
            text += table.Read(row, kUnitNo);
        } else {
            auto size = [&](int a, int b) {
                return FormatReal(
                    RoundHalfAway(std::abs(table.ReadReal(row, b) - table.ReadReal(row, a)), 0));
            };
            text += " " + size(kX1, kX2) + "×" + size(kY1, kY2) + "毫米";
        }
        text += "\n";
    }
    return text;
}

// Moves each copy by to − from and clears its serial before inserting. Source units are renumbered
// from NextUnitNo in the order met; e.g. units 2, 2, 5 with 7 free become 7, 7, 8. An element id
// present in a row is rewritten to that row's number. Returns the first appended row.
int AppendUnitCopies(EntityTable& table, std::vector<Table::RowCopy> rows, TypedPoint from,
                     TypedPoint to) {
    std::map<std::string, int> units;
    int nextUnit = table.NextUnitNo();
    const int first = table.RowCount();
    for (Table::RowCopy& r : rows) r.serial = 0;
    table.table().ReplaceRows(first, 0, rows);
    for (int row = first; row < table.RowCount(); ++row) {
        for (int column : {kX1, kX2})
            table.WriteReal(row, column, to.x + (table.ReadReal(row, column) - from.x));
        for (int column : {kY1, kY2})
            table.WriteReal(row, column, to.y + (table.ReadReal(row, column) - from.y));
        if (!table.Read(row, kElementId).empty()) table.WriteReal(row, kElementId, row);
        if (IsUnitPart(table.Read(row, kTypeCode))) {
            const std::string unit(table.Read(row, kUnitNo));
            auto [it, added] = units.try_emplace(unit, nextUnit);
            if (added) ++nextUnit;
            table.WriteInt(row, kUnitNo, it->second);
        }
    }
    return first;
}

int PastePayload(Workbench& bench, const std::string& payload) {
    EntityTable incoming;
    ViewTransform sourceView = bench.state.view;
    // The payload must load as a drawing (result 1) and have columns up to kUnitNo.
    if (LoadDrawingFromBytes(incoming, sourceView, payload) != 1 ||
        incoming.ColumnCount() <= kUnitNo)
        return 0;
    std::vector<Table::RowCopy> rows;
    for (int row = 1; row < incoming.RowCount(); ++row)
        if (IsKnownType(incoming.Read(row, kTypeCode)))
            rows.push_back(incoming.table().CopyRows(row, 1).front());
    if (rows.empty()) return 0;

    // The smallest x and y over both corners of every kept row form the anchor that the paste
    // moves.
    double left = HUGE_VAL, top = HUGE_VAL;
    for (int row = 1; row < incoming.RowCount(); ++row) {
        if (!IsKnownType(incoming.Read(row, kTypeCode))) continue;
        left = std::min({left, incoming.ReadReal(row, kX1), incoming.ReadReal(row, kX2)});
        top = std::min({top, incoming.ReadReal(row, kY1), incoming.ReadReal(row, kY2)});
    }
    const DrawingState& s = bench.state;
    const ViewTransform& v = s.view;
    // Off the canvas, the paste lands 20 pixels, converted to millimetres, right of and below the
    // source, so it does not cover its original.
    const double toLeft = s.pointerOnCanvas ? v.ModelX(s.pointerX) : left + v.ModelLength(kPasteOffset);
    const double toTop = s.pointerOnCanvas ? v.ModelY(s.pointerY) : top + v.ModelLength(kPasteOffset);

    bench.Edit("粘贴", [&] {
        EntityTable& table = bench.Editing();
        // The reference width columns are taken from the paste only when this drawing has none.
        if (table.Read(0, kRefWidth).empty() && !incoming.Read(0, kRefWidth).empty())
            for (int column : {kRefWidth, kRefX1, kRefX2})
                table.Write(0, column, incoming.Read(0, column));
        const int first = AppendUnitCopies(table, std::move(rows), {left, top}, {toLeft, toTop});
        // The selection becomes exactly the appended rows.
        bench.state.selectionMarks.assign(table.RowCount() - 1, 0);
        for (int row = first; row < table.RowCount(); ++row) bench.state.selectionMarks[row - 1] = 1;
    });
    bench.Repaint();
    bench.Panel().RefreshEntityList();
    return static_cast<int>(rows.size());
}

void CopyElements(Workbench& bench) {
    const std::vector<int> rows = RowsToCopy(bench.table, bench.state.selectionMarks);
    QClipboard* clipboard = SystemClipboard();
    if (rows.empty() || !clipboard) {
        Say(bench, "没有选中的图元，请先框选要复制的图元");
        return;
    }
    // setMimeData hands this object to the clipboard, which owns it from then on.
    auto* data = new QMimeData;
    const std::string payload = ElementPayload(bench.table, bench.state.view, rows);
    data->setData(QString::fromLatin1(kElementMimeType),
                  QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
    data->setText(QString::fromStdString(ElementSummary(bench.table, rows)));
    clipboard->setMimeData(data);
    Say(bench, "已复制 " + FormatInt(static_cast<int>(rows.size())) + " 个图元到剪切板");
}

void CutElements(Workbench& bench) {
    const std::vector<int> rows = RowsToCopy(bench.table, bench.state.selectionMarks);
    if (rows.empty()) {
        Say(bench, "没有选中的图元，请先框选要剪切的图元");
        return;
    }
    CopyElements(bench);
    bench.Edit("剪切", [&] {
        // Deleting from the last row back keeps the numbers of the rows still to delete valid.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) bench.Editing().DeleteRow(*it);
    });
    // The marks are dropped, because the rows they pointed to are gone.
    bench.state.selectionMarks.clear();
    bench.Repaint();
    bench.Panel().RefreshEntityList();
}

void PasteElements(Workbench& bench) {
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = QString::fromLatin1(kElementMimeType);
    if (!data || !data->hasFormat(type)) {
        Say(bench, "剪切板里没有本程序的图元，未粘贴");
        return;
    }
    const QByteArray bytes = data->data(type);
    const int added = PastePayload(bench, std::string(bytes.constData(), bytes.size()));
    if (added == 0)
        Say(bench, "剪切板里的图元无法读取，未粘贴");
    else
        Say(bench, "已粘贴 " + FormatInt(added) + " 个图元");
}

void RegisterClipboardActions(Workbench& bench) {
    // Each action captures bench by reference.
    bench.actions.Register(action::kCut, [&bench] { CutElements(bench); });
    bench.actions.Register(action::kCopyToClipboard, [&bench] { CopyElements(bench); });
    bench.actions.Register(action::kPaste, [&bench] { PasteElements(bench); });
}

}  // namespace kandrel
