// Reader and writer of the drawing file. Texts are GBK in the file (read and written as
// GB18030, its superset) and UTF-8 in the table.
#include "document/kdb_file.h"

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

#include "document/safe_write.h"
#include "document/text_codec.h"

namespace kandrel {

namespace {

constexpr char kMagic[4] = {'E', 'G', 'R', 'D'};
constexpr std::int32_t kWrittenVersion = 6;
constexpr size_t kHeaderSize = 12;
constexpr size_t kFullBlockSize = 464;
constexpr size_t kMinimumFileSize = 540;

// A table's cells take memory that its file does not hold (an empty cell costs no bytes in
// the file), so the grid a file may ask for is capped: far above any drawing, far below what
// would exhaust memory.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;
// A drawing narrower than 10 columns is widened to 11 once opened; the cap counts the cells of
// the table as it will then be.
constexpr std::int32_t kWidenedColumns = 11;

std::int64_t CellsOnceOpened(std::int32_t rows, std::int32_t columns) {
    return std::int64_t{rows} * (columns < 10 ? kWidenedColumns : columns);
}

// Fixed text fields: field width in the file; the text takes at most width - 1 bytes.
constexpr size_t kTitleField = 256;
constexpr size_t kFaceField = 32;
constexpr size_t kFormatField = 8;
constexpr size_t kDateFormatField = 12;
constexpr size_t kChoiceField = 100;
constexpr size_t kOldTextField = 256;

constexpr size_t kColumnTypeRecord = 40;
constexpr size_t kMergeRecord = 24;
constexpr size_t kFontRecord = 8 + 60;
constexpr size_t kCellIntRecord = 12;
constexpr size_t kFormulaRecord = 16;
constexpr size_t kTotalRecord = 16;

size_t BlockSize(std::int32_t version) {
    switch (version) {
        case 1: return 124;
        case 2: return 128;
        case 3: return 132;
        case 4: return 136;
        default: return kFullBlockSize;
    }
}

// Offsets of the table block.
namespace block {
constexpr size_t kRowCount = 0, kColCount = 4, kHeadRowCount = 8, kHeadColCount = 12;
constexpr size_t kRowHeight = 16, kColWidth = 20, kLineColor = 24, kBkColor = 28;
constexpr size_t kTextColor = 32, kLightColor = 36, kLineType = 40, kIsResizeHeight = 44;
constexpr size_t kIsResizeWidth = 48, kIsEdit = 52, kIsShowDialog = 56, kCanSelection = 60;
constexpr size_t kShowPrintButton = 64, kAlternating = 68, kAlternateByRows = 72;
constexpr size_t kOddColor = 76, kEvenColor = 80, kColumnTypeCount = 84, kMergeCount = 88;
// Counts of the cell sections 7a to 7i, in file order.
constexpr size_t kCellCounts = 92;
constexpr size_t kFormulaCount = 128, kTotalCount = 132, kTitle = 136, kFace = 392;
constexpr size_t kTitleFontHeight = 424, kTitleBold = 428, kTitleAlignment = 432;
constexpr size_t kMargins = 436;
}  // namespace block

enum CellSection { kText, kFont, kBackground, kTextColor, kAlignment, kDiagonal, kMargin, kMask,
                   kState, kCellSections };

// ---------------------------------------------------------------------------------------------
// Writing

// Appends into a buffer that it grows itself: a file is a few hundred thousand small fields, and
// each would otherwise pay for a string append. The buffer is never filled before it is written.
class ByteWriter {
public:
    [[gnu::always_inline]] void Int(std::int32_t v) {
        PutInt(Room(4), v);
        used_ += 4;
    }
    void Byte(std::uint8_t v) { *Advance(1) = static_cast<char>(v); }
    void Raw(std::string_view bytes) {
        if (!bytes.empty()) std::memcpy(Advance(bytes.size()), bytes.data(), bytes.size());
    }
    // The text in GBK, cut to width - 1 bytes on a character boundary, NUL-padded.
    void Fixed(std::string_view utf8, size_t width) {
        const std::string bytes = EncodeGbkLimited(utf8, width - 1);
        Raw(bytes);
        std::memset(Advance(width - bytes.size()), 0, width - bytes.size());
    }
    void PutIntAt(size_t offset, std::int32_t v) { PutInt(data_.get() + offset, v); }
    // Little-endian, in one store: built byte by byte, the compiler writes it byte by byte.
    static void PutInt(char* p, std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);
        std::memcpy(p, &u, 4);
    }
    void Reserve(size_t bytes) {
        if (bytes > capacity_) Resize(bytes);
    }
    // Room for a record of at most n bytes, written in place and ended by Close.
    [[gnu::always_inline]] char* Room(size_t n) {
        if (capacity_ - used_ < n) Resize(std::max(2 * capacity_, used_ + n + 256));
        return data_.get() + used_;
    }
    void Close(const char* end) { used_ = static_cast<size_t>(end - data_.get()); }
    std::string_view Written() const { return {data_.get(), used_}; }

private:
    [[gnu::always_inline]] char* Advance(size_t n) {
        char* p = Room(n);
        used_ += n;
        return p;
    }
    void Resize(size_t capacity) {
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (used_ != 0) std::memcpy(grown.get(), data_.get(), used_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    size_t capacity_ = 0;
    size_t used_ = 0;  // written up to here
};

void WriteFont(ByteWriter& w, const CellFont& f) {
    w.Int(f.height);
    w.Int(f.width);
    w.Int(f.escapement);
    w.Int(f.orientation);
    w.Int(f.weight);
    for (std::uint8_t b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                           f.clipPrecision, f.quality, f.pitchAndFamily})
        w.Byte(b);
    w.Fixed(f.face, kFaceField);
}

// Copies the text to `out` and tells whether it holds no NUL and no byte above 0x7F, which GBK
// stores as they are. Tested and copied a word at a time: a loop that stops at a varying length
// mispredicts at nearly every short text's end. A byte that is 0 or above 0x7F has its top bit
// set in (v - 0x01..01) | v; the borrow of a 0 byte can only mark bytes past one already marked.
bool CopyPlainAscii(std::string_view text, char* out) {
    const char* p = text.data();
    const size_t n = text.size();
    if (n >= 8) {
        std::uint64_t bad = 0;
        const auto word = [&](size_t i) {
            std::uint64_t v;
            std::memcpy(&v, p + i, 8);
            std::memcpy(out + i, &v, 8);
            bad |= ((v - 0x0101010101010101u) | v) & 0x8080808080808080u;
        };
        for (size_t i = 0; i + 8 < n; i += 8) word(i);
        word(n - 8);
        return bad == 0;
    }
    if (n >= 4) {
        std::uint32_t head, last;
        std::memcpy(&head, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &last, 4);
        return (((head - 0x01010101u) | head | (last - 0x01010101u) | last) & 0x80808080u) == 0;
    }
    if (n == 0) return true;
    const char first = p[0], middle = p[n / 2], end = p[n - 1];
    out[0] = first;
    out[n / 2] = middle;
    out[n - 1] = end;
    const auto plain = [](char c) { return static_cast<unsigned char>(c) - 1u < 0x7Fu; };
    return plain(first) && plain(middle) && plain(end);
}

// The stored bytes of short texts that are not plain ASCII, by their UTF-8: a drawing repeats a
// few element names on every row, and finding one costs far less than encoding it again.
class ShortTextMemo {
public:
    static constexpr size_t kMaxBytes = 16;  // of the UTF-8 and of the stored bytes

