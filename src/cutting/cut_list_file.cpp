// Cut list CSV files and the number rules of the deep plan's inputs.
#include "cutting/cut_list_file.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "document/number_text.h"
#include "document/text_codec.h"

namespace kandrel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// 100 m: longer than any bar a saw takes, short enough that sums stay exact.
constexpr double kLongestMillimetres = 100000;

std::string_view Trim(std::string_view text) {
    const std::string_view blanks = " \t\"'";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> SplitFields(const std::string& line, std::string_view separators) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && separators.find(line[i]) == std::string_view::npos) continue;
        fields.emplace_back(Trim(std::string_view(line).substr(start, i - start)));
        start = i + 1;
    }
    return fields;
}

bool ParseWhole(std::string_view text, long long* value) {
    text = Trim(text);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

// Digits only, however many: a whole number, perhaps too large for any type.
bool IsWholeNumberText(std::string_view text) {
    text = Trim(text);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A real number too large to be a length (1e308, 1e999), as against a text that is no number
// or no positive one.
bool IsTooLongLength(std::string_view text) {
    text = Trim(text);
    long double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return false;
    if (error == std::errc::result_out_of_range)  // beyond even a long double: look at the signs
        return !text.starts_with('-') && text.find("e-") == std::string_view::npos &&
               text.find("E-") == std::string_view::npos;
    return error == std::errc() && std::isfinite(value) && value > kLongestMillimetres;
}

// A field holds a number when it has a digit, or reads whole as one ("nan", "inf").
bool HoldsNumber(std::string_view field) {
    if (field.find_first_of("0123456789") != std::string_view::npos) return true;
    double value = 0;
    field = Trim(field);
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return !field.empty() && end == field.data() + field.size();
}

// A text as it goes into a message: control characters shown as \xNN, not swallowed.
std::string Shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        const char digits[] = "0123456789ABCDEF";
        out += {'\\', 'x', digits[c >> 4], digits[c & 15]};
    }
    return out;
}

}  // namespace

std::string CutListCsv(const CutList& list, const std::map<std::string, std::string>& marks) {
    std::string out(kByteOrderMark);
    out += marks.empty() ? "尺寸,数量\r\n" : "尺寸,数量,角度及位置\r\n";
    for (int row = 1; row < list.RowCount(); ++row) {
        const std::string& length = list.Cell(row, kLengthColumn);
        out += length + "," + list.Cell(row, kQuantityColumn);
        if (!marks.empty()) {
            auto mark = marks.find(length);
            out += "," + (mark == marks.end() ? std::string() : mark->second);
        }
        out += "\r\n";
    }
    return out;
}

std::string DecodeTextFile(std::string_view bytes, std::string* error) {
    error->clear();
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text.toStdString();
    if (std::optional<std::string> gbk = DecodeGbk(bytes)) return *gbk;
    *error = "文件既不是UTF-8也不是GBK编码的文本，无法读取。";
    return {};
}

CutListRows ParseCutListText(std::string_view text) {
    CutListRows rows;
    bool first = true;
    int line = 0;
    for (size_t start = 0; start <= text.size();) {
        // LF, CR LF and a lone CR (older spreadsheets) each end a line.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string content = FoldFullWidth(text.substr(start, end - start));
        start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
        ++line;
        if (Trim(content).empty()) continue;
        std::vector<std::string> fields = SplitFields(content, ",\t;");
        const bool header = first && std::none_of(fields.begin(), fields.end(), HoldsNumber);
        first = false;
        if (header) continue;
        rows.push_back({line, fields[0], fields.size() > 1 ? fields[1] : std::string(),
                        fields.size() > 2 ? std::string(Trim(fields[2])) : std::string()});
    }
    return rows;
}

bool ParseMillimetres(std::string_view text, long long* tenths) {
    text = Trim(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > kLongestMillimetres)
        return false;
    *tenths = std::llround(value * kTenthsPerMillimetre);
    return true;
}

std::map<long long, std::string> MarksOfRows(const CutListRows& rows) {
    std::map<long long, std::string> marks;
    for (const CutListFileRow& row : rows) {
        long long tenths = 0;
        if (row.mark.empty() || !ParseMillimetres(row.length, &tenths)) continue;
        std::string& mark = marks[tenths];
        if (mark.find(row.mark) == std::string::npos) mark += (mark.empty() ? "" : "；") + row.mark;
    }
    return marks;
}

