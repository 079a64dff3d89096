// Reader of the drawing file, versions 1 to 6. A file is read into a new table that takes the
// current one's place only when every section was read.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "document/kdb_file.h"
#include "document/kdb_layout.h"
#include "document/text_codec.h"

namespace kandrel {

using namespace kdb;

namespace {

std::int32_t IntOf(std::string_view bytes, size_t offset) {
    std::uint32_t u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, bytes.data() + offset, 4);
    } else {
        for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return static_cast<std::int32_t>(u);
}

// A field of the table block; one that the file's version lacks counts as 0.
std::int32_t BlockInt(std::string_view blockBytes, size_t offset) {
    return offset + 4 <= blockBytes.size() ? IntOf(blockBytes, offset) : 0;
}

// A stored text: its bytes up to the first NUL, decoded; bytes that are not GB18030 are kept
// as they are for the next save.
std::string DecodeStored(std::string_view bytes) {
    bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    return DecodeGbkKeepingBytes(bytes);
}

// Whether the n < 8 bytes at p hold no NUL and no byte above 0x7F, tested in one eight-byte
// load: a loop that ends at a varying length is mispredicted on nearly every short text.
// Eight bytes from p must be readable.
bool ShortPlainAscii(const char* p, size_t n) {
    constexpr std::uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    const std::uint64_t inside = n == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n);
    v = (v & inside) | (kLow & ~inside);  // bytes past the text count as plain
    return ((((v - kLow) & ~v) | v) & kHigh) == 0;
}

// The same into a cell's text; `readable` bytes from bytes.data() may be read, at least
// bytes.size() + 8. Most cell texts are a few ASCII digits and their NUL, copied as they are.
void DecodeStoredInto(std::string_view bytes, size_t readable, CellText& out) {
    const size_t n = bytes.size() - 1;
    if (!bytes.empty() && n < 8 && bytes[n] == '\0' && ShortPlainAscii(bytes.data(), n)) {
        if (readable >= CellText::kInline)
            out.SetShort(bytes.data(), n);
        else
            out = bytes.substr(0, n);
        return;
    }
    unsigned char high = 0;
    size_t end = 0;
    for (; end < bytes.size() && bytes[end] != '\0'; ++end)
        high |= static_cast<unsigned char>(bytes[end]);
    if (high < 0x80)
        out = bytes.substr(0, end);
    else
        DecodeGbkKeepingBytesInto(bytes.substr(0, end), out);
}

