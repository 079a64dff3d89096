// The job the shop tests share: a casement with a top light (two windows) and a door, over
// the example series.
#pragma once

#include <optional>

#include "document/entity_table.h"
#include "document/unit_properties.h"
#include "shop/takeoff.h"

namespace kandrel::test {

inline SeriesLookup Examples() {
    return [](const std::string& name) -> std::optional<ProfileSeries> {
        for (ProfileSeries& s : ExampleSeries())
            if (s.name == name) return s;
        return std::nullopt;
    };
}

// At ViewScale 1 a pixel is 10 mm. C1: a 1500 × 1500 casement, a 500 mm top light over two
// opening panes of 750 × 1000, two windows. M1: a 900 × 2100 door with one leaf.
inline EntityTable SampleJob() {
    EntityTable t;
    t.FillReferenceRowIfEmpty(100, 250);
    t.AppendEntity(EntityType::Frame, 100, 50, 250, 200, 1);
    t.AppendEntity(EntityType::Transom, 100, 100, 250, 100, 1);
    t.AppendEntity(EntityType::Mullion, 175, 100, 175, 200, 1);
    t.AppendEntity(EntityType::ApexLeft, 100, 100, 175, 200, 1);
    t.AppendEntity(EntityType::ApexRight, 175, 100, 250, 200, 1);
    t.AppendEntity(EntityType::Frame, 300, 50, 390, 260, 2);
    t.AppendEntity(EntityType::ApexLeft, 300, 50, 390, 260, 2);
    WriteUnitProperties(t, 1, {"C1", "平开窗", "示例60平开窗", 2, "5+12A+5", "白", ""});
    WriteUnitProperties(t, 2, {"M1", "门", "示例70平开门", 1, "5+9A+5", "", ""});
    return t;
}

}  // namespace kandrel::test
