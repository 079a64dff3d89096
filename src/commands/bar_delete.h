// Bars left hanging by a delete: the mullions and transoms whose ends rest on a bar about to be
// deleted and on nothing else, and where each end goes when it is extended to the next bar or
// frame edge of its unit.
#pragma once

#include <vector>

#include "document/entity_table.h"

namespace kandrel {

struct BarEnd {
    int row;
    int column;  // the coordinate cell of that end (Y1 or Y2 of a mullion, X1 or X2 of a transom)
    double to;   // the next bar or frame edge beyond it
};

// The ends that lie on one of `deleted` (entity rows) and would rest on nothing once those
// rows are gone; an end with nothing beyond it to reach is left out.
std::vector<BarEnd> HangingBarEnds(const EntityTable& table, const std::vector<int>& deleted);

// How many different bars the ends belong to.
int BarsOf(const std::vector<BarEnd>& ends);

// Moves the ends, then joins a bar that now lies along another of its line into one row.
// Returns the rows that joining emptied, for the caller to delete with the rest. Inside an edit.
std::vector<int> ExtendBarEnds(EntityTable& table, const std::vector<BarEnd>& ends,
                               const std::vector<int>& deleted);

}  // namespace kandrel
