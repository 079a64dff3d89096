/*
 * Builds check reports as a flat list of blocks (headings, text lines, tables whose first row is
 * the header, and PNG pictures) and writes that list out as .docx or PDF. StartCheckReport opens a
 * report with the drawing, unit, order and date lines and the elevation picture, and
 * AddWindSections and AddThermalSections append their sections to it. SaveCheckReport then picks
 * the writer by the file suffix. Both writers go through the same blocks in order, so a report
 * built once saves the same way in either format.
 */
#include "engineering/check_report.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>
#include <QUrl>

#include "cutting/docx_report.h"
#include "document/number_text.h"
#include "document/safe_write.h"
#include "output/drawing_export.h"

namespace kandrel {

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string F(double v, int digits) { return FormatFixed(v, digits); }

void Heading(CheckReport& r, const std::string& text) {
    r.blocks.push_back({ReportBlock::Kind::Heading, text, {}, {}});
}
void Text(CheckReport& r, const std::string& text) {
    r.blocks.push_back({ReportBlock::Kind::Text, text, {}, {}});
}
void AddTable(CheckReport& r, Rows rows) {
    r.blocks.push_back({ReportBlock::Kind::Table, {}, std::move(rows), {}});
}

// Adds nothing for an empty list, so a report with no problems has no "注意：" line at all.
void Problems(CheckReport& r, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    Text(r, "注意：");
    for (const std::string& p : problems) Text(r, "· " + p);
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Works on a copy, so the caller's table is never changed. Rows are deleted from the last one down
// so that deleting a row does not shift rows the loop has not reached yet. Row 0 is never removed.
// Every other row goes unless it carries this unit's number and its type code is not "17".
QByteArray UnitElevationPng(const EntityTable& table, int unit) {
    EntityTable alone = table;
    const std::string unitText = FormatInt(unit);
    for (int r = alone.RowCount() - 1; r >= 1; --r)
        if (alone.Read(r, kUnitNo) != unitText || alone.Read(r, kTypeCode) == "17")
            alone.DeleteRow(r);
    ExportOptions options;
    // The 150 dpi here is what the .docx and PDF writers divide the image width by to size the
    // picture on the page.
    options.dpi = 150;
    const ExportResult png = DrawingPng(DrawingToExport{alone, false, ""}, options);
    // A failed export gives empty bytes, and StartCheckReport then leaves the picture out.
    return png.bytes.value_or(QByteArray());
}

CheckReport StartCheckReport(const std::string& title, const std::string& drawingName,
                             const CheckedUnit& unit, const QByteArray& elevation,
                             const OrderData& order) {
    // The title is fixed here. Every later call adds blocks after the ones already in the report.
    CheckReport r{title, {}};
    Text(r, "图形：" + (drawingName.empty() ? std::string("（未命名）") : drawingName) +
                "　门窗：" + unit.label + "　系列：" +
                (unit.series.empty() ? std::string("（未指定）") : unit.series) + "　玻璃：" +
                (unit.glass.empty() ? std::string("（未指定）") : unit.glass));
    // The order line is added only when the drawing has order data.
    if (!order.Empty()) Text(r, OrderLine(order));
    // The date is taken when the report is built, not when it is saved.
    Text(r, "计算日期：" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    if (!elevation.isEmpty()) r.blocks.push_back({ReportBlock::Kind::Picture, {}, {}, elevation});
    return r;
}

void AddWindSections(CheckReport& r, const CheckedUnit& unit, const WindCheck& c) {
    const WindPressure& p = c.pressure;
    const WindInput& in = c.input;
    Heading(r, "风压计算：" + unit.label);
    Heading(r, "一、风荷载标准值");
    // With a typed wk the report shows only that value. Otherwise it shows every term of wk =
    // βgz·μsl·μz·w0 from the computed pressure.
    if (p.typed) {
        Text(r, "风荷载标准值 wk 由用户直接给定。");
        AddTable(r, {{"参数", "数值", "单位"}, {"wk", F(p.wk, 4), "kN/m²"}});
    } else {
        // Dereferences the terrain constants for the input's roughness class to print k, 2α', I10
        // and α.
        const TerrainConstants t = *TerrainOf(in.terrain);
        Text(r, "wk = βgz · μsl · μz · w0（GB 50009-2012 第 8.1.1 条，围护结构）");
        Text(r, "μz = k (z/10)^(2α')，βgz = 1 + 2 g I10 (z/10)^(−α)，g = 2.5；"
                "z 低于该类地面的截断高度时取截断高度，w0 不小于 0.3 kN/m²。");
        AddTable(r, {{"参数", "数值", "单位"},
                  {"基本风压 w0", F(p.w0Used, 2), "kN/m²"},
                  {"地面粗糙度类别", std::string(1, static_cast<char>(std::toupper(in.terrain))), ""},
                  {"计算高度 z（取用）", F(p.heightUsed, 1), "m"},
                  {"k / 2α' / I10 / α", F(t.k, 3) + " / " + F(t.exponent, 2) + " / " +
                                            F(t.i10, 2) + " / " + F(t.alpha, 2), ""},
                  {"风压高度变化系数 μz", F(p.muZ, 3), ""},
                  {"阵风系数 βgz", F(p.betaGz, 3), ""},
                  {"局部体型系数 μsl", F(in.muSl, 2), ""},
                  {"风荷载标准值 wk", F(p.wk, 4), "kN/m²"}});
    }
    Heading(r, "二、杆件荷载");
    Text(r, "每根竖梃、横梃按简支构件计算，承受两侧分格沿 45° 线划分的荷载：长边为梯形"
            "（a = B/2，B 为分格短边），短边为三角形；q = wk · B/2。搁在其上的梃的端部反力按集中力计入。");
    Text(r, "对称梯形（α = a/L）：M = q L² (3 − 4α²) / 24，δ = q L⁴ (25 − 40α² + 16α⁴) / (1920 E I)；"
            "三角形：M = q L² / 12，δ = q L⁴ / (120 E I)；均布：M = q L² / 8，δ = 5 q L⁴ / (384 E I)；"
            "两侧荷载叠加。一般情况沿杆件积分求 M 与 δ，与上述公式一致。");
    Rows loads{{"杆件", "侧", "分格 宽×高 (mm)", "荷载形状", "a (mm)", "q (N/mm)"}};
    for (const MemberCheck& m : c.members) {
        for (const PaneLoad& l : m.loads)
            loads.push_back({m.name, l.side, F(l.paneWidth, 0) + "×" + F(l.paneHeight, 0),
                             l.Triangle() ? "三角形" : "梯形", F(l.ramp, 1), F(l.peak, 4)});
        // Point loads use the same six columns as pane loads: the source and position go in the
        // pane column, P goes in the shape column, and a and q stay blank.
        for (const PointLoad& pt : m.points)
            loads.push_back({m.name, "集中力", pt.from + " 端部，距起点 " + F(pt.at, 0) + " mm",
                             "P = " + F(pt.force, 1) + " N", "", ""});
    }
    AddTable(r, loads);
    Heading(r, "三、挠度与强度校核");
    // The span ratio printed is the one chosen by whether the glass is insulating, and both ratios
    // are listed after it.
    Text(r, "σ = γ M / W ≤ f，γ = " + F(in.gamma, 2) + "；δ ≤ min(L/" +
                F(c.insulating ? in.spanRatioInsulating : in.spanRatioSingle, 0) + ", " +
                F(in.absoluteLimit, 1) + " mm)（" + (c.insulating ? "中空玻璃" : "单层玻璃") +
                "；单层玻璃 L/" + F(in.spanRatioSingle, 0) + "，中空玻璃 L/" +
                F(in.spanRatioInsulating, 0) + "，限值可在计算窗口中修改）；铝合金 E = 70000 N/mm²。");
    Rows checks{{"杆件", "型材", "L (mm)", "M (N·mm)", "I (mm⁴)", "δ (mm)", "δ限 (mm)", "W (mm³)",
                 "σ (N/mm²)", "f (N/mm²)", "结论", "建议型材"}};
    for (const MemberCheck& m : c.members) {
        if (!m.hasSection) {
            checks.push_back({m.name, m.profile, F(m.span, 0), F(m.moment, 0), "", "", "", "", "",
                              "", "缺少数据", ""});
            continue;
        }
        checks.push_back({m.name, m.profile, F(m.span, 0), F(m.moment, 0), F(m.inertia, 0),
                          F(m.deflection, 3), F(m.deflectionLimit, 2), F(m.modulus, 0),
                          F(m.stress, 2), F(m.strength, 1), m.Passes() ? "满足" : "不满足",
                          m.suggestion});
    }
    AddTable(r, checks);
    Heading(r, "四、结论");
    // With no members the verdict says there is nothing to check, rather than a pass taken from an
    // empty list.
    if (c.members.empty())
        Text(r, "门窗没有竖梃或横梃，无需校核杆件。");
    else
        Text(r, c.Passes() ? "全部杆件的挠度和强度满足要求。" : "有杆件不满足要求，见上表。");
    Problems(r, c.problems);
}

std::string ThermalFormula(bool panels) {
    return panels ? "Uw = (Σ Ag·Ug + Σ Ap·Up + Σ Af·Uf + Σ lg·Ψg) / (Σ Ag + Σ Ap + Σ Af)"
                  : "Uw = (Σ Ag·Ug + Σ Af·Uf + Σ lg·Ψg) / (Σ Ag + Σ Af)";
}

std::vector<std::vector<std::string>> FieldRows(const ThermalCheck& c) {
    std::vector<std::vector<std::string>> rows{
        {"分格", "开启", "填充", "可视宽 (mm)", "可视高 (mm)", "面积 (m²)", "lg (m)"}};
    for (const GlazedField& g : c.fields)
        rows.push_back({g.name, g.opening, g.panel ? "不透明板" : "玻璃", F(g.width, 1),
                        F(g.height, 1), F(g.area, 4), F(g.edge, 3)});
    return rows;
}

// Whether the Ap and Up terms appear depends only on whether the input lists any panels.
void AddThermalSections(CheckReport& r, const CheckedUnit& unit, const ThermalCheck& c) {
    Heading(r, "热工计算：" + unit.label);
    const bool panels = !c.input.panels.empty();
    Text(r, ThermalFormula(panels) + "（ISO 10077-1；GB 50176 附录 C）");
    Text(r, panels ? "可视玻璃和板面：分格扣除外框可视面宽、梃可视面宽的一半；开启扇每扇再扣扇料可视"
                     "面宽。Af = 门窗面积 − Σ Ag − Σ Ap，按型材分部位计 Uf；板边不计线传热。"
                   : "可视玻璃：分格扣除外框可视面宽、梃可视面宽的一半；开启扇每扇再扣扇料可视面宽。"
                     "Af = 门窗面积 − Σ Ag，按型材分部位计 Uf。");
    AddTable(r, FieldRows(c));
    Rows parts{{"部位", "型材", "可视面宽 (mm)", "Af (m²)", "Uf (W/(m²·K))"}};
    for (const FramePart& f : c.frameParts)
        parts.push_back({f.name, f.profile, F(f.sight, 1), F(f.area, 4), F(f.uf, 2)});
    AddTable(r, parts);
    const UValueTerms& t = c.terms;
    Rows sums{{"项目", "数值", "单位"},
              {"门窗面积 A", F(c.unitArea, 4), "m²"},
              {"Σ Ag", F(t.glassArea, 4), "m²"},
              {"Σ Af", F(t.frameArea, 4), "m²"},
              {"Σ lg", F(t.edgeLength, 3), "m"},
              {"Ug（" + c.glass + "）", F(c.ug, 2), "W/(m²·K)"},
              {"Ψg（" + (c.spacer.empty() ? std::string("无间隔条") : c.spacer) + "）", F(c.psi, 3),
               "W/(m·K)"}};
    // Index 3 is after the header, A and Σ Ag, so Σ Ap lands between Σ Ag and Σ Af. Up goes after
    // Ψg.
    if (panels) {
        sums.insert(sums.begin() + 3, {"Σ Ap", F(t.panelArea, 4), "m²"});
        sums.push_back({"Up（不透明板）", F(c.up, 2), "W/(m²·K)"});
    }
    sums.push_back({"Uw", F(c.uw, 3), "W/(m²·K)"});
    // The target row appears only when a target U is set, matching the three verdict cases below.
    if (c.input.targetU) sums.push_back({"目标 U", F(*c.input.targetU, 2), "W/(m²·K)"});
    AddTable(r, sums);
    Heading(r, "结论");
    // An incomplete check is reported as undetermined even when a target is set.
    if (!c.Complete())
        Text(r, "数据不全，传热系数无法确定。");
    else if (!c.input.targetU)
        Text(r, "整窗传热系数 Uw = " + F(c.uw, 2) + " W/(m²·K)（未设目标值）。");
    else
        Text(r, "整窗传热系数 Uw = " + F(c.uw, 2) + " W/(m²·K)，" +
                    (c.Passes() ? "不大于" : "大于") + "目标值 " + F(*c.input.targetU, 2) +
                    "，" + (c.Passes() ? "满足要求。" : "不满足要求。"));
    Problems(r, c.problems);
}

std::string SaveCheckReportDocx(const CheckReport& report, const std::string& path) {
    DocxReport doc(path, nullptr);
    // Only the title is centred at 16 pt. Every block after it is left-aligned, with 13 pt for
    // headings and 10 pt for text.
    doc.SetAlignment(ParagraphAlignment::Centre);
    doc.SetFontSize(16);
    doc.TypeText(report.title);
    doc.NewParagraph();
    doc.SetAlignment(ParagraphAlignment::Left);
    for (const ReportBlock& b : report.blocks) {
        switch (b.kind) {
            case ReportBlock::Kind::Heading:
            case ReportBlock::Kind::Text:
                doc.SetFontSize(b.kind == ReportBlock::Kind::Heading ? 13 : 10);
                doc.TypeText(b.text);
                doc.NewParagraph();
                break;
            case ReportBlock::Kind::Table: doc.AddTable(b.rows); break;
            case ReportBlock::Kind::Picture: {
                const QImage image = QImage::fromData(b.png, "PNG");
                if (image.isNull()) break;
                // The width in cm is the picture's size at 150 dpi, capped at 11 cm. For example,
                // 1200 px gives 1200/150·2.54 = 20.32 cm, so 11 is used, while 600 px gives 10.16
                // cm.
                doc.AddPicture(b.png, image.width(), image.height(),
                               std::min(11.0, image.width() / 150.0 * 2.54));
                doc.NewParagraph();
                break;
            }
        }
    }
    // The .docx writer reports its own failure reason, which is passed on in the user message.
    if (std::string reason; !doc.Save(path, &reason)) return "无法写入“" + path + "”：" + reason;
    return {};
}

std::string SaveCheckReportPdf(const CheckReport& report, const std::string& path) {
    // Builds the whole report as a rich-text document in memory before anything is written to
    // disk.
    QTextDocument text;
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    text.setDefaultFont(font);
    QTextCursor cursor(&text);
    QTextCharFormat plain, title, heading, header;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    heading.setFontPointSize(12);
    heading.setFontWeight(QFont::Bold);
    plain.setFontPointSize(9);
    header.setFontPointSize(9);
    header.setFontWeight(QFont::Bold);
    QTextBlockFormat centred, left;
    centred.setAlignment(Qt::AlignHCenter);
    left.setTopMargin(3);
    cursor.setBlockFormat(centred);
    cursor.insertText(Q(report.title), title);
    int pictures = 0;
    for (const ReportBlock& b : report.blocks) {
        // Each block starts a new paragraph with a small top margin, so the title stays alone in
        // its centred paragraph.
        cursor.insertBlock(left);
        switch (b.kind) {
            case ReportBlock::Kind::Heading: cursor.insertText(Q(b.text), heading); break;
            case ReportBlock::Kind::Text: cursor.insertText(Q(b.text), plain); break;
            case ReportBlock::Kind::Table: {
                // A table with no rows or an empty header is skipped, since the column count comes
                // from the header row.
                if (b.rows.empty() || b.rows[0].empty()) break;
                QTextTableFormat format;
                format.setBorder(0.5);
                format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setCellPadding(2);
                format.setCellSpacing(0);
                format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                const int columns = static_cast<int>(b.rows[0].size());
                QTextTable* table =
                    cursor.insertTable(static_cast<int>(b.rows.size()), columns, format);
                // Columns are bounded by the header's count: a shorter row leaves blank cells, and
                // cells past the header's count are dropped.
                for (int row = 0; row < static_cast<int>(b.rows.size()); ++row)
                    for (int col = 0; col < columns && col < static_cast<int>(b.rows[row].size());
                         ++col)
                        table->cellAt(row, col).firstCursorPosition().insertText(
                            Q(b.rows[row][col]), row == 0 ? header : plain);
                // Inserting the table leaves the cursor inside it, so it is moved to the end to
                // place the next block after the table.
                cursor.movePosition(QTextCursor::End);
                break;
            }
            case ReportBlock::Kind::Picture: {
                const QImage image = QImage::fromData(b.png, "PNG");
                if (image.isNull()) break;
                // Numbering the resource name keeps each picture distinct when a report holds more
                // than one.
                const QUrl name(QStringLiteral("elevation%1.png").arg(++pictures));
                text.addResource(QTextDocument::ImageResource, name, image);
                QTextImageFormat picture;
                picture.setName(name.toString());
                // About 11 cm of the page's text width, as in the .docx.
                const double width = std::min(420.0, image.width() * 96.0 / 150.0);
                picture.setWidth(width);
                picture.setHeight(width * image.height() / image.width());
                cursor.insertImage(picture);
                break;
            }
        }
    }

    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setTitle(Q(report.title));
        pdf.setCreator(QStringLiteral("Kandrel_CAD"));
        text.print(&pdf);
    }
    const WriteOutcome outcome =
        WriteFileSafely(path, std::string_view(bytes.constData(), bytes.size()));
    return outcome.written ? std::string() : "无法写入“" + path + "”：" + outcome.reason;
}

std::string SaveCheckReport(const CheckReport& report, const std::string& path) {
    // The suffix is lowercased, so ".PDF" and ".Docx" are accepted as well. Any other suffix
    // returns a message and writes nothing.
    const QString suffix = QFileInfo(Q(path)).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return SaveCheckReportPdf(report, path);
    if (suffix == QLatin1String("docx")) return SaveCheckReportDocx(report, path);
    return "计算书只能保存为 .docx 或 .pdf：" + path;
}

}  // namespace kandrel
