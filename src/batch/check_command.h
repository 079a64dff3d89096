// kandrel-check: the wind-load and U-value checks of a drawing's units without a window, written
// as one report (.pdf or .docx). Parsing and the run live here so that tests reach them.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engineering/thermal.h"
#include "engineering/wind_load.h"

namespace kandrel {

struct CheckRequest {
    std::string input, output;
    std::string library;  // empty: the user's profile library
    std::vector<std::string> units;  // 编号 or unit numbers; empty: every unit
    std::optional<WindInput> wind;
    std::optional<ThermalInput> thermal;
};

inline constexpr const char* kCheckUsage =
    "用法: kandrel-check 图形.kdb [--wind w0=0.45,terrain=C,height=30[,mu=1.2][,wk=…]"
    "[,gamma=1.4][,single=100][,insulating=150][,abs=20][,f=…]] "
    "[--thermal [target=1.5][,glass=…][,spacer=…]] [--unit 编号] [--library 型材库.sqlite] "
    "-o 计算书.pdf|.docx";

std::variant<CheckRequest, std::string> ParseCheckArguments(const std::vector<std::string>& args);

// Exit codes: 0 every check passes, 1 the report is written but a check fails or lacks data.
inline constexpr int kCheckPassed = 0;
inline constexpr int kCheckFailed = 1;
inline constexpr int kCheckUsageError = 2;
inline constexpr int kCheckBadInput = 3;
inline constexpr int kCheckCannotWrite = 4;

// Writes the report whole or not at all; `log` gets one line per unit and check.
int RunCheck(const CheckRequest& request, std::string& log);

}  // namespace kandrel