    // Writes the stored bytes of a text of 1 to kMaxBytes bytes at `out`, which has room for
    // kMaxBytes, and returns their length; nothing when the text is not kept.
    std::optional<size_t> Find(std::string_view utf8, char* out) const {
        const Key key = KeyOf(utf8);
        const Entry& e = entries_[Slot(key)];
        if (!(e.key == key)) return std::nullopt;
        std::memcpy(out, e.stored, kMaxBytes);
        return e.storedSize;
    }
    void Keep(std::string_view utf8, std::string_view stored) {
        const Key key = KeyOf(utf8);
        Entry& e = entries_[Slot(key)];
        e.key = key;
        e.storedSize = stored.size();
        std::memcpy(e.stored, stored.data(), stored.size());
    }

private:
    // The length and the first and last eight bytes (four, or single bytes, when shorter),
    // which together hold every byte of a text of up to 16.
    struct Key {
        std::uint64_t size = 0;  // 0 in a free slot: a text kept here is never empty
        std::uint64_t head = 0, last = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(std::string_view text) {
        const char* p = text.data();
        Key k;
        k.size = text.size();
        if (k.size >= 8) {
            std::memcpy(&k.head, p, 8);
            std::memcpy(&k.last, p + k.size - 8, 8);
        } else if (k.size >= 4) {
            std::uint32_t head, last;
            std::memcpy(&head, p, 4);
            std::memcpy(&last, p + k.size - 4, 4);
            k.head = head;
            k.last = last;
        } else {
            const auto byte = [&](size_t i) {
                return std::uint64_t{static_cast<unsigned char>(p[i])};
            };
            k.head = byte(0) | byte(k.size / 2) << 8 | byte(k.size - 1) << 16;
        }
        return k;
    }
    static size_t Slot(const Key& k) {
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;
        return static_cast<size_t>(((k.head * kMix ^ k.last) * kMix + k.size) >> 56);
    }
    struct Entry {
        Key key;
        size_t storedSize = 0;
        char stored[kMaxBytes] = {};
    };
    Entry entries_[256];
};

// A text that is not plain ASCII, in GBK and up to its first NUL, as the text of the record at
// `record`: its length. The record has room for twice the text's bytes and at least
// ShortTextMemo::kMaxBytes; a text that needs the converter may move it. `tail` is what follows
// the text.
[[gnu::noinline]] size_t WriteEncodedText(ByteWriter& w, ShortTextMemo& memo,
                                          std::string_view utf8, size_t tail, char*& record) {
    char* text = record + 12;
    const bool isShort = utf8.size() <= ShortTextMemo::kMaxBytes;
    if (isShort)
        if (const std::optional<size_t> kept = memo.Find(utf8, text)) return *kept;
    size_t length;
    if (const std::optional<size_t> encoded = EncodeGbkPlain(utf8, text)) {
        const void* nul = std::memchr(text, '\0', *encoded);
        length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : *encoded;
    } else {
        const std::string converted = EncodeGbk(utf8);
        length = std::min(converted.find('\0'), converted.size());
        record = w.Room(12 + length + tail);
        text = record + 12;
        std::memcpy(text, converted.data(), length);
    }
    if (isShort && length <= ShortTextMemo::kMaxBytes) memo.Keep(utf8, {text, length});
    return length;
}

// A text record in one piece: row, column, the text as the file stores it (GBK, ending at its
// first NUL) with its length, then the check mark and the picture.
void WriteTextRecord(ByteWriter& w, ShortTextMemo& memo, int r, int c, std::string_view utf8,
                     std::int32_t check, std::string_view picture) {
    const size_t tail = 1 + 8 + picture.size();
    // A plain text takes at most twice its UTF-8 bytes in GBK; a kept one is copied in one piece.
    char* p = w.Room(12 + std::max(2 * utf8.size(), ShortTextMemo::kMaxBytes) + tail);
    const size_t length =
        CopyPlainAscii(utf8, p + 12) ? utf8.size() : WriteEncodedText(w, memo, utf8, tail, p);
    char* const text = p + 12;
    ByteWriter::PutInt(p, r);
    ByteWriter::PutInt(p + 4, c);
    ByteWriter::PutInt(p + 8, static_cast<std::int32_t>(length + 1));
    char* end = text + length;
    *end++ = '\0';
    ByteWriter::PutInt(end, check);
    ByteWriter::PutInt(end + 4, static_cast<std::int32_t>(picture.size()));
    end += 8;
    if (!picture.empty()) std::memcpy(end, picture.data(), picture.size());
    w.Close(end + picture.size());
}

// The records of the cell sections, rows from 0 up and columns from 0 up within a row, filled
// in one pass over the cells. The text records come first in the file and are the most: they
// go straight into it, each other section into a buffer of its own.
struct CellSections {
    explicit CellSections(ByteWriter& file) : file(file) {}

