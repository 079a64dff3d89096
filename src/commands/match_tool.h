// 匹配: the first click picks an element, every later click hands its colour and text size to
// the element clicked (the fields that element has), one undo step each; Esc ends.
#pragma once

#include "commands/workbench.h"

namespace kandrel {

// The topmost element drawn within a few pixels of (x, y), or -1.
int PickElement(const EntityTable& table, const ViewTransform& view, int x, int y);

void StartMatch(Workbench& bench);
// A left press while 匹配 is pending.
void MatchClick(Workbench& bench, int x, int y);

}  // namespace kandrel
