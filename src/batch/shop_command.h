// kandrel-shop: a drawing's cut list, glass list and hardware list as CSV files, its piece
// labels and its saw list, without a window, over the user's profile library or a series file
// exported from 数据中心. The parsing
// and the run are here so tests reach them; shop_main.cpp only hands over the arguments.
#pragma once

#include <string>
#include <vector>

namespace kandrel {

struct ShopRequest {
    std::string drawing;
    std::string cutList, glassList, hardwareList;  // empty: not written
    std::vector<std::string> libraries;            // series JSON files; empty: the user's library
    std::string libraryPath;                       // the user's library (tests point it elsewhere)
    std::string quote;  // .pdf, .docx or .csv; the prices come from the library
    std::string labels;                            // the label sheet, PDF
    std::string sawList;                           // CSV, or PDF when it ends in .pdf
    std::string labelLayout = "a4-3x8";            // a LabelStock key
    double kerf = 10, trim = 0;                    // mm, for the plan of labels and saw list
};

inline constexpr const char* kShopUsage =
    "用法: kandrel-shop 图形.kdb [--cutlist 下料.csv] [--glass 玻璃.csv] [--hardware 五金.csv] "
    "[--labels 标签.pdf] [--label-layout a4-3x8|a4-2x7|roll-100x50] [--sawlist 锯切单.csv|.pdf] "
    "[--kerf 10] [--trim 0] [--quote 报价.pdf|.docx|.csv] [--library 系列.json]…";

// Exit codes, as kandrel-convert's.
inline constexpr int kShopOk = 0;
inline constexpr int kShopUsageError = 2;
inline constexpr int kShopBadInput = 3;  // the drawing or the library cannot be read whole
inline constexpr int kShopCannotWrite = 4;

// False with a message (usage included) when the arguments are wrong.
bool ParseShopArguments(const std::vector<std::string>& arguments, ShopRequest* request,
                        std::string* error);

// Writes the lists whole or not at all. `log` gets a summary line and what was left out.
int RunShop(const ShopRequest& request, std::string* log);

}  // namespace kandrel
