#include "document/drawing_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "document/kdb_file.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

bool IsXColumn(int column) { return column == kX1 || column == kX2; }

// A coordinate cell's number: parsed at once when it is a plain number, as this program writes
// them (every coordinate of a file passes here), else by the full reading rule.
double CellNumber(std::string_view text) {
    // Most cells are a sign, up to 15 digits and a point: the digits as an integer divided by
    // a power of ten are then the correctly rounded value.
    static constexpr double kPowers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    std::int64_t digits = 0;
    int count = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            if (++count > 15) break;
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (i == text.size() && count > 0) {
        const double v = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
        return text[0] == '-' ? -v : v;
    }
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(v)) return v;
    return ReadReal(text);
}

// FormatReal without the string: the text lands in `buffer`.
std::string_view NumberText(double v, char (&buffer)[32]) { return {buffer, FormatRealTo(v, buffer)}; }

double PositiveOr(double value, double fallback) {
    return std::isfinite(value) && value > 0 ? value : fallback;
}

// Drawing units per pixel that row 0 gives, or 0 without a usable reference frame.
double ReferenceViewScale(const EntityTable& table) {
    if (table.RowCount() < 1 || table.Read(0, kRefWidth).empty()) return 0;
    const double span = table.ReadReal(0, kRefX2) - table.ReadReal(0, kRefX1);
    if (span == 0.0) return 0;
    return PositiveOr(table.ReadReal(0, kRefWidth) / span, 0);
}

class PixelsOfView : public CellTextOverride {
public:
    PixelsOfView(const EntityTable& table, const ViewTransform& view)
        : CellTextOverride(Bits({kRefX1, kRefX2, kOriginX, kOriginY, kSavedViewScale}),
                           Bits({kX1, kY1, kX2, kY2})),
          view_(view), keepScale_(view.mmPerPixel != ViewTransform{}.mmPerPixel &&
                                  table.Read(0, kRefWidth).empty()) {}

    std::optional<std::string_view> Override(int row, int column, std::string_view text,
                                             Text& out) const override {
        if (row == 0) {
            if (column == kOriginX) return Put(view_.x != 0, view_.x, out);
            if (column == kOriginY) return Put(view_.y != 0, view_.y, out);
            if (column == kSavedViewScale) return Put(keepScale_, view_.ViewScale(), out);
        }
        if (text.empty()) return std::nullopt;
        const bool x = IsXColumn(column) || row == 0;
        // A unit's bars and panes repeat its frame's edges: a coordinate met before on the
        // same axis is not parsed and formatted again.
        const bool kept = text.size() <= Seen::kMost;
        Seen* seen = nullptr;
        if (kept) {
            seen = &seen_[Slot(text, x)];
            if (seen->x == x && seen->size == text.size() &&
                std::memcmp(seen->text, text.data(), text.size()) == 0)
                return std::string_view(seen->pixels, seen->pixelsSize);
        }
        const double mm = CellNumber(text);
        const std::string_view pixels = NumberText(x ? view_.ScreenX(mm) : view_.ScreenY(mm), out);
        if (kept) {
            seen->x = x;
            seen->size = static_cast<std::uint8_t>(text.size());
            std::memcpy(seen->text, text.data(), text.size());
            seen->pixelsSize = static_cast<std::uint8_t>(pixels.size());
            std::memcpy(seen->pixels, pixels.data(), pixels.size());
        }
        return pixels;
    }

private:
    static constexpr std::uint64_t Bits(std::initializer_list<int> columns) {
        std::uint64_t bits = 0;
        for (int c : columns) bits |= std::uint64_t{1} << c;
        return bits;
    }
    static std::string_view Put(bool wanted, double value, Text& out) {
        return wanted ? NumberText(value, out) : std::string_view();
    }
    struct Seen {
        static constexpr size_t kMost = 16;
        bool x = false;
        std::uint8_t size = 0;  // 0: free, as no coordinate text is empty
        std::uint8_t pixelsSize = 0;
        char text[kMost];
        char pixels[kMaxText];
    };
    static size_t Slot(std::string_view text, bool x) {
        std::uint64_t h = 0xcbf29ce484222325u ^ x;
        for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        return static_cast<size_t>(h >> 54);  // 1024 slots
    }
    const ViewTransform& view_;
    bool keepScale_;
    mutable std::vector<Seen> seen_ = std::vector<Seen>(1024);
};

}  // namespace

ViewTransform TableToModel(EntityTable& table, const ViewTransform& current) {
    ViewTransform view = current;
    if (table.RowCount() < 1) return view;
    const int columns = table.ColumnCount();
    double scale = ReferenceViewScale(table);
    if (scale == 0 && columns > kSavedViewScale)
        scale = PositiveOr(table.ReadReal(0, kSavedViewScale), 0);
    if (scale != 0) view.mmPerPixel = 10 * scale;
    view.x = columns > kOriginX ? table.ReadReal(0, kOriginX) : 0;
    view.y = columns > kOriginY ? table.ReadReal(0, kOriginY) : 0;
    if (!std::isfinite(view.x) || !std::isfinite(view.y)) view.x = view.y = 0;
    for (int column : {kOriginX, kOriginY, kSavedViewScale})
        if (column < columns && !table.Read(0, column).empty()) table.Write(0, column, "");
    // Pixels of another view carry the millimetres to about 13 digits: 472.97 comes back as
    // 472.9700000001. A micrometre is far below anything drawn or cut, so the millimetres are
    // rounded to it; the scale-1 view maps them exactly and leaves them as they are.
    const bool exact = view.mmPerPixel == ViewTransform{}.mmPerPixel && view.x == 0 && view.y == 0;
    char buffer[32];
    auto model = [&](double mm) -> std::string_view {
        const double micrometres = std::round(mm * 1e6);
        if (exact || !(std::fabs(micrometres) < 9e18)) return NumberText(mm, buffer);
        return {buffer, FormatMicrometresTo(static_cast<long long>(micrometres), buffer)};
    };

    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = kX1; column <= kY2 && column < columns; ++column) {
            if (row == 0 && column != kRefX1 && column != kRefX2) continue;
            const std::string_view text = table.Read(row, column);
            if (text.empty()) continue;
            const double px = CellNumber(text);
            table.Write(row, column,
                        model(IsXColumn(column) || row == 0 ? view.ModelX(px) : view.ModelY(px)));
        }
    }
    return view;
}

int LoadDrawing(EntityTable& table, ViewTransform& view, const std::string& path) {
    if (LoadTable(table.table(), path) != 1) return 0;
    view = TableToModel(table, view);
    return 1;
}

int LoadDrawing(EntityTable& table, const std::string& path) {
    ViewTransform view;
    return LoadDrawing(table, view, path);
}

int LoadDrawingFromBytes(EntityTable& table, ViewTransform& view, std::string_view bytes) {
    if (LoadTableFromBytes(table.table(), bytes) != 1) return 0;
    view = TableToModel(table, view);
    return 1;
}

WriteOutcome WriteDrawingFile(const EntityTable& table, const ViewTransform& view,
                              const std::string& path) {
    const PixelsOfView pixels(table, view);
    return WriteTableFile(table.table(), path, &pixels);
}

std::string DrawingToBytes(const EntityTable& table, const ViewTransform& view) {
    const PixelsOfView pixels(table, view);
    return TableToBytes(table.table(), &pixels);
}

}  // namespace kandrel
