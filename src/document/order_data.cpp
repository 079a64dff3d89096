/*
 * Keeps a drawing's order details in row 0 of an EntityTable and turns them into texts for
 * reports. kCells pairs each OrderColumn with an OrderData member, and both ReadOrderData and
 * WriteOrderData walk it, so the two stay in step. NormalisedDeliveryDate validates and rewrites
 * the delivery date that CheckOrderData checks. OrderFields, OrderTitle and OrderLine build
 * display texts from the filled fields only.
 */
#include "document/order_data.h"

#include <charconv>

namespace kandrel {

namespace {

constexpr std::pair<OrderColumn, std::string OrderData::*> kCells[] = {
    {kOrderCustomer, &OrderData::customer}, {kOrderNumber, &OrderData::number},
    {kOrderDelivery, &OrderData::delivery}, {kOrderAddress, &OrderData::address},
    {kOrderNote, &OrderData::note},
};

// Returns true only when the whole non-empty text parses as one int, so "1a" and "" fail.
bool ReadNumber(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool OrderData::Empty() const { return *this == OrderData{}; }

OrderData ReadOrderData(const EntityTable& table) {
    OrderData order;
    // A table without rows yields an empty order. A table with fewer columns leaves the missing
    // fields empty.
    if (table.RowCount() < 1) return order;
    for (const auto& [column, field] : kCells)
        if (column < table.ColumnCount()) order.*field = std::string(table.Read(0, column));
    return order;
}

void WriteOrderData(EntityTable& table, const OrderData& order) {
    // Writing an empty order over a table that holds none returns before any column is appended,
    // so such a table keeps its shape.
    if (table.RowCount() < 1 || (order.Empty() && ReadOrderData(table).Empty())) return;
    while (table.ColumnCount() < kOrderColumnsEnd) table.AppendColumn();
    for (const auto& [column, field] : kCells) table.Write(0, column, order.*field);
}

std::optional<std::string> NormalisedDeliveryDate(const std::string& text) {
    if (text.empty()) return text;
    std::string_view parts[3];
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        // The first two parts end at any of '-', '/' or '.', mixed freely, and the third takes the
        // rest. So "2026/1.5" becomes "2026-01-05", while "2026-1-5-7" fails the two-character
        // limit.
        const std::size_t end = k < 2 ? text.find_first_of("-/.", start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        parts[k] = std::string_view(text).substr(start, end - start);
        start = end + 1;
    }
    int year = 0, month = 0, day = 0;
    if (parts[0].size() != 4 || parts[1].size() > 2 || parts[2].size() > 2 ||
        !ReadNumber(parts[0], year) || !ReadNumber(parts[1], month) || !ReadNumber(parts[2], day))
        return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024-2-29 passes, while 2023-2-29 and 1900-2-29 fail.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1900 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    char out[11];
    // The year has four characters and is at least 1900, so each place is one decimal digit; month
    // and day are zero-padded.
    out[0] = '0' + year / 1000;
    out[1] = '0' + year / 100 % 10;
    out[2] = '0' + year / 10 % 10;
    out[3] = '0' + year % 10;
    out[4] = '-';
    out[5] = '0' + month / 10;
    out[6] = '0' + month % 10;
    out[7] = '-';
    out[8] = '0' + day / 10;
    out[9] = '0' + day % 10;
    return std::string(out, 10);
}

std::optional<std::string> CheckOrderData(const OrderData& order) {
    // Only the delivery date is checked, and an empty date passes because it normalises to itself.
    if (!NormalisedDeliveryDate(order.delivery))
        return "交货日期应写成 年-月-日，如 2026-12-31。";
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> OrderFields(const OrderData& order) {
    const std::pair<const char*, const std::string*> named[] = {
        {"订单号", &order.number},   {"客户", &order.customer}, {"交货日期", &order.delivery},
        {"地址", &order.address}, {"备注", &order.note},
    };
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] : named)
        if (!value->empty()) fields.emplace_back(name, *value);
    return fields;
}

std::string OrderTitle(const OrderData& order) {
    // With either part missing, the other is returned alone with no stray space.
    if (order.number.empty() || order.customer.empty()) return order.number + order.customer;
    return order.number + " " + order.customer;
}

std::string OrderLine(const OrderData& order) {
    std::string line;
    // Entries follow OrderFields' order, joined by two spaces, with a full-width colon between
    // each name and value.
    for (const auto& [name, value] : OrderFields(order))
        line += (line.empty() ? "" : "  ") + name + "：" + value;
    return line;
}

}  // namespace kandrel
