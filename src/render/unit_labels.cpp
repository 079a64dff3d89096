#include "render/unit_labels.h"

#include <algorithm>
#include <unordered_map>

#include "document/number_text.h"
#include "document/unit_properties.h"

namespace kandrel {

namespace {
constexpr int kLabelPoints = 10;
// Below the overall width dimension, which sits 60 / ViewScale pixels under the unit.
constexpr double kDimensionDrop = 60;
constexpr double kGap = 10;

// Roughly how wide the text is at 10 points: half a square for ASCII, a square for the rest.
int TextWidth(std::string_view utf8) {
    int width = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80) width += 7;
        else if ((c & 0xC0) != 0x80) width += 13;
    }
    return width;
}
}  // namespace

std::vector<UnitLabel> ComputeUnitLabels(const EntityTable& table, const ViewTransform& view) {
    std::vector<UnitLabel> labels;
    if (table.ColumnCount() < kUnitPropertyColumnsEnd) return labels;
    // The frames, bars and seams of every UnitNo text in one pass, not one pass a unit.
    struct Extent {
        bool first = true;
        double left = 0, right = 0, bottom = 0;
    };
    std::unordered_map<std::string, Extent> extents;
    for (int r = 1; r < table.RowCount(); ++r) {
        if (ReadInt(table.Read(r, kTypeCode)) > 2) continue;
        Extent& e = extents[std::string(table.Read(r, kUnitNo))];
        const double x1 = table.ReadReal(r, kX1), x2 = table.ReadReal(r, kX2);
        const double y = std::max(table.ReadReal(r, kY1), table.ReadReal(r, kY2));
        e.left = e.first ? std::min(x1, x2) : std::min({e.left, x1, x2});
        e.right = e.first ? std::max(x1, x2) : std::max({e.right, x1, x2});
        e.bottom = e.first ? y : std::max(e.bottom, y);
        e.first = false;
    }
    for (const auto& [unit, frameRow] : FrameRowsOfUnits(table)) {
        const std::string_view code = table.Read(frameRow, kUnitCode);
        if (code.empty()) continue;
        const auto found = extents.find(FormatInt(unit));
        const Extent e = found == extents.end() ? Extent{} : found->second;
        const double centre = view.ScreenX((e.left + e.right) / 2);
        const double below = view.ScreenY(e.bottom) + kDimensionDrop / view.ViewScale();
        labels.push_back({PixelOf(centre - TextWidth(code) / 2.0), PixelOf(below + kGap),
                          std::string(code)});
    }
    return labels;
}

void DrawUnitLabels(const EntityTable& table, const ViewTransform& view, Canvas& canvas) {
    const std::vector<UnitLabel> labels = ComputeUnitLabels(table, view);
    if (labels.empty()) return;
    canvas.SetFont("宋体", kLabelPoints);
    canvas.SetTextBackground(kTransparent);
    canvas.SetTextColor(0);
    for (const UnitLabel& label : labels) {
        canvas.SetWritePosition(label.x, label.y);
        canvas.WriteText(label.text);
    }
}

}  // namespace kandrel
