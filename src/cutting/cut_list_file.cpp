// Cut list CSV files and the number rules of the deep plan's inputs.
#include "cutting/cut_list_file.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "document/number_text.h"
#include "document/text_codec.h"

namespace kandrel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// 100 m: longer than any bar a saw takes, short enough that sums stay exact.
constexpr double kLongestMillimetres = 100000;

// Strips spaces, tabs and both kinds of quote from each end, so "\"1500\" " gives "1500". A text
// made only of these gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::string_view blanks = " \t\"'";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The loop runs one step past the end so the last field is closed there too. An empty line
// therefore yields one empty field, and a trailing separator yields a trailing empty field. The
// result is never empty.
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

// The trimmed text must be consumed whole. A value beyond long long fails as out of range.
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
    // An out-of-range result is too long only if it is neither negative nor underflowing. "1e999"
    // counts as too long, while "1e-999" and "-1e999" do not.
    if (error == std::errc::result_out_of_range)  // beyond even a long double: look at the signs
        return !text.starts_with('-') && text.find("e-") == std::string_view::npos &&
               text.find("E-") == std::string_view::npos;
    // "inf" parses as infinite and is not counted as too long here; ParseMillimetres then refuses
    // it as not finite.
    return error == std::errc() && std::isfinite(value) && value > kLongestMillimetres;
}

// A field holds a number when it has a digit, or reads whole as one ("nan", "inf").
bool HoldsNumber(std::string_view field) {
    // Any digit anywhere counts, so a heading such as "尺寸1" is not taken as a header. An empty
    // field holds no number.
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
        // Bytes of 0x80 and above pass unchanged, so UTF-8 text survives. A tab comes out as
        // "\x09".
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

// Marks are looked up by the exact length text, and a row whose length has none gets an empty
// third field.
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

// The error is cleared first, so an empty error after the call means the bytes were decoded. UTF-8
// is tried before GBK, so plain ASCII is read as UTF-8.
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

namespace {

// Calls each(line number, text) for every non-blank line; LF, CR LF and a lone CR (older
// spreadsheets) each end a line.
template <class Each>
void EachLine(std::string_view text, Each each) {
    // Blank lines still advance the count, so line numbers in messages match the file.
    int line = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string content(text.substr(start, end - start));
        // "\r\n" counts as one break, while "\n\r" is two. At the end of the text, start becomes
        // size + 1, which ends the loop after a final empty piece that is skipped as blank.
        start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
        ++line;
        if (!Trim(content).empty()) each(line, content);
    }
}

// Comma-separated fields as a spreadsheet writes them: "a, b" quoted, "" for a quote. A
// full-width comma is text here (the length heading holds one).
std::vector<std::string> CsvFields(const std::string& line) {
    // Starts with one field, so even an empty line gives one. `"a, b",3` gives "a, b" and "3", and
    // a doubled quote inside quotes gives one quote.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& field : fields) field = std::string(Trim(field));
    return fields;
}

// The columns of kandrel-shop's cut list, found by their headings.
struct ShopColumns {
    // -1 marks a column whose heading is absent.
    int series = -1, code = -1, length = -1, angle = -1, quantity = -1, place = -1;
};

std::optional<ShopColumns> ShopColumnsOf(const std::vector<std::string>& heading) {
    ShopColumns c;
    for (int i = 0; i < static_cast<int>(heading.size()); ++i) {
        const std::string& h = heading[static_cast<size_t>(i)];
        if (h == "系列") c.series = i;
        else if (h == "型材") c.code = i;
        else if (h.starts_with("长度")) c.length = i;
        else if (h == "角度") c.angle = i;
        else if (h == "支数") c.quantity = i;
        else if (h == "位置") c.place = i;
    }
    // Series, angle and place may be absent; code, length and quantity are required.
    if (c.code < 0 || c.length < 0 || c.quantity < 0) return std::nullopt;
    return c;
}

std::optional<ShopColumns> ShopHeading(std::string_view text) {
    std::optional<ShopColumns> columns;
    bool first = true;
    // Only the first non-blank line is examined, though EachLine still walks the rest of the text.
    EachLine(text, [&](int, const std::string& content) {
        if (first) columns = ShopColumnsOf(CsvFields(content));
        first = false;
    });
    return columns;
}

}  // namespace