std::vector<PieceDemand> PiecesOfRows(const CutListRows& rows, std::string* error) {
    error->clear();
    std::vector<PieceDemand> pieces;
    for (const CutListFileRow& row : rows) {
        PieceDemand piece;
        long long quantity = 1;
        const std::string where = "第" + FormatInt(row.line) + "行的";
        if (IsTooLongLength(row.length)) {
            *error = where + "下料尺寸“" + Shown(row.length) + "”超过上限：最长" +
                     FormatReal(kLongestMillimetres) + "毫米。";
            return {};
        }
        if (!ParseMillimetres(row.length, &piece.length) || piece.length <= 0) {
            *error = where + "下料尺寸“" + Shown(row.length) + "”不是大于0的数。";
            return {};
        }
        if (IsWholeNumberText(row.quantity) &&
            (!ParseWhole(row.quantity, &quantity) || quantity > kMaxPieces)) {
            *error = where + "数量“" + Shown(row.quantity) + "”超过了一次最多能计算的" +
                     FormatInt(kMaxPieces) + "根，请分批计算！";
            return {};
        }
        if (!Trim(row.quantity).empty() && (!ParseWhole(row.quantity, &quantity) || quantity < 0)) {
            *error = where + "数量“" + Shown(row.quantity) + "”不是0或正整数。";
            return {};
        }
        piece.quantity = static_cast<int>(quantity);
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<StockSize> ParseStockSizes(std::string_view text, std::string* error) {
    error->clear();
    std::string folded = FoldFullWidth(text);
    // × and * mark the count as x does.
    for (std::string_view times : {"×", "*", "X"})
        for (size_t at = folded.find(times); at != std::string::npos; at = folded.find(times))
            folded.replace(at, times.size(), "x");
    std::vector<StockSize> sizes;
    for (const std::string& item : SplitFields(folded, ",;\t")) {
        if (item.empty()) continue;
        std::string_view rest = item;
        StockSize size;
        std::string_view lengthText = rest.substr(0, rest.find_first_of("x@"));
        rest.remove_prefix(lengthText.size());
        bool ok = ParseMillimetres(lengthText, &size.length) && size.length > 0;
        if (ok && rest.starts_with('x')) {
            rest.remove_prefix(1);
            std::string_view count = rest.substr(0, rest.find('@'));
            rest.remove_prefix(count.size());
            long long available = 0;
            ok = ParseWhole(count, &available) && available >= 0 && available <= 1000000;
            size.available = static_cast<int>(available);
        }
        if (ok && rest.starts_with('@')) {
            rest.remove_prefix(1);
            std::string_view price = Trim(rest);
            auto [end, parseError] =
                std::from_chars(price.data(), price.data() + price.size(), size.price);
            ok = parseError == std::errc() && end == price.data() + price.size() &&
                 std::isfinite(size.price) && size.price > 0;
            rest = {};
        }
        if (!ok || !rest.empty()) {
            *error = "原材料“" + item + "”看不懂：请写成长度，或长度x根数，如6000,6500x20,2200x3。";
            return {};
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) *error = "请输入原材料长度！";
    return sizes;
}

CuttingRequest RequestFromCutList(const CutList& list, const DeepPlanFields& fields,
                                  std::string* error) {
    error->clear();
    CuttingRequest request;
    StockSize main;
    if (!ParseMillimetres(fields.stock, &main.length) || main.length <= 0) {
        *error = "原材料长度“" + fields.stock + "”必须是大于0的数，请修改后再计算！";
        return {};
    }
    request.stock.push_back(main);
    if (!Trim(fields.otherStock).empty()) {
        std::vector<StockSize> others = ParseStockSizes(fields.otherStock, error);
        if (!error->empty()) return {};
        request.stock.insert(request.stock.end(), others.begin(), others.end());
    }
    const std::pair<const std::string*, long long*> settings[] = {
        {&fields.kerf, &request.kerf}, {&fields.minReturn, &request.minReturn}, {&fields.trim, &request.trim}};
    const char* names[] = {"锯口长度", "最小交库长", "端头切除"};
    for (size_t k = 0; k < std::size(settings); ++k) {
        const std::string& text = *settings[k].first;
        if (Trim(text).empty()) continue;  // an empty box is 0
        if (!ParseMillimetres(text, settings[k].second) || *settings[k].second < 0) {
            *error = std::string(names[k]) + "“" + text + "”必须是0或正数，请修改后再计算！";
            return {};
        }
    }
    for (int row = 1; row < list.RowCount(); ++row) {
        const std::string& length = list.Cell(row, kLengthColumn);
        const int quantity = ReadInt(list.Cell(row, kQuantityColumn));
        if (Trim(length).empty() || quantity <= 0) continue;
        PieceDemand piece{0, quantity};
        if (!ParseMillimetres(length, &piece.length) || piece.length <= 0) {
            *error = "第" + FormatInt(row) + "行的下料尺寸“" + length + "”必须是大于0的数，请修改后再计算！";
            return {};
        }
        request.pieces.push_back(piece);
    }
    return request;
}

}  // namespace kandrel
