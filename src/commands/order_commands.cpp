/*
 * Cleans and checks an order, then stores it on the drawing as one undoable edit.
 */
#include "commands/order_commands.h"

namespace kandrel {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // Text made only of blanks becomes empty; e.g. "  A1 \n" gives "A1".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<std::string> StoreOrderData(Workbench& bench, OrderData order) {
    for (std::string* field :
         {&order.customer, &order.number, &order.delivery, &order.address, &order.note})
        *field = Trimmed(*field);
    if (auto problem = CheckOrderData(order)) return problem;
    // Dereferenced unchecked: CheckOrderData has already passed, which this line takes as meaning
    // the date normalises.
    order.delivery = *NormalisedDeliveryDate(order.delivery);
    // The comparison comes after trimming and normalising, so an order retyped unchanged makes no
    // undo step.
    if (order == ReadOrderData(bench.table)) return std::nullopt;
    bench.Edit("订单信息", [&] { WriteOrderData(bench.Editing(), order); });
    return std::nullopt;
}

}  // namespace kandrel
