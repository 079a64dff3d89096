/*
 * Turns a takeoff into a material sheet and writes it out as CSV or as a minimal Word document.
 * BuildMaterialSheet gives one line per distinct series and profile, with its pieces, total
 * length, bar count, weight and cost. It merges glass panes and hardware items that match, and
 * gathers skipped items and problems as notes. Tables lays the sheet out as titled tables, and
 * both the CSV and the DOCX writers draw from it. Bar counts come from the cutting optimiser under
 * a time limit, with the quick plan as fallback.
 */
#include "shop/material_sheet.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <map>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "cutting/bar_optimiser.h"
#include "cutting/docx_report.h"
#include "cutting/quick_optimisation.h"
#include "document/number_text.h"
#include "document/safe_write.h"

namespace kandrel {

namespace {

// Both round half away from zero before formatting: Mm to 0.1 mm (1234.56 → 1234.6), Two to
// exactly two decimals.
std::string Mm(double v) { return FormatReal(RoundHalfAway(v, 1)); }
std::string Two(double v) { return FormatFixed(RoundHalfAway(v, 2), 2); }

// Each row, the totals rows included, has as many cells as the header, so CSV columns and Word
// table cells line up.
struct SheetTable {
    std::string title;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// Quantities such as hardware lengths are rounded to two decimals without fixed padding.
std::string Quantity(double v) { return FormatReal(RoundHalfAway(v, 2)); }

// A mitred piece's length is its long point; the heading says so wherever lengths are listed.
const char* kLengthHeading = "长度(mm，斜角为长尖)";

// The name comes from a linear scan of the profile lines; the last match wins, and the name is
// empty when none matches.
SheetTable CutTable(const MaterialSheet& s) {
    SheetTable t{"下料", {"系列", "型材", "名称", kLengthHeading, "角度", "支数", "位置"}, {}};
    for (const CutPiece& c : s.cuts) {
        std::string name;
        for (const ProfileLine& p : s.profiles)
            if (p.series == c.series && p.code == c.profile) name = p.name;
        t.rows.push_back({c.series, c.profile, name, Mm(c.length), AngleText(c),
                          FormatInt(c.quantity), c.unit});
    }
    return t;
}

SheetTable GlassTable(const MaterialSheet& s) {
    SheetTable glass{"玻璃", {"编号", "位置", "玻璃", "宽(mm)", "高(mm)", "数量(块)", "面积(m²)"}, {}};
    for (const GlassLine& g : s.glass)
        glass.rows.push_back({g.unit, g.position, g.spec, Mm(g.width), Mm(g.height),
                              FormatInt(g.quantity), Two(g.area)});
    // The totals row is always last; GlassListCsv relies on this when it removes it.
    glass.rows.push_back({"合计", "", "", "", "", "", Two(s.glassArea)});
    return glass;
}

SheetTable HardwareTable(const MaterialSheet& s) {
    SheetTable hardware{"五金", {"五金", "数量", "单位", "开向"}, {}};
    for (const HardwareLine& h : s.hardware)
        hardware.rows.push_back({h.item, Quantity(h.quantity), h.measure, h.hand});
    return hardware;
}

std::vector<SheetTable> Tables(const MaterialSheet& s) {
    // The title records the kerf and trim the bar counts were worked out with.
    SheetTable profiles{"型材（锯口 " + Mm(s.bars.kerf) + " mm，端头切除 " + Mm(s.bars.trim) + " mm）",
                        {"系列", "型材", "名称", "料长", "下料", "支数", "总长(mm)", "原料(支)",
                         "重量(kg)", "金额"},
                        {}};
    // A negative bar count means a piece exceeds the stock length, and it is shown as text instead
    // of a number.
    for (const ProfileLine& p : s.profiles)
        profiles.rows.push_back({p.series, p.code, p.name, Mm(p.stockLength), p.pieces,
                                 FormatInt(p.pieceCount), Mm(p.totalLength),
                                 p.bars < 0 ? "料长不足" : FormatInt(p.bars), Two(p.weight),
                                 Two(p.cost)});
    profiles.rows.push_back({"合计", "", "", "", "", "", "", "", Two(s.totalWeight),
                             Two(s.totalCost)});
    // Fixed order: profiles, cuts, glass, hardware, then notes only when there are any.
    std::vector<SheetTable> out{profiles, CutTable(s), GlassTable(s), HardwareTable(s)};
    if (!s.notes.empty()) {
        SheetTable notes{"未计入", {"说明"}, {}};
        for (const std::string& n : s.notes) notes.rows.push_back({n});
        out.push_back(notes);
    }
    return out;
}

// Only fields containing a comma, quote, CR or LF are quoted, and inner quotes are doubled: a"b
// becomes "a""b".
std::string CsvField(const std::string& f) {
    if (f.find_first_of(",\"\r\n") == std::string::npos) return f;
    std::string out = "\"";
    for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Each cell is one paragraph with one run; header rows get bold run properties, and
// xml:space="preserve" keeps leading and trailing spaces.
void Row(QXmlStreamWriter& x, const std::vector<std::string>& cells, bool bold) {
    x.writeStartElement("w:tr");
    for (const std::string& c : cells) {
        x.writeStartElement("w:tc");
        x.writeStartElement("w:p");
        x.writeStartElement("w:r");
        if (bold) {
            x.writeStartElement("w:rPr");
            x.writeEmptyElement("w:b");
            x.writeEndElement();
        }
        x.writeStartElement("w:t");
        x.writeAttribute("xml:space", "preserve");
        x.writeCharacters(QString::fromStdString(c));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
}

// Writes the heading paragraph and the order fields, then each table after a paragraph holding its
// title. Borders are single lines of size 4, in eighths of a point.
QByteArray DocumentXml(const MaterialSheet& s) {
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.writeStartDocument();
    x.writeStartElement("w:document");
    x.writeNamespace("http://schemas.openxmlformats.org/wordprocessingml/2006/main", "w");
    x.writeStartElement("w:body");
    auto paragraph = [&x](const std::string& text) {
        x.writeStartElement("w:p");
        x.writeStartElement("w:r");
        x.writeTextElement("w:t", QString::fromStdString(text));
        x.writeEndElement();
        x.writeEndElement();
    };
    paragraph("材料汇总");
    for (const auto& [name, value] : OrderFields(s.order)) paragraph(name + "：" + value);
    for (const SheetTable& t : Tables(s)) {
        paragraph(t.title);
        x.writeStartElement("w:tbl");
        x.writeStartElement("w:tblPr");
        x.writeStartElement("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
            x.writeStartElement(side);
            x.writeAttribute("w:val", "single");
            x.writeAttribute("w:sz", "4");
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        // Word requires the grid; the columns share the text width evenly.
        x.writeStartElement("w:tblGrid");
        for (std::size_t i = 0; i < t.header.size(); ++i) {
            x.writeStartElement("w:gridCol");
            // Width in twentieths of a point, split by integer division: 7 columns give 9000 / 7 =
            // 1285 each.
            x.writeAttribute("w:w", QString::number(9000 / static_cast<int>(t.header.size())));
            x.writeEndElement();
        }
        x.writeEndElement();
        Row(x, t.header, true);
        for (const auto& r : t.rows) Row(x, r, false);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

// The smallest content-types part: defaults for .rels and .xml, plus an override marking
// word/document.xml as the main document.
constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";
// Package relationship that points the office document at word/document.xml.
constexpr const char* kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Bars of the deep plan (a short search: the sheet is an estimate and must not keep the user
// waiting), else of the quick plan; -1 when a piece is longer than the stock.
int BarsNeeded(const std::vector<CutPiece>& pieces, double stock, BarSettings bars,
               double seconds) {
    // The deep plan works in tenths of a millimetre; see ProfileCuttingRequest.
    const CuttingRequest request = ProfileCuttingRequest(pieces, stock, bars);
    // The quick plan takes one text length per piece, so quantities are expanded here.
    std::vector<std::string> lengths;
    for (const CutPiece& p : pieces)
        for (int i = 0; i < p.quantity; ++i) lengths.push_back(Mm(p.length));
    // The deep search runs only when the request passes its checks; if it fails or reports an
    // error, the quick plan is used.
    if (CheckCuttingRequest(request).empty()) {
        CuttingOptions options;
        options.timeLimitSeconds = seconds;
        const CuttingPlan plan = OptimiseCutting(request, options);
        if (plan.error.empty()) return plan.bars;
    }
    // The quick plan knows no trim: it gets a bar that much shorter.
    const auto quick = QuickOptimisation(lengths, Mm(stock - bars.trim), Mm(bars.kerf));
    return quick ? quick->barCount : -1;
}

}  // namespace

CuttingRequest ProfileCuttingRequest(const std::vector<CutPiece>& pieces, double stock,
                                     BarSettings bars) {
    // llround to tenths: 1234.56 mm becomes 12346.
    auto tenths = [](double mm) { return static_cast<long long>(std::llround(mm * 10)); };
    CuttingRequest request;
    request.stock.push_back({tenths(stock), -1, 0});
    request.kerf = tenths(bars.kerf);
    request.trim = tenths(bars.trim);
    for (const CutPiece& p : pieces) request.pieces.push_back({tenths(p.length), p.quantity});
    return request;
}

// Returns the distinct (series, profile) pairs in order of first appearance. Each series name is
// looked up once and cached, even when the lookup finds nothing. The profile is left empty when
// either the series or the profile is missing.
std::vector<TakeoffProfile> ProfilesOfTakeoff(const Takeoff& takeoff, const SeriesLookup& lookup) {
    std::vector<TakeoffProfile> out;
    std::map<std::string, std::optional<ProfileSeries>> series;
    for (const CutPiece& p : takeoff.pieces) {
        if (std::find_if(out.begin(), out.end(), [&p](const TakeoffProfile& t) {
                return t.series == p.series && t.code == p.profile;
            }) != out.end())
            continue;
        auto cached = series.find(p.series);
        if (cached == series.end()) cached = series.emplace(p.series, lookup(p.series)).first;
        const Profile* profile = cached->second ? cached->second->FindProfile(p.profile) : nullptr;
        out.push_back({p.series, p.profile, profile ? std::optional<Profile>(*profile) : std::nullopt});
    }
    return out;
}

// 3 s divided by the profile count, clamped to 0.2–2 s: 1 profile gets 2 s, 6 get 0.5 s, and 30
// get 0.2 s.
double ProfilePlanSeconds(std::size_t profiles) {
    // About three seconds for the whole sheet, and never below 0.2 s for one profile.
    return std::clamp(3.0 / static_cast<double>(std::max<std::size_t>(profiles, 1)), 0.2, 2.0);
}

MaterialSheet BuildMaterialSheet(const Takeoff& takeoff, const SeriesLookup& lookup,
                                 BarSettings bars, bool countBars) {
    MaterialSheet s;
    s.bars = bars;
    const std::vector<TakeoffProfile> order = ProfilesOfTakeoff(takeoff, lookup);
    for (const auto& [seriesName, code, found] : order) {
        const Profile* profile = found ? &*found : nullptr;
        ProfileLine line;
        line.series = seriesName;
        line.code = code;
        line.name = profile ? profile->name : "";
        line.stockLength = profile ? profile->stockLength : 0;
        // Cuts are appended profile by profile, so the cut table follows the profile table's
        // order.
        const std::vector<CutPiece> pieces = PiecesOfProfile(takeoff, seriesName, code);
        s.cuts.insert(s.cuts.end(), pieces.begin(), pieces.end());
        for (const CutPiece& p : pieces) {
            if (!line.pieces.empty()) line.pieces += ",";
            // Builds text such as "1200×2,800×4" from the profile's pieces.
            line.pieces += Mm(p.length) + "×" + FormatInt(p.quantity);
            line.pieceCount += p.quantity;
            line.totalLength += p.length * p.quantity;
        }
        // When countBars is false, the line keeps its default bar count and no optimiser runs.
        if (countBars)
            line.bars = BarsNeeded(pieces, line.stockLength, bars, ProfilePlanSeconds(order.size()));
        if (profile) {
            // What is bought is whole bars; the net length is listed beside them.
            const double metres =
                (line.bars < 0 ? line.totalLength : line.bars * line.stockLength) / 1000;
            line.weight = metres * profile->weight;
            line.cost = metres * profile->price;
        }
        s.totalWeight += line.weight;
        s.totalCost += line.cost;
        s.profiles.push_back(line);
    }
    for (const GlassPane& g : takeoff.glass) {
        // Panes merge only with identical unit, spec, width and height. A position is appended
        // with "、" only when it is not already a substring of the merged text.
        auto same = std::find_if(s.glass.begin(), s.glass.end(), [&g](const GlassLine& l) {
            return l.unit == g.unit && l.spec == g.spec && l.width == g.width &&
                   l.height == g.height;
        });
        // Area in m²: 1200 × 800 mm, 2 panes, gives 0.96 × 2 = 1.92.
        const double area = g.width * g.height / 1e6 * g.quantity;
        if (same == s.glass.end())
            s.glass.push_back({g.unit, g.spec, g.width, g.height, g.quantity, area, g.position});
        else {
            same->quantity += g.quantity;
            same->area += area;
            if (same->position.find(g.position) == std::string::npos)
                same->position += "、" + g.position;
        }
        s.glassArea += area;
    }
    for (const HardwareItem& h : takeoff.hardware) {
        auto same = std::find_if(s.hardware.begin(), s.hardware.end(), [&h](const HardwareLine& l) {
            // Hardware merges by identical item, measure and hand, and quantities are summed.
            return l.item == h.item && l.measure == h.measure && l.hand == h.hand;
        });
        if (same == s.hardware.end())
            s.hardware.push_back({h.item, h.quantity, h.measure, h.hand});
        else
            same->quantity += h.quantity;
    }
    // Skipped items come first, followed by the takeoff's problems.
    s.notes = takeoff.skipped;
    s.notes.insert(s.notes.end(), takeoff.problems.begin(), takeoff.problems.end());
    return s;
}

namespace {

void CsvRow(std::string& out, const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + CsvField(row[i]);
    out += "\r\n";
}

std::string OneTableCsv(const SheetTable& t) {
    // Each single-table CSV starts with a UTF-8 byte order mark and uses CRLF line ends.
    std::string out = "\xEF\xBB\xBF";
    CsvRow(out, t.header);
    for (const auto& row : t.rows) CsvRow(out, row);
    return out;
}

}  // namespace

// One file holding every table. The order block comes first only when the order has fields, tables
// are separated by blank lines, and each table starts with its title row and then its header.
std::string MaterialSheetCsv(const MaterialSheet& sheet) {
    std::string out = "\xEF\xBB\xBF";
    bool first = true;
    if (!sheet.order.Empty()) {
        CsvRow(out, {"订单"});
        for (const auto& [name, value] : OrderFields(sheet.order)) CsvRow(out, {name, value});
        first = false;
    }
    for (const SheetTable& t : Tables(sheet)) {
        if (!first) out += "\r\n";
        first = false;
        CsvRow(out, {t.title});
        CsvRow(out, t.header);
        for (const auto& row : t.rows) CsvRow(out, row);
    }
    return out;
}

std::string CutListCsv(const MaterialSheet& sheet) { return OneTableCsv(CutTable(sheet)); }

std::string GlassListCsv(const MaterialSheet& sheet) {
    SheetTable glass = GlassTable(sheet);
    // Drops the totals row that GlassTable always puts last.
    glass.rows.pop_back();  // a list to read by machine: no total line
    return OneTableCsv(glass);
}

std::string HardwareListCsv(const MaterialSheet& sheet) {
    return OneTableCsv(HardwareTable(sheet));
}

// Builds the package in memory with three entries. Entry writing stops after the first failure,
// and the zip is closed before its error is read, so failures while finishing the archive are
// caught too. The bytes then go through the safe writer, whose reason is passed on.
bool WriteMaterialSheetDocx(const MaterialSheet& sheet, const std::string& path,
                            std::string* reason) {
    QByteArray package;
    QBuffer buffer(&package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) return false;
    const std::pair<const char*, QByteArray> entries[] = {
        {"[Content_Types].xml", QByteArray(kContentTypes)},
        {"_rels/.rels", QByteArray(kPackageRels)},
        {"word/document.xml", DocumentXml(sheet)},
    };
    bool good = true;
    for (const auto& [name, bytes] : entries) {
        good = good && AddDocxEntry(zip, QString::fromUtf8(name), bytes);
    }
    zip.close();
    if (!good || zip.getZipError() != 0) {
        if (reason) *reason = "无法生成 Word 文档。";
        return false;
    }
    const WriteOutcome outcome =
        WriteFileSafely(path, std::string_view(package.constData(), package.size()));
    if (reason) *reason = outcome.reason;
    return outcome.written;
}

}  // namespace kandrel
