// Writer of the drawing file: the table as version 6. Texts are UTF-8 in the table and GBK in
// the file (written as GB18030, its superset).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "document/kdb_file.h"
#include "document/kdb_layout.h"
#include "document/safe_write.h"
#include "document/text_codec.h"

namespace kandrel {

using namespace kdb;

namespace {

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

void CollectCellSections(const Table& table, const CellTextOverride* override,
                         CellSections& out) {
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
    CellTextOverride::Text replaced;
    for (int r = 0; r < rows; ++r) {
        const Cell* row = table.CellAt(r, 0);
        const std::uint64_t asked =
            !override ? 0 : r == 0 ? override->firstRowColumns : override->otherRowColumns;
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = row[c];
            // Null for nearly every cell: no colours, font, picture, check, diagonal, margin
            // or mask.
            const CellExtras* x = cell.Extras();
            std::string_view text = cell.text;
            if (c < 64 && (asked >> c & 1))
                if (const auto other = override->Override(r, c, text, replaced)) text = *other;
            if (!text.empty() || (x && (x->check != 0 || !x->picture.empty()))) {
                ++out.counts[kText];
                WriteTextRecord(out.file, out.memo, r, c, text, cell.Check(), cell.Picture());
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

void WriteTable(ByteWriter& w, const Table& table, const CellTextOverride* override) {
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
    CollectCellSections(table, override, sections);
    for (int s = 0; s < kCellSections; ++s) {
        if (s != kText) w.Raw(sections.later[s].Written());
        w.PutIntAt(kHeaderSize + block::kCellCounts + 4 * s, sections.counts[s]);
    }
    for (const ColumnFormula& f : table.Formulas())
        for (std::int32_t v : {f.first, f.second, f.operation, f.result}) w.Int(v);
    for (const ColumnTotal& t : table.Totals())
        for (std::int32_t v : {t.column, t.firstRow, t.lastRow, t.targetRow}) w.Int(v);
}

}  // namespace

std::string TableToBytes(const Table& table, const CellTextOverride* override) {
    ByteWriter w;
    WriteTable(w, table, override);
    return std::string(w.Written());
}

WriteOutcome WriteTableFile(const Table& table, const std::string& path,
                           const CellTextOverride* override) {
    // Written from the writer's own buffer: a string would cost one more copy of the file.
    ByteWriter w;
    try {
        WriteTable(w, table, override);
    } catch (const std::bad_alloc&) {
        return {false, "内存不足。"};
    }
    return WriteFileSafely(path, w.Written());
}

int SaveTable(const Table& table, const std::string& path) {
    return WriteTableFile(table, path).written ? 1 : 0;
}

}  // namespace kandrel
