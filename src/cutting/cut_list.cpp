// The cut list and its edits.
#include "cutting/cut_list.h"

#include "document/number_text.h"

namespace kandrel {

namespace {

// Splits at every separator; empty pieces between two separators are kept, while an empty
// remainder after the last separator is not a piece.
std::vector<std::string_view> SplitKeepingInnerEmpties(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Each separator closes the piece before it, so "a\r\rb\r" gives "a", "" and "b"; empty text
    // gives no piece at all.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    // Text after the last separator, or the whole text when it has no separator, becomes the final
    // piece.
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

// Cell returns a reference, so reads outside the grid need an object that outlives every call.
const std::string kNoText;

}  // namespace

// Row 0 is the header from construction on. Clear keeps it and DeleteRow refuses it, so every data
// row has an index of 1 or more.
CutList::CutList() { rows_.push_back({"序号", "尺寸", "数量"}); }

const std::string& CutList::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kCutListColumns) return kNoText;
    return rows_[row][column];
}

void CutList::SetCell(int row, int column, std::string text) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kCutListColumns) return;
    rows_[row][column] = std::move(text);
}

void CutList::AppendRow(std::string serial) { rows_.push_back({std::move(serial), {}, {}}); }

void CutList::Clear() { rows_.resize(1); }

void CutList::DeleteRow(int row) {
    if (row < 1 || row >= RowCount()) return;
    rows_.erase(rows_.begin() + row);
    // Deleting row 2 of four rows moves the old row 3 to index 2 and rewrites its serial to "2".
    for (int later = row; later < RowCount(); ++later) rows_[later][kSerialColumn] = FormatInt(later);
}

AddRowOutcome AddCutListRow(CutList& list, const std::string& length, const std::string& quantity,
                            const std::string& stockLength) {
    if (length.empty() || quantity.empty()) return AddRowOutcome::Ignored;
    float piece = static_cast<float>(ReadReal(length));
    float stock = static_cast<float>(ReadReal(stockLength));
    // Only strictly greater is refused, so a piece exactly as long as the stock is added.
    if (RealGreater(piece, stock)) return AddRowOutcome::TooLong;
    // The new row's index is the old row count, and that number becomes its serial.
    int row = list.RowCount();
    list.AppendRow(FormatInt(row));
    list.SetCell(row, kLengthColumn, length);
    list.SetCell(row, kQuantityColumn, quantity);
    return AddRowOutcome::Added;
}

PasteOutcome PasteSpreadsheetRows(CutList& list, std::string_view clipboardText) {
    if (clipboardText.empty()) return PasteOutcome::ClipboardEmpty;
    std::vector<std::string_view> lines = SplitKeepingInnerEmpties(clipboardText, '\r');
    // The last piece is the final line feed of spreadsheet text, or an unfinished line.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::vector<std::string_view> fields = SplitKeepingInnerEmpties(lines[i], '\t');
        // Only a line with no text at all splits into no fields. That happens when the text starts
        // with a carriage return or has two in a row.
        if (fields.empty()) return PasteOutcome::EmptyLine;
        int row = list.RowCount();
        list.AppendRow(FormatInt(row));
        list.SetCell(row, kLengthColumn, FormatInt(ReadInt(fields[0])));
        // A line with a single field leaves the quantity cell empty.
        if (fields.size() >= 2) list.SetCell(row, kQuantityColumn, FormatInt(ReadInt(fields[1])));
    }
    return PasteOutcome::Done;
}

std::string WithCarriageReturns(std::string_view clipboardText) {
    // One carriage return anywhere keeps the text whole, even if other lines end with a line feed
    // alone.
    if (clipboardText.find('\r') != std::string_view::npos) return std::string(clipboardText);
    std::string out;
    out.reserve(clipboardText.size() + clipboardText.size() / 8);
    for (char c : clipboardText) {
        // "a\nb\n" becomes "a\r\nb\r\n". The paste splits that into "a", "\nb" and a trailing
        // "\n", and leaves the last one unused.
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

}  // namespace kandrel
