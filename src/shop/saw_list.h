// The saw list: bar after bar in cutting order, one row per cut, for the saw operator. As CSV
// (UTF-8 with a byte order mark, for spreadsheets) and as a printable A4 PDF.
#pragma once

#include <string>
#include <vector>

#include "shop/piece_plan.h"

namespace kandrel {

// 序号, 件号, 系列, 型材, 颜色, 根号, 方案, 料长(mm), 起点(mm), 长度(mm), 角度1, 角度2, 门窗,
// 部位: the header first, then one row per piece of the plan in its order.
std::vector<std::vector<std::string>> SawListRows(const ShopPlan& plan);

std::string SawListCsv(const ShopPlan& plan);
// Empty with *error when the PDF could not be made.
std::string SawListPdf(const ShopPlan& plan, std::string* error);

// The CSV, or the PDF when the path ends in .pdf, through the safe writer; empty on success,
// else the message for the user.
std::string WriteSawList(const ShopPlan& plan, const std::string& path);

}  // namespace kandrel
