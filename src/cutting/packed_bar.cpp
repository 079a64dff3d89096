// Sparse piece counts of a bar.
#include "cutting/packed_bar.h"

#include <algorithm>

namespace kandrel {

namespace {
auto Find(const std::vector<std::pair<int, int>>& items, int item) {
    return std::lower_bound(items.begin(), items.end(), item,
                            [](const std::pair<int, int>& entry, int i) { return entry.first < i; });
}
}  // namespace

int PackedBar::Count(int item) const {
    auto at = Find(items, item);
    return at != items.end() && at->first == item ? at->second : 0;
}

void PackedBar::Add(int item, int count) {
    if (count == 0) return;
    // Pieces mostly arrive in index order: the end is the usual place.
    if (items.empty() || items.back().first < item) {
        items.push_back({item, count});
        return;
    }
    auto at = items.begin() + (Find(items, item) - items.cbegin());
    if (at != items.end() && at->first == item) {
        at->second += count;
        if (at->second == 0) items.erase(at);
    } else {
        items.insert(at, {item, count});
    }
}

bool PackedBar::operator<(const PackedBar& other) const {
    if (size != other.size) return size < other.size;
    // At the first length where the counts differ, the lower count is the smaller bar; a
    // length a bar does not hold counts 0.
    auto a = items.begin(), b = other.items.begin();
    for (;;) {
        if (a == items.end() || b == other.items.end()) return b != other.items.end();
        if (a->first != b->first) return a->first > b->first;
        if (a->second != b->second) return a->second < b->second;
        ++a;
        ++b;
    }
}

}  // namespace kandrel
