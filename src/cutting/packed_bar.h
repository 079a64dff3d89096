// One bar of a plan as the optimiser's stages pass it on: its stock size and how many pieces
// of each distinct length (by index, longest first) it holds. Only the lengths on the bar are
// kept, so that a plan of a huge order takes memory by its pieces, not pieces times lengths.
#pragma once

#include <utility>
#include <vector>

namespace kandrel {

struct PackedBar {
    int size = 0;
    std::vector<std::pair<int, int>> items;  // (length index, count > 0), by index

    int Count(int item) const;
    // Adds count (which may be negative) pieces of a length.
    void Add(int item, int count);
    bool Empty() const { return items.empty(); }
    // Ordered as the full count vectors would be, so that sets of bars keep their order.
    bool operator<(const PackedBar& other) const;
    bool operator==(const PackedBar& other) const = default;
};

}  // namespace kandrel
