/*
 * Prices the chosen window and door units of a drawing and writes the result as CSV or as a
 * PDF/DOCX report. ComputeQuotation runs the takeoff and the material sheet, spreads profile,
 * glass and hardware money over unit labels, divides each label's money by its total 樘 count, adds
 * accessory and labour items to each line, and rolls net, margin, tax and gross up from the
 * rounded line totals. Header, Row and Totals build the string cells that both QuotationCsv and
 * SaveQuotation lay out, so the CSV and the report show the same columns. Each missing price is
 * noted once.
 */
#include "shop/quotation.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "document/number_text.h"
#include "document/safe_write.h"
#include "document/unit_properties.h"
#include "engineering/check_report.h"
#include "shop/unit_geometry.h"

namespace kandrel {

namespace {

// Rounds to whole cents: 1.006 becomes 100.6, rounds to 101, and comes back as 1.01.
double Cents(double v) { return std::round(v * 100) / 100; }

std::string Label(const UnitProperties& props, int unit) {
    // Units without a code get a label built from their number, so they can still key the
    // per-label money maps.
    return props.code.empty() ? "第" + FormatInt(unit) + "樘" : props.code;
}

// The unit's outer size: the box round all its frames.
std::pair<double, double> OuterSize(const EntityTable& table, int unit) {
    const UnitShape shape = ReadUnitShape(table, UnitRows(table, unit));
    // A unit with no frames gets 0 by 0, which gives it zero area for per-square-metre items.
    if (shape.frames.empty()) return {0, 0};
    // Starting from the first frame, not an empty box, keeps the origin out of the union.
    unit_shape::Box all = shape.frames.front();
    for (const unit_shape::Box& b : shape.frames) {
        all.left = std::min(all.left, b.left);
        all.top = std::min(all.top, b.top);
        all.right = std::max(all.right, b.right);
        all.bottom = std::max(all.bottom, b.bottom);
    }
    return {RoundHalfAway(all.Width(), 1), RoundHalfAway(all.Height(), 1)};
}

std::string CsvField(const std::string& text) {
    // Only fields holding a comma, quote or line break are quoted, and each quote inside them is
    // doubled, so a"b is written as "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Mm(double v) { return FormatReal(RoundHalfAway(v, 1)); }
std::string Rate(double v) { return FormatReal(v) + "%"; }

}  // namespace

std::string Money(double value) {
    char text[64];
    // Adding 0.0 turns a negative zero into plain zero, so a value that rounds to nothing prints
    // 0.00 rather than -0.00.
    std::snprintf(text, sizeof text, "%.2f", Cents(value) + 0.0);
    return text;
}

Quotation ComputeQuotation(const EntityTable& table, const std::vector<int>& units,
                           const SeriesLookup& lookup, const PriceList& prices, BarSettings bars) {
    Quotation q;
    q.marginRate = prices.margin;
    q.taxRate = prices.tax;
    q.currency = prices.currency;
    const Takeoff takeoff = ComputeTakeoff(table, units, lookup);
    // The material sheet groups the takeoff's pieces into bars per profile; its bar count and
    // stock length are what profiles are priced on.
    const MaterialSheet sheet = BuildMaterialSheet(takeoff, lookup, bars);
    q.notes = takeoff.skipped;
    std::set<std::string> missing;
    // Keeps each message once, however many items hit the same missing price.
    auto note = [&](const std::string& text) {
        if (missing.insert(text).second) q.notes.push_back(text);
    };

    // Each profile's money for the bars bought, then each label's share by net length.
    std::map<std::string, double> profileMoney;  // by label, all of its 樘
    for (const ProfileLine& line : sheet.profiles) {
        double money = line.cost;
        if (const PriceItem* p = prices.Find(kPriceProfile, line.code)) {
            const double metres =
                (line.bars < 0 ? line.totalLength : line.bars * line.stockLength) / 1000;
            // Per-kilogram prices use the sheet's weight; any other basis is charged per metre, so
            // 18 m at 20 gives 360. With no price item, the sheet's own cost stands.
            money = p->basis == kPricePerKilogram ? line.weight * p->price : metres * p->price;
        }
        if (line.bars < 0) note("型材 " + line.code + " 有长于原料的料，按净长计价");
        std::map<std::string, double> net;
        double all = 0;
        // Net length per label of this profile: with 3000 mm for label A and 1000 mm for B, the
        // 360 splits into 270 and 90.
        for (const CutPiece& piece : takeoff.pieces)
            if (piece.series == line.series && piece.profile == line.code) {
                net[piece.unit] += piece.length * piece.quantity;
                all += piece.length * piece.quantity;
            }
        if (all > 0)
            for (const auto& [label, length] : net) profileMoney[label] += money * length / all;
    }
    std::map<std::string, double> glassMoney, hardwareMoney;
    for (const GlassPane& pane : takeoff.glass) {
        const PriceItem* p = prices.Find(kPriceGlass, pane.spec);
        if (!p) note("玻璃“" + pane.spec + "”没有单价，按 0 计");
        // Pane area in square metres times panes times price; a 1000 by 1500 mm pane is 1.5 m².
        glassMoney[pane.unit] +=
            pane.width * pane.height / 1e6 * pane.quantity * (p ? p->price : 0);
    }
    for (const HardwareItem& h : takeoff.hardware) {
        const PriceItem* p = prices.Find(kPriceHardware, h.item);
        // The found entry must carry exactly the item's name; otherwise the item is noted and adds
        // nothing.
        if (!p || p->name != h.item) {
            note("五金“" + h.item + "”没有单价，按 0 计");
            continue;
        }
        hardwareMoney[h.unit] += h.quantity * p->price;
    }

    // Units sharing a 编号 share its money by their 樘数.
    const std::vector<int> chosen = units.empty() ? UnitNumbers(table) : units;
    std::map<std::string, int> countOfLabel;
    std::vector<std::pair<int, UnitProperties>> priced;
    std::set<std::string> skipped;
    // Each skipped message starts with its label, up to the first space; units with those labels
    // get no line.
    for (const std::string& s : takeoff.skipped) skipped.insert(s.substr(0, s.find(' ')));
    for (int unit : chosen) {
        UnitProperties props = ReadUnitProperties(table, unit);
        const std::string label = Label(props, unit);
        if (props.series.empty() || skipped.count(label)) continue;
        // Sums the 樘 counts of all units sharing a label; the label's money is divided by this
        // sum.
        countOfLabel[label] += props.count;
        priced.emplace_back(unit, props);
    }
    for (const auto& [unit, props] : priced) {
        QuoteLine line;
        line.unit = unit;
        line.label = Label(props, unit);
        line.name = props.name;
        line.series = props.series;
        line.glass = props.glass;
        line.colour = props.color;
        line.quantity = std::max(props.count, 1);
        std::tie(line.width, line.height) = OuterSize(table, unit);
        // A label with 900 of profile money over two units of 3 樘 each gives a share of 1/6: each
        // 樘 costs 150, each line totals 450, together the full 900.
        const double share = 1.0 / countOfLabel[line.label];  // per 樘 of this label
        line.profiles = Cents(profileMoney[line.label] * share);
        line.glassCost = Cents(glassMoney[line.label] * share);
        line.hardware = Cents(hardwareMoney[line.label] * share);
        const double area = line.width * line.height / 1e6;
        // Every accessory and labour item applies to every line: per-square-metre items scale with
        // the outer area, all others are a flat sum per 樘.
        for (const PriceItem& item : prices.items) {
            if (item.kind != kPriceAccessory && item.kind != kPriceLabour) continue;
            const double money = item.basis == kPricePerSquareMetre ? area * item.price : item.price;
            (item.kind == kPriceAccessory ? line.accessories : line.labour) += money;
        }
        line.accessories = Cents(line.accessories);
        line.labour = Cents(line.labour);
        line.unitPrice = Cents(line.profiles + line.glassCost + line.hardware + line.accessories +
                               line.labour);
        line.total = Cents(line.unitPrice * line.quantity);
        q.net += line.total;
        q.lines.push_back(line);
    }
    q.net = Cents(q.net);
    // Margin is taken on net and tax on net plus margin: net 1000 at 10% and 13% gives 100, then
    // 143, and a gross of 1243.
    q.margin = Cents(q.net * q.marginRate / 100);
    q.tax = Cents((q.net + q.margin) * q.taxRate / 100);
    q.gross = Cents(q.net + q.margin + q.tax);
    return q;
}

namespace {

std::vector<std::string> Header(const Quotation& q) {
    const std::string c = "（" + q.currency + "）";
    return {"编号", "名称", "宽(mm)", "高(mm)", "系列", "玻璃", "颜色", "数量",
            "单价" + c, "金额" + c};
}

std::vector<std::string> Row(const QuoteLine& l) {
    return {l.label, l.name, Mm(l.width), Mm(l.height), l.series, l.glass, l.colour,
            FormatInt(l.quantity), Money(l.unitPrice), Money(l.total)};
}

// Small enough that a unit's heading, picture and line stay on one page.
QByteArray QuotePicture(const QByteArray& png) {
    const QImage image = QImage::fromData(png, "PNG");
    // Pictures that fail to decode, or already fit within 480 by 360, pass through unchanged.
    if (image.isNull() || (image.width() <= 480 && image.height() <= 360)) return png;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Scaled to fit inside 480 by 360 with its proportions kept, then encoded again as PNG.
    image.scaled(480, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
    return out;
}

std::vector<std::vector<std::string>> Totals(const Quotation& q) {
    return {{"合计", "金额（" + q.currency + "）"},
            {"净价", Money(q.net)},
            {"利润（" + Rate(q.marginRate) + "）", Money(q.margin)},
            {"税（" + Rate(q.taxRate) + "）", Money(q.tax)},
            {"总价", Money(q.gross)}};
}

}  // namespace

std::string QuotationCsv(const Quotation& q) {
    std::string out = "\xEF\xBB\xBF";
    auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + CsvField(cells[i]);
        out += "\r\n";
    };
    line(Header(q));
    for (const QuoteLine& l : q.lines) line(Row(l));
    // A blank line separates the unit lines from the totals block.
    out += "\r\n";
    for (const std::vector<std::string>& row : Totals(q)) line(row);
    return out;
}

std::string SaveQuotation(const Quotation& q, const EntityTable& table, const QuoteHeader& header,
                          const std::string& path) {
    // The extension is compared in lower case, so .CSV and .Pdf are accepted too.
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QLatin1String("csv")) {
        const WriteOutcome outcome = WriteFileSafely(path, QuotationCsv(q));
        return outcome.written ? std::string() : "无法写入“" + path + "”：" + outcome.reason;
    }
    // Any other extension is refused before anything is built.
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("docx"))
        return "报价单只能保存为 .pdf、.docx 或 .csv：" + path;
    CheckReport report{"报价单", {}};
    auto text = [&report](const std::string& t) {
        report.blocks.push_back({ReportBlock::Kind::Text, t, {}, {}});
    };
    auto tableBlock = [&report](std::vector<std::vector<std::string>> rows) {
        report.blocks.push_back({ReportBlock::Kind::Table, {}, std::move(rows), {}});
    };
    std::string head;
    for (const auto& [key, value] : header.fields)
        if (!value.empty()) head += (head.empty() ? "" : "　") + key + "：" + value;
    if (!head.empty()) text(head);
    text("报价日期：" + QDate::currentDate().toString(Qt::ISODate).toStdString() +
         "　货币：" + q.currency);
    for (const QuoteLine& l : q.lines) {
        report.blocks.push_back({ReportBlock::Kind::Heading,
                                 l.label + (l.name.empty() ? "" : " " + l.name), {}, {}});
        const QByteArray picture = QuotePicture(UnitElevationPng(table, l.unit));
        // A unit whose elevation yields no bytes gets no picture block.
        if (!picture.isEmpty()) report.blocks.push_back({ReportBlock::Kind::Picture, {}, {}, picture});
        tableBlock({Header(q), Row(l)});
        text("其中每樘：型材 " + Money(l.profiles) + "，玻璃 " + Money(l.glassCost) + "，五金 " +
             Money(l.hardware) + "，辅材 " + Money(l.accessories) + "，人工 " + Money(l.labour));
    }
    report.blocks.push_back({ReportBlock::Kind::Heading, "汇总", {}, {}});
    std::vector<std::vector<std::string>> all{Header(q)};
    for (const QuoteLine& l : q.lines) all.push_back(Row(l));
    tableBlock(all);
    tableBlock(Totals(q));
    text("型材按本单实际需买整支料计价（按各樘净长分摊）；利润按净价计，税按净价加利润计。");
    for (const std::string& n : q.notes) text("注：" + n);
    // The finished report and the path go to SaveCheckReport, whose message is returned as is.
    return SaveCheckReport(report, path);
}

}  // namespace kandrel
