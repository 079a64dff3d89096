// The order a drawing is made for (客户, 订单号, 交货日期, 地址, 备注). It lives in row 0,
// in the five cells after the reference and view cells, which a drawing that never had an
// order leaves empty: such a drawing keeps its bytes, and any reader of the table sees plain
// text cells of a row that is never drawn or listed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/entity_table.h"

namespace kandrel {

enum OrderColumn : int {
    kOrderCustomer = 6,  // 客户
    kOrderNumber,        // 订单号
    kOrderDelivery,      // 交货日期, yyyy-MM-dd
    kOrderAddress,       // 地址
    kOrderNote,          // 备注
    kOrderColumnsEnd,
};
static_assert(static_cast<int>(kOrderColumnsEnd) == static_cast<int>(kEntityColumns));

struct OrderData {
    std::string customer, number, delivery, address, note;
    bool Empty() const;
    bool operator==(const OrderData&) const = default;
};

OrderData ReadOrderData(const EntityTable& table);
// Stores the order in row 0 (empty fields leave their cells empty). Every caller inside the
// program does so within an edit of the Workbench.
void WriteOrderData(EntityTable& table, const OrderData& order);

// The delivery date as stored: "2026-12-31" from that form or "2026/12/31", "2026.12.31";
// empty stays empty; nullopt when the text is no real date.
std::optional<std::string> NormalisedDeliveryDate(const std::string& text);
// Why the order cannot be stored as entered, or nothing. Texts are trimmed by the caller.
std::optional<std::string> CheckOrderData(const OrderData& order);

// The filled fields with their names, 订单号 first (a shop files by it), for report headers:
// {"订单号", "2026-018"}, {"客户", "某某门窗"} …
std::vector<std::pair<std::string, std::string>> OrderFields(const OrderData& order);
// "2026-018 某某门窗": the order number and customer that name a job; empty without them.
std::string OrderTitle(const OrderData& order);
// The same on one line, "订单号：2026-018  客户：某某门窗 …"; empty without an order.
std::string OrderLine(const OrderData& order);

}  // namespace kandrel