    ByteWriter& file;
    ByteWriter later[kCellSections];  // all but kText
    std::int32_t counts[kCellSections] = {};
    ShortTextMemo memo;
};

void CollectCellSections(const Table& table, CellSections& out) {
    const TableProperties& p = table.Properties();
    const CellFont& defaultFont = table.DefaultFont();
    auto record = [&](CellSection section, int r, int c) -> ByteWriter& {
        ++out.counts[section];
        ByteWriter& w = out.later[section];
        w.Int(r);
        w.Int(c);
        return w;
    };
    const int rows = table.RowCount(), columns = table.ColumnCount();
    for (int r = 0; r < rows; ++r) {
        const Cell* row = table.CellAt(r, 0);
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = row[c];
            // Null for nearly every cell: no colours, font, picture, check, diagonal, margin
            // or mask.
            const CellExtras* x = cell.Extras();
            if (!cell.text.empty() || (x && (x->check != 0 || !x->picture.empty()))) {
                ++out.counts[kText];
                WriteTextRecord(out.file, out.memo, r, c, cell.text, cell.Check(), cell.Picture());
            }
            if (x && !x->font.SameLook(defaultFont)) WriteFont(record(kFont, r, c), x->font);
            if (x && IsRealColor(x->background) && x->background != p.bkColor)
                record(kBackground, r, c).Int(x->background);
            if (x && IsRealColor(x->textColor) && x->textColor != p.textColor)
                record(kTextColor, r, c).Int(x->textColor);
            if (cell.alignment != kDefaultAlignment)
                record(kAlignment, r, c).Int(static_cast<std::int32_t>(cell.alignment));
            if (x && x->diagonal != 0) record(kDiagonal, r, c).Int(x->diagonal);
            if (x && x->margin != kDefaultTextMargin) record(kMargin, r, c).Int(x->margin);
            if (x && x->mask != 0) record(kMask, r, c).Int(x->mask);
            // A selection is a passing view state, never part of the drawing.
            const std::uint32_t state = cell.state & ~kStateSelected;
            if (state != 0) record(kState, r, c).Int(static_cast<std::int32_t>(state));
        }
    }
}

// The cell record counts are written as 0 here and set once the sections are written.
void WriteBlock(ByteWriter& w, const Table& table) {
    const TableProperties& p = table.Properties();
    w.Int(table.RowCount());
    w.Int(table.ColumnCount());
    for (std::int32_t v : {p.headRowCount, p.headColCount, p.rowHeight, p.colWidth, p.lineColor,
                           p.bkColor, p.textColor, p.lightColor, p.lineType, p.isResizeHeight,
                           p.isResizeWidth, p.isEdit, p.isShowDialog, p.canSelection,
                           p.showPrintButton, p.alternating, p.alternateByRows, p.oddColor,
                           p.evenColor})
        w.Int(v);
    w.Int(static_cast<std::int32_t>(table.ColumnTypes().size()));
    w.Int(static_cast<std::int32_t>(table.Merges().size()));
    for (int s = 0; s < kCellSections; ++s) w.Int(0);
    w.Int(static_cast<std::int32_t>(table.Formulas().size()));
    w.Int(static_cast<std::int32_t>(table.Totals().size()));
    w.Fixed(p.printTitle, kTitleField);
    w.Fixed(p.titleFontFace, kFaceField);
    w.Int(p.titleFontHeight);
    w.Int(p.titleBold);
    w.Int(p.titleAlignment);
    for (std::int32_t m : p.margins) w.Int(m);
}

void WriteTable(ByteWriter& w, const Table& table) {
    // Most cells of a drawing hold a short text: room for that avoids regrowing the buffer.
    const std::int64_t cells = std::int64_t{table.RowCount()} * table.ColumnCount();
    w.Reserve(static_cast<size_t>(std::min<std::int64_t>(1024 + 24 * cells, 1 << 26)));
    w.Raw(std::string_view(kMagic, 4));
    w.Int(kWrittenVersion);
    w.Int(0);  // two reserved u16
    WriteBlock(w, table);
    for (int r = 0; r < table.RowCount(); ++r) w.Int(table.RowHeight(r));
    for (int c = 0; c < table.ColumnCount(); ++c) w.Int(table.ColumnWidth(c));
    for (const ColumnType& type : table.ColumnTypes()) {
        w.Int(type.column);
        w.Int(type.kind);
        w.Fixed(type.format, kFormatField);
        w.Fixed(type.dateFormat, kDateFormatField);
        w.Int(type.pictureMode);
        w.Int(type.decimals);
        w.Int(static_cast<std::int32_t>(type.choices.size()));
        for (const std::string& choice : type.choices) w.Fixed(choice, kChoiceField);
    }
    for (const MergeRange& m : table.Merges())
        for (std::int32_t v : {m.masterRow, m.masterColumn, m.top, m.left, m.bottom, m.right})
            w.Int(v);
    CellSections sections(w);
    CollectCellSections(table, sections);
    for (int s = 0; s < kCellSections; ++s) {
        if (s != kText) w.Raw(sections.later[s].Written());
        w.PutIntAt(kHeaderSize + block::kCellCounts + 4 * s, sections.counts[s]);
    }
    for (const ColumnFormula& f : table.Formulas())
        for (std::int32_t v : {f.first, f.second, f.operation, f.result}) w.Int(v);
    for (const ColumnTotal& t : table.Totals())
        for (std::int32_t v : {t.column, t.firstRow, t.lastRow, t.targetRow}) w.Int(v);
}

// ---------------------------------------------------------------------------------------------
// Reading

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

std::string TableToBytes(const Table& table) {
    ByteWriter w;
    WriteTable(w, table);
    return std::string(w.Written());
}

WriteOutcome WriteTableFile(const Table& table, const std::string& path) {
    // Written from the writer's own buffer: a string would cost one more copy of the file.
    ByteWriter w;
    try {
        WriteTable(w, table);
    } catch (const std::bad_alloc&) {
        return {false, "内存不足。"};
    }
    return WriteFileSafely(path, w.Written());
}

int SaveTable(const Table& table, const std::string& path) {
    return WriteTableFile(table, path).written ? 1 : 0;
}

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
