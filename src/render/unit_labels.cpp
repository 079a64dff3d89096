#include "render/unit_labels.h"

#include <algorithm>

#include "document/number_text.h"
#include "document/unit_properties.h"

namespace kandrel {

namespace {
constexpr int kLabelPoints = 10;
// Below the overall width dimension, which sits 60 / ViewScale pixels under the unit.
constexpr double kDimensionDrop = 60;
constexpr double kGap = 10;

// Roughly how wide the text is at 10 points: half a square for ASCII, a square for the rest.
int TextWidth(const std::string& utf8) {
    int width = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80) width += 7;
        else if ((c & 0xC0) != 0x80) width += 13;
    }
    return width;
}
}  // namespace

std::vector<UnitLabel> ComputeUnitLabels(const EntityTable& table, double viewScale) {
    std::vector<UnitLabel> labels;
    if (table.ColumnCount() < kUnitPropertyColumnsEnd) return labels;
    const double scale = viewScale > 0 ? viewScale : 1.0;
    for (int unit : UnitNumbers(table)) {
        const std::string code = ReadUnitProperties(table, unit).code;
        if (code.empty()) continue;
        bool first = true;
        double left = 0, right = 0, bottom = 0;
        const std::string unitText = FormatInt(unit);
        for (int r = 1; r < table.RowCount(); ++r) {
            const std::string& type = table.Read(r, kTypeCode);
            if (table.Read(r, kUnitNo) != unitText || ReadInt(type) > 2) continue;
            const double x1 = table.ReadReal(r, kX1), x2 = table.ReadReal(r, kX2);
            const double y = std::max(table.ReadReal(r, kY1), table.ReadReal(r, kY2));
            left = first ? std::min(x1, x2) : std::min({left, x1, x2});
            right = first ? std::max(x1, x2) : std::max({right, x1, x2});
            bottom = first ? y : std::max(bottom, y);
            first = false;
        }
        labels.push_back({TruncToInt((left + right) / 2 - TextWidth(code) / 2.0),
                          TruncToInt(bottom + kDimensionDrop / scale + kGap), code});
    }
    return labels;
}

void DrawUnitLabels(const EntityTable& table, double viewScale, Canvas& canvas) {
    const std::vector<UnitLabel> labels = ComputeUnitLabels(table, viewScale);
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