CutListRows ParseCutListText(std::string_view text) {
    CutListRows rows;
    bool first = true;
    EachLine(text, [&](int line, const std::string& content) {
        // Full-width characters are folded first, so a full-width comma separates fields here,
        // unlike in CsvFields.
        std::vector<std::string> fields = SplitFields(FoldFullWidth(content), ",\t;");
        const bool header = first && std::none_of(fields.begin(), fields.end(), HoldsNumber);
        first = false;
        if (header) return;
        // fields[0] always exists because SplitFields never returns an empty list. Fields after
        // the third are ignored.
        rows.push_back({line, fields[0], fields.size() > 1 ? fields[1] : std::string(),
                        fields.size() > 2 ? std::string(Trim(fields[2])) : std::string()});
    });
    return rows;
}

bool IsShopCutList(std::string_view text) { return ShopHeading(text).has_value(); }

namespace {

// kandrel-shop's list read whole: each row with its profile ("series/code"), and the profiles
// in the list's order; nullopt when the text is not such a list.
struct ShopList {
    std::vector<std::pair<std::string, CutListFileRow>> rows;
    std::vector<std::string> profiles;
};

std::optional<ShopList> ReadShopList(std::string_view text) {
    const std::optional<ShopColumns> c = ShopHeading(text);
    if (!c) return std::nullopt;
    ShopList list;
    bool heading = true;
    EachLine(text, [&](int line, const std::string& content) {
        // Skips the first non-blank line, the heading that ShopHeading has already read.
        if (std::exchange(heading, false)) return;
        const std::vector<std::string> f = CsvFields(content);
        // An absent column (-1) or a short row reads as an empty field.
        auto at = [&f](int i) { return i >= 0 && i < static_cast<int>(f.size()) ? f[i] : ""; };
        std::string mark = at(c->angle);
        // The angle and the place are joined by a space, and either may be empty.
        if (!at(c->place).empty()) mark += (mark.empty() ? "" : " ") + at(c->place);
        // Without a series column the name is "/code", which a code-only choice still matches.
        const std::string name = at(c->series) + "/" + at(c->code);
        list.rows.push_back({name, {line, at(c->length), at(c->quantity), mark}});
        // Each profile is listed once, in the order first seen.
        if (std::find(list.profiles.begin(), list.profiles.end(), name) == list.profiles.end())
            list.profiles.push_back(name);
    });
    return list;
}

}  // namespace

std::vector<std::string> ShopCutListProfiles(std::string_view text) {
    std::optional<ShopList> list = ReadShopList(text);
    return list ? list->profiles : std::vector<std::string>{};
}

CutListRows ShopCutListRows(std::string_view text, const std::string& profile,
                            std::string* error) {
    error->clear();
    const std::optional<ShopList> list = ReadShopList(text);
    if (!list) {
        *error = "不是kandrel-shop的下料单。";
        return {};
    }
    const std::vector<std::string>& names = list->profiles;
    if (names.empty()) return {};  // a heading alone: no pieces, as with any empty list
    auto listed = [&names] {
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : "、") + n;
        return out;
    };
    std::vector<std::string> chosen;
    for (const std::string& name : names)
        if (profile.empty() || name == profile || name.substr(name.rfind('/') + 1) == profile)
            chosen.push_back(name);
    if (chosen.size() != 1) {
        *error = profile.empty() ? "下料单中有多种型材（" + listed() +
                                       "），请用 --profile 选一种（型材代号，或 系列/代号）。"
                 : chosen.empty() ? "下料单中没有型材“" + profile + "”；有：" + listed() + "。"
                                  : "型材代号“" + profile + "”在几个系列中都有，请写成 系列/代号：" +
                                        listed() + "。";
        return {};
    }
    CutListRows rows;
    // The chosen profile's rows keep their file order.
    for (const auto& [name, row] : list->rows)
        if (name == chosen[0]) rows.push_back(row);
    return rows;
}

bool ParseMillimetres(std::string_view text, long long* tenths) {
    text = Trim(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range check keeps the scaled value well inside long long before rounding. Negative
    // values within range pass, so callers check the sign.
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
        // The key is in tenths, so "1500" and "1500.0" share one mark.
        std::string& mark = marks[tenths];
        // A mark already contained in the joined text is not added again; distinct marks are
        // joined with a full-width semicolon.
        if (mark.find(row.mark) == std::string::npos) mark += (mark.empty() ? "" : "；") + row.mark;
    }
    return marks;
}

