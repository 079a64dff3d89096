// 工具 → 风压计算 and 热工计算: each opens its window on the selected unit (or one the user picks).
#pragma once

class QWidget;

namespace kandrel {

class Workbench;

void RegisterCheckWindows(Workbench& bench, QWidget* window);

}  // namespace kandrel
