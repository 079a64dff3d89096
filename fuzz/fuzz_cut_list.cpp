// Fuzz target for what kandrel-cut reads from outside: the cut list file (its own layout or
// kandrel-shop's) and its arguments. Any
// bytes give rows whose pieces are within the optimiser's limits or one error naming a line;
// any arguments are taken or refused with the usage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cut_command.h"
#include "cutting/cut_list_file.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckList(std::string_view bytes) {
    std::string error;
    const std::string text = kandrel::DecodeTextFile(bytes, &error);
    if (!error.empty()) return;
    // kandrel-shop's list goes through its own reader, with its only profile or the first named.
    kandrel::CutListRows rows;
    if (kandrel::IsShopCutList(text)) {
        rows = kandrel::ShopCutListRows(text, "", &error);
        if (!error.empty()) {
            Check(rows.empty());
            return;
        }
    } else {
        rows = kandrel::ParseCutListText(text);
    }
    int line = 0;
    for (const kandrel::CutListFileRow& row : rows) {
        Check(row.line > line);
        line = row.line;
    }
    const std::vector<kandrel::PieceDemand> pieces = kandrel::PiecesOfRows(rows, &error);
    if (!error.empty()) {
        Check(pieces.empty());
        Check(error.starts_with("第"));
        return;
    }
    Check(pieces.size() == rows.size());
    for (const kandrel::PieceDemand& piece : pieces) {
        Check(piece.length > 0 && piece.length <= 100000 * kandrel::kTenthsPerMillimetre);
        Check(piece.quantity >= 0 && piece.quantity <= kandrel::kMaxPieces);
    }
}

// The input split at NUL bytes is the argument list.
void CheckArguments(std::string_view bytes) {
    std::vector<std::string> arguments;
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        arguments.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    kandrel::CutCommand command;
    std::string error;
    if (!kandrel::ParseCutArguments(arguments, &command, &error)) {
        Check(error.find("用法：kandrel-cut") != std::string::npos);
        return;
    }
    Check(!command.input.empty() && !command.output.empty());
    Check(!command.request.stock.empty());
    Check(command.seconds > 0 && command.seconds <= 3600);
    for (const kandrel::StockSize& size : command.request.stock) Check(size.length > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckList(bytes);
    CheckArguments(bytes);
    return 0;
}