std::map<long long, std::string> MarksByTenths(const std::map<std::string, std::string>& marks) {
    CutListRows rows;
    for (const auto& [length, mark] : marks) rows.push_back({0, length, {}, mark});
    return MarksOfRows(rows);
}

std::vector<PieceDemand> PiecesOfRows(const CutListRows& rows, std::string* error) {
    error->clear();
    std::vector<PieceDemand> pieces;
    for (const CutListFileRow& row : rows) {
        PieceDemand piece;
        long long quantity = 1;
        const std::string where = "第" + FormatInt(row.line) + "行的";
        // The limit check comes before the number check, so "1e999" gets the limit message rather
        // than "not a number". The first faulty row ends the call with no pieces.
        if (IsTooLongLength(row.length)) {
            *error = where + "下料尺寸“" + Shown(row.length) + "”超过上限：最长" +
                     FormatReal(kLongestMillimetres) + "毫米。";
            return {};
        }
        if (!ParseMillimetres(row.length, &piece.length) || piece.length <= 0) {
            *error = where + "下料尺寸“" + Shown(row.length) + "”不是大于0的数。";
            return {};
        }
        // A digits-only quantity that overflows or exceeds kMaxPieces gets the batch message.
        // Texts such as "-1" or "2.5" fall through to the next check.
        if (IsWholeNumberText(row.quantity) &&
            (!ParseWhole(row.quantity, &quantity) || quantity > kMaxPieces)) {
            *error = where + "数量“" + Shown(row.quantity) + "”超过了一次最多能计算的" +
                     FormatInt(kMaxPieces) + "根，请分批计算！";
            return {};
        }
        // A quantity that is blank after trimming keeps the default of one piece. "0" is accepted.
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
        // Empty items are skipped, so "6000,,2200" reads as two sizes.
        if (item.empty()) continue;
        std::string_view rest = item;
        StockSize size;
        // "6500x20@120" gives a length of 6500 mm, 20 bars on hand and a price of 120 per bar. The
        // count and the price are each optional.
        std::string_view lengthText = rest.substr(0, rest.find_first_of("x@"));
        rest.remove_prefix(lengthText.size());
        bool ok = ParseMillimetres(lengthText, &size.length) && size.length > 0;
        if (ok && rest.starts_with('x')) {
            rest.remove_prefix(1);
            std::string_view count = rest.substr(0, rest.find('@'));
            rest.remove_prefix(count.size());
            long long available = 0;
            // The count must be a whole number from 0 to 1000000.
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
        // Leftover text such as the "y" of "6000y" refuses the whole input.
        if (!ok || !rest.empty()) {
            *error = "原材料“" + item + "”看不懂：请写成长度，或长度x根数，如6000,6500x20,2200x3。";
            return {};
        }
        sizes.push_back(size);
    }
    // With no sizes, the error is set and the returned list is empty.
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
    // The main size always comes first, before the other sizes.
    request.stock.push_back(main);
    if (!Trim(fields.otherStock).empty()) {
        std::vector<StockSize> others = ParseStockSizes(fields.otherStock, error);
        // ParseStockSizes has already written its message into error, so it is passed on as it is.
        if (!error->empty()) return {};
        request.stock.insert(request.stock.end(), others.begin(), others.end());
    }
    // Each text is paired with the field it fills, and names holds its label at the same index.
    const std::pair<const std::string*, long long*> settings[] = {
        {&fields.kerf, &request.kerf}, {&fields.minReturn, &request.minReturn}, {&fields.trim, &request.trim}};
    const char* names[] = {"锯口长度", "最小交库长", "端头切除"};
    for (size_t k = 0; k < std::size(settings); ++k) {
        const std::string& text = *settings[k].first;
        // An empty box leaves the request's field at its default value.
        if (Trim(text).empty()) continue;  // an empty box is 0
        if (!ParseMillimetres(text, settings[k].second) || *settings[k].second < 0) {
            *error = std::string(names[k]) + "“" + text + "”必须是0或正数，请修改后再计算！";
            return {};
        }
    }
    for (int row = 1; row < list.RowCount(); ++row) {
        const std::string& length = list.Cell(row, kLengthColumn);
        const int quantity = ReadInt(list.Cell(row, kQuantityColumn));
        // Rows with a blank length or a quantity of 0 or less are skipped before their length is
        // checked. Quantities read leniently through ReadInt, while lengths must be strict
        // numbers.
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
