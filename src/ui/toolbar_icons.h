// Toolbar button pictures: the row's own picture, or one drawn from its hint's first letter.
#pragma once

#include <QIcon>

#include "commands/toolbar_table.h"

namespace kandrel {

QIcon ToolbarIcon(const ToolbarRow& row);

}  // namespace kandrel