// Reads forward through the file; every read checks what remains first.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes, size_t pos = 0) : bytes_(bytes), pos_(pos) {}

    size_t Remaining() const { return bytes_.size() - pos_; }
    bool Int(std::int32_t& v) {
        if (Remaining() < 4) return false;
        v = IntOf(bytes_, pos_);
        pos_ += 4;
        return true;
    }
    bool Byte(std::uint8_t& v) {
        if (Remaining() < 1) return false;
        v = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool Bytes(size_t n, std::string_view& out) {
        if (Remaining() < n) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool Text(size_t width, std::string& out) {
        std::string_view field;
        if (!Bytes(width, field)) return false;
        out = DecodeStored(field);
        return true;
    }
    // A count of records of at least `recordSize` bytes each that must fit in what remains.
    bool Count(std::int32_t count, size_t recordSize) const {
        return count >= 0 && static_cast<std::uint64_t>(count) * recordSize <= Remaining();
    }
    bool Skip(size_t n) {
        if (Remaining() < n) return false;
        pos_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    size_t pos_;
};

// The sections that are checked before anything is built: heights, widths, column types (with
// their choice lists) and merged ranges must each fit in what remains after the previous one.
bool SectionsFit(ByteReader r, std::int32_t rows, std::int32_t columns, std::int32_t types,
                 std::int32_t merges) {
    if (!r.Count(rows, 4) || !r.Skip(static_cast<size_t>(rows) * 4)) return false;
    if (!r.Count(columns, 4) || !r.Skip(static_cast<size_t>(columns) * 4)) return false;
    if (!r.Count(types, kColumnTypeRecord)) return false;
    for (std::int32_t i = 0; i < types; ++i) {
        std::int32_t choices = 0;
        if (!r.Skip(36) || !r.Int(choices) || !r.Count(choices, kChoiceField) ||
            !r.Skip(static_cast<size_t>(choices) * kChoiceField))
            return false;
    }
    return r.Count(merges, kMergeRecord);
}

void ApplyBlock(TableProperties& p, std::string_view b, std::int32_t version) {
    p.headRowCount = BlockInt(b, block::kHeadRowCount);
    p.headColCount = BlockInt(b, block::kHeadColCount);
    p.rowHeight = BlockInt(b, block::kRowHeight);
    p.colWidth = BlockInt(b, block::kColWidth);
    p.lineColor = BlockInt(b, block::kLineColor);
    p.bkColor = BlockInt(b, block::kBkColor);
    p.textColor = BlockInt(b, block::kTextColor);
    p.lightColor = BlockInt(b, block::kLightColor);
    p.lineType = BlockInt(b, block::kLineType);
    p.isResizeHeight = BlockInt(b, block::kIsResizeHeight);
    p.isResizeWidth = BlockInt(b, block::kIsResizeWidth);
    p.isEdit = BlockInt(b, block::kIsEdit);
    p.isShowDialog = BlockInt(b, block::kIsShowDialog);
    p.canSelection = BlockInt(b, block::kCanSelection);
    p.showPrintButton = BlockInt(b, block::kShowPrintButton);
    p.alternating = BlockInt(b, block::kAlternating);
    p.alternateByRows = BlockInt(b, block::kAlternateByRows);
    p.oddColor = BlockInt(b, block::kOddColor);
    p.evenColor = BlockInt(b, block::kEvenColor);
    if (version < 5) return;  // older blocks have no title, title font or margins
    p.printTitle = DecodeStored(b.substr(block::kTitle, kTitleField));
    p.titleFontFace = DecodeStored(b.substr(block::kFace, kFaceField));
    p.titleFontHeight = BlockInt(b, block::kTitleFontHeight);
    p.titleBold = BlockInt(b, block::kTitleBold);
    p.titleAlignment = BlockInt(b, block::kTitleAlignment);
    for (size_t i = 0; i < p.margins.size(); ++i) p.margins[i] = BlockInt(b, block::kMargins + 4 * i);
}

bool ReadSizes(ByteReader& r, Table& t) {
    const int minimum = t.Properties().lineWidth + 6;
    for (int i = 0; i < t.RowCount(); ++i) {
        std::int32_t h = 0;
        if (!r.Int(h)) return false;
        if (h >= 0) t.SetRowHeight(i, std::max(h, minimum));
    }
    for (int i = 0; i < t.ColumnCount(); ++i) {
        std::int32_t w = 0;
        if (!r.Int(w)) return false;
        if (w >= 0) t.SetColumnWidth(i, std::max(w, minimum));
    }
    return true;
}

bool ReadColumnTypes(ByteReader& r, Table& t, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        ColumnType type;
        std::int32_t choices = 0;
        if (!r.Int(type.column) || !r.Int(type.kind) || !r.Text(kFormatField, type.format) ||
            !r.Text(kDateFormatField, type.dateFormat) || !r.Int(type.pictureMode) ||
            !r.Int(type.decimals) || !r.Int(choices) || !r.Count(choices, kChoiceField))
            return false;
        type.choices.resize(choices);
        for (std::string& choice : type.choices)
            if (!r.Text(kChoiceField, choice)) return false;
        t.AddColumnType(type);
    }
    return true;
}

bool ReadMerges(ByteReader& r, Table& t, std::int32_t count) {
    std::vector<MergeRange> merges(count);
    for (MergeRange& m : merges)
        if (!r.Int(m.masterRow) || !r.Int(m.masterColumn) || !r.Int(m.top) || !r.Int(m.left) ||
            !r.Int(m.bottom) || !r.Int(m.right))
            return false;
    t.AddMerges(merges);
    return true;
}

bool ReadFont(ByteReader& r, CellFont& f) {
    return r.Int(f.height) && r.Int(f.width) && r.Int(f.escapement) && r.Int(f.orientation) &&
           r.Int(f.weight) && r.Byte(f.italic) && r.Byte(f.underline) && r.Byte(f.strikeOut) &&
           r.Byte(f.charSet) && r.Byte(f.outPrecision) && r.Byte(f.clipPrecision) &&
           r.Byte(f.quality) && r.Byte(f.pitchAndFamily) && r.Text(kFaceField, f.face);
}

bool ReadTextRecord(ByteReader& r, Table& t, const std::vector<char>& typed,
                    std::int32_t version) {
    std::int32_t row = 0, column = 0, check = 0, pictureSize = 0;
    std::string_view textBytes, picture;
    if (!r.Int(row) || !r.Int(column)) return false;
    if (version >= 6) {
        std::int32_t length = 0;
        if (!r.Int(length) || length < 0 || !r.Bytes(length, textBytes)) return false;
    } else if (!r.Bytes(kOldTextField, textBytes)) {
        return false;
    }
    if (!r.Int(check) || !r.Int(pictureSize) || pictureSize < 0 ||
        !r.Bytes(pictureSize, picture))
        return false;
    Cell* cell = t.MutableCellAt(row, column);
    if (!cell) return true;
    // Nearly every record has neither: such a cell keeps no room for them.
    if (check != 0 || !picture.empty() || cell->Extras()) {
        cell->SetCheck(check);
        cell->SetPicture(std::string(picture));
    }
    // Formulas and totals come after the cells in the file, so only a typed column's rules
    // can apply yet; any other text is stored as it is.
    if (typed[column])
        t.SetText(row, column, DecodeStored(textBytes));
    else  // what follows the text in the file may be read too
        DecodeStoredInto(textBytes, textBytes.size() + 8 + picture.size() + r.Remaining(),
                         cell->text);
    return true;
}

bool ReadCellSection(ByteReader& r, Table& t, CellSection section, std::int32_t count,
                     std::int32_t version) {
    static constexpr size_t kMinimumRecord[kCellSections] = {
        20, kFontRecord, kCellIntRecord, kCellIntRecord, kCellIntRecord,
        kCellIntRecord, kCellIntRecord, kCellIntRecord, kCellIntRecord};
    if (!r.Count(count, kMinimumRecord[section])) return false;
    if (section == kText) {
        std::vector<char> typed(static_cast<size_t>(t.ColumnCount()));
        for (int c = 0; c < t.ColumnCount(); ++c) typed[c] = t.TypeOfColumn(c) != nullptr;
        for (std::int32_t i = 0; i < count; ++i)
            if (!ReadTextRecord(r, t, typed, version)) return false;
        return true;
    }
    if (section == kFont) {
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t row = 0, column = 0;
            CellFont font;
            if (!r.Int(row) || !r.Int(column) || !ReadFont(r, font)) return false;
            if (Cell* cell = t.MutableCellAt(row, column)) cell->SetFont(font);
        }
        return true;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t row = 0, column = 0, value = 0;
        if (!r.Int(row) || !r.Int(column) || !r.Int(value)) return false;
        Cell* cell = t.MutableCellAt(row, column);
        if (!cell) continue;
        switch (section) {
            case kBackground: cell->SetBackground(value); break;
            case kTextColor: cell->SetTextColor(value); break;
            case kAlignment: cell->alignment = static_cast<std::uint32_t>(value); break;
            case kDiagonal: cell->SetDiagonal(value); break;
            case kMargin: cell->SetMargin(value); break;
            case kMask: cell->SetMask(value); break;
            case kState: cell->state = static_cast<std::uint32_t>(value); break;
            default: break;
        }
    }
    return true;
}

