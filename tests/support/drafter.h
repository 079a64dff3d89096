// A workbench driven as a drafter drives it, with what the checks read back: clicks at places
// in millimetres, the saved rows and the dimension labels.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "document/number_text.h"
#include "render/dimensions.h"
#include "support/fake_workbench_ports.h"

namespace kandrel::test {

struct Drafter : WiredBench {
    // A click at a place in millimetres, wherever the view shows it.
    void ClickAt(double mmX, double mmY) {
        const ViewTransform& v = state.view;
        Click(PixelOf(v.ScreenX(mmX)), PixelOf(v.ScreenY(mmY)));
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const Dimension& d : ComputeDimensions(table, state.view, false))
            labels.push_back(d.label);
        return labels;
    }
    bool HasLabel(const std::string& label) const {
        const auto labels = Labels();
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    }
    // Rows from `first` on: kind name, x1,y1 x2,y2 as saved.
    std::vector<std::string> Rows(int first = 1) const { return RowsBy(kKindName, first); }
    // The same with the type code in front (seams have no kind name).
    std::vector<std::string> Coded(int first = 1) const { return RowsBy(kTypeCode, first); }

private:
    std::vector<std::string> RowsBy(int leading, int first) const {
        std::vector<std::string> rows;
        for (int r = first; r < table.RowCount(); ++r)
            rows.push_back(std::string(table.Read(r, leading)) + " " +
                           std::string(table.Read(r, kX1)) + "," +
                           std::string(table.Read(r, kY1)) + " " +
                           std::string(table.Read(r, kX2)) + "," + std::string(table.Read(r, kY2)));
        return rows;
    }
};

}  // namespace kandrel::test
