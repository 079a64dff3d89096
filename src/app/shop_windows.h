// The shop side of the main window: 门窗特性 (file toolbar 20), 数据中心 (file toolbar 22)
// the 下料单 window of the command word "xl", 订单信息, and the piece labels and saw list.
#pragma once

class QWidget;

namespace kandrel {

class Workbench;

void RegisterShopWindows(Workbench& bench, QWidget* window);

}  // namespace kandrel