bool ReadFormulas(ByteReader& r, Table& t, std::int32_t count) {
    if (!r.Count(count, kFormulaRecord)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        ColumnFormula f;
        if (!r.Int(f.first) || !r.Int(f.second) || !r.Int(f.operation) || !r.Int(f.result))
            return false;
        t.AddFormula(f);
    }
    return true;
}

bool ReadTotals(ByteReader& r, Table& t, std::int32_t count) {
    if (!r.Count(count, kTotalRecord)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        ColumnTotal total;
        if (!r.Int(total.column) || !r.Int(total.firstRow) || !r.Int(total.lastRow) ||
            !r.Int(total.targetRow))
            return false;
        t.AddTotal(total);
    }
    return true;
}

// Size, magic and version: what the first bytes of a file must show before the rest is read.
bool HeaderIsValid(std::string_view bytes, std::int64_t fileSize) {
    if (fileSize < static_cast<std::int64_t>(kMinimumFileSize) || bytes.size() < kHeaderSize)
        return false;
    if (bytes.substr(0, 4) != std::string_view(kMagic, 4)) return false;
    const std::int32_t version = IntOf(bytes, 4);
    return version >= 1 && version <= kWrittenVersion;
}

std::optional<Table> ReadTable(const Table& current, std::string_view bytes) {
    if (!HeaderIsValid(bytes, static_cast<std::int64_t>(bytes.size()))) return std::nullopt;
    const std::int32_t version = IntOf(bytes, 4);
    const std::string_view b = bytes.substr(kHeaderSize, BlockSize(version));
    ByteReader r(bytes, kHeaderSize + b.size());

    const std::int32_t rows = BlockInt(b, block::kRowCount);
    const std::int32_t columns = BlockInt(b, block::kColCount);
    const std::int32_t types = BlockInt(b, block::kColumnTypeCount);
    const std::int32_t merges = BlockInt(b, block::kMergeCount);
    if (!SectionsFit(r, rows, columns, types, merges)) return std::nullopt;
    if (CellsOnceOpened(rows, columns) > kMaxCells) return std::nullopt;

    // Settings the file does not hold (line width, show-zero, default font, and the title
    // fields of older versions) carry over from the table being replaced.
    Table t = current.EmptyCopy();
    ApplyBlock(t.Properties(), b, version);
    t.SetColumnCount(columns);
    t.SetRowCount(rows);
    if (!ReadSizes(r, t) || !ReadColumnTypes(r, t, types) || !ReadMerges(r, t, merges))
        return std::nullopt;
    for (int s = 0; s < kCellSections; ++s) {
        std::int32_t count = BlockInt(b, block::kCellCounts + 4 * s);
        if (!ReadCellSection(r, t, static_cast<CellSection>(s), count, version))
            return std::nullopt;
    }
    if (!ReadFormulas(r, t, BlockInt(b, block::kFormulaCount)) ||
        !ReadTotals(r, t, BlockInt(b, block::kTotalCount)))
        return std::nullopt;
    return t;
}

}  // namespace

int LoadTableFromBytes(Table& table, std::string_view bytes) {
    try {
        std::optional<Table> loaded = ReadTable(table, bytes);
        if (!loaded) return 0;
        table = std::move(*loaded);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int LoadTable(Table& table, const std::string& path) {
    QString name = QString::fromStdString(path);
    // Only a regular file: a device or a pipe could be endless or never answer.
    if (!QFileInfo(name).isFile()) return 0;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const qint64 size = file.size();
    // A large file that is no drawing is turned away on its first bytes, not read in whole.
    char header[kHeaderSize];
    if (file.read(header, kHeaderSize) != static_cast<qint64>(kHeaderSize) ||
        !HeaderIsValid(std::string_view(header, kHeaderSize), size))
        return 0;
    // Read straight into memory that nothing fills first.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!buffer) return 0;
    std::memcpy(buffer.get(), header, kHeaderSize);
    const qint64 rest = size - static_cast<qint64>(kHeaderSize);
    if (file.read(buffer.get() + kHeaderSize, rest) != rest) return 0;
    const std::string_view bytes(buffer.get(), static_cast<size_t>(size));
    return LoadTableFromBytes(table, bytes);
}

}  // namespace kandrel
