// The drawings the benchmarks measure, built in code so every run measures the same rows.
#pragma once

#include <string>

#include "document/entity_table.h"

namespace kandrel::bench {

// A window unit of 10 rows: frame, mullion, a transom in each half, a seam, four symbols, and a
// caption whose text is no unit number.
inline void AppendUnit(EntityTable& t, int unit, double x, double y) {
    t.AppendEntity(EntityType::Frame, x, y, x + 40, y + 30, unit);
    t.FillReferenceRowIfEmpty(x, x + 40);
    t.AppendEntity(EntityType::Mullion, x + 20, y, x + 20, y + 30, unit);
    t.AppendEntity(EntityType::Transom, x, y + 10, x + 20, y + 10, unit);
    t.AppendEntity(EntityType::Transom, x + 20, y + 18, x + 40, y + 18, unit);
    t.AppendEntity(EntityType::HorizontalSeam, x, y + 24, x + 20, y + 24, unit);
    t.AppendEntity(EntityType::ApexLeft, x, y, x + 20, y + 10, unit);
    t.AppendEntity(EntityType::ApexRight, x + 20, y, x + 40, y + 18, unit);
    t.AppendEntity(EntityType::SlidingPair, x, y + 10, x + 20, y + 24, unit);
    t.AppendEntity(EntityType::DiagonalMark, x + 20, y + 18, x + 40, y + 30, unit);
    t.AppendText(x + 2, y + 32, "窗", 0, 9);
}

// Units on a 40 x 25 grid of a 1600 x 1000 canvas, the 1,001st on top of the first again.
inline EntityTable UnitDrawing(int units) {
    EntityTable t;
    for (int u = 0; u < units; ++u) AppendUnit(t, u + 1, (u % 40) * 40, (u / 40 % 25) * 40);
    return t;
}

// Frames, mullions, sliding symbols and Chinese texts in turn, as the file benchmarks store.
inline EntityTable MixedDrawing(int rows) {
    EntityTable e;
    e.FillReferenceRowIfEmpty(1000, 7000);
    for (int i = 1; i < rows; ++i) {
        double x = (i % 50) * 20, y = (i / 50) * 15;
        switch (i % 4) {
            case 0: e.AppendEntity(EntityType::Frame, x, y, x + 120, y + 90, i); break;
            case 1: e.AppendEntity(EntityType::Mullion, x + 60, y, x + 60, y + 90, i); break;
            case 2: e.AppendEntity(EntityType::SlidingPair, x, y, x + 60, y + 90, i); break;
            default: e.AppendText(x + 5, y + 5, "推拉窗 C" + std::to_string(i), 255, 10.5); break;
        }
    }
    return e;
}

}  // namespace kandrel::bench
