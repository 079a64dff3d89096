// The order on the drawing and the shop papers made from it: the action keys of 订单信息,
// 打印标签 and 锯切单 (the main window registers their windows) and the one edit that stores
// the order.
#pragma once

#include <optional>
#include <string>

#include "commands/workbench.h"
#include "document/order_data.h"

namespace kandrel {

namespace action {
inline constexpr const char* kOrderData = "order-data";
inline constexpr const char* kPieceLabels = "piece-labels";
inline constexpr const char* kSawList = "saw-list";
}  // namespace action

// Trims the texts and brings the delivery date to yyyy-MM-dd; a refused order gives the reason
// and changes nothing. An order like the stored one makes no undo step.
std::optional<std::string> StoreOrderData(Workbench& bench, OrderData order);

}  // namespace kandrel
