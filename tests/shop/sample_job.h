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

// Millimetres. C1: a 1500 × 1500 casement, a 500 mm top light over two
// opening panes of 750 × 1000, two windows. M1: a 900 × 2100 door with one leaf.
inline EntityTable SampleJob() {
    EntityTable t;
    t.FillReferenceRowIfEmpty(1000, 2500);
    t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 2000, 1);
    t.AppendEntity(EntityType::Transom, 1000, 1000, 2500, 1000, 1);
    t.AppendEntity(EntityType::Mullion, 1750, 1000, 1750, 2000, 1);
    t.AppendEntity(EntityType::ApexLeft, 1000, 1000, 1750, 2000, 1);
    t.AppendEntity(EntityType::ApexRight, 1750, 1000, 2500, 2000, 1);
    t.AppendEntity(EntityType::Frame, 3000, 500, 3900, 2600, 2);
    t.AppendEntity(EntityType::ApexLeft, 3000, 500, 3900, 2600, 2);
    WriteUnitProperties(t, 1, {"C1", "平开窗", "示例60平开窗", 2, "5+12A+5", "白", ""});
    WriteUnitProperties(t, 2, {"M1", "门", "示例70平开门", 1, "5+9A+5", "", ""});
    return t;
}

}  // namespace kandrel::test
