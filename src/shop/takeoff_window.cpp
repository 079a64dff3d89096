/*
 * Builds the shop papers for a drawing's windows and doors: the take-off dialog, the quotation,
 * the hand-over of one profile's pieces to the cutting window and that window's link to the
 * remnant store. Each entry point opens a ProfileLibrary, computes a Takeoff from the selected
 * units, and turns it into a MaterialSheet or Quotation through a SeriesLookup that reads series
 * from that library. Library errors can surface during that computation, so Ok() is checked again
 * after it and not only after opening. TakeoffWindow keeps the takeoff and sheet, rebuilds the
 * sheet when kerf or trim change, and plans pieces on bars only when labels or the saw list first
 * ask for it.
 */
#include "shop/takeoff_window.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <set>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/workbench.h"
#include "document/number_text.h"
#include "document/order_data.h"
#include "document/safe_write.h"
#include "document/unit_properties.h"
#include "shop/piece_papers.h"
#include "shop/price_list.h"
#include "shop/quotation.h"
#include "shop/remnant_store.h"

namespace kandrel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Rounds to one decimal place, half away from zero, before formatting, so every length shown or
// used as a key is written the same way.
std::string Mm(double v) { return FormatReal(RoundHalfAway(v, 1)); }

// Builds a read-only table with one row per inner vector; a row shorter than the header leaves its
// trailing cells empty.
QTableWidget* Grid(QWidget* parent, const QStringList& header,
                   const std::vector<std::vector<std::string>>& rows) {
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), header.size(), parent);
    grid->setHorizontalHeaderLabels(header);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            grid->setItem(r, c, new QTableWidgetItem(Q(rows[r][c])));
    grid->resizeColumnsToContents();
    return grid;
}

// The same text fills the dialog's profile selector and the chooser in ChooseProfileToCut, which
// maps the chosen text back to its profile.
std::string ProfileTitle(const ProfileLine& p) {
    return p.series + " / " + p.code + " " + p.name + "（" + FormatInt(p.pieceCount) + " 支）";
}

}  // namespace

// Always returns a library object, even one that failed, so callers must check Ok() before using
// it; the failure has already been shown here.
std::unique_ptr<ProfileLibrary> OpenProfileLibrary(MessagePort& messages) {
    // Asked once per run when the server wants it, kept in memory only.
    static std::string password;
    LibraryLocation where = ConfiguredLibraryLocation();
    where.password = password;
    auto library = std::make_unique<ProfileLibrary>(where);
    // Asks for a password only for a server location whose error text mentions "password"; a local
    // library or any other error goes straight to the message.
    if (!library->Ok() && where.Server() &&
        library->LastError().find("password") != std::string::npos) {
        bool ok = false;
        const QString typed = QInputDialog::getText(
            nullptr, QStringLiteral("型材库服务器"),
            Q("请输入 " + where.Describe() + " 的密码（不会保存）："), QLineEdit::Password, {},
            &ok);
        if (ok) {
            where.password = typed.toStdString();
            library = std::make_unique<ProfileLibrary>(where);
            // The typed password is remembered only when the retry succeeds, so a wrong one is
            // asked again next time.
            if (library->Ok()) password = where.password;
        }
    }
    if (!library->Ok())
        messages.Show("数据中心", library->LastError(), MessageButtons::Ok, MessageIcon::Warning);
    return library;
}

SeriesLookup LibraryLookup(ProfileLibrary& library) {
    // The lookup holds a reference to the library, which must outlive every use of the returned
    // function, including lazy ones such as TakeoffWindow::PiecePlan.
    return [&library](const std::string& name) { return library.Load(name); };
}

Takeoff DrawingTakeoff(const Workbench& bench, ProfileLibrary& library) {
    return ComputeTakeoff(bench.table,
                          SelectedUnits(bench.table, bench.state.selectionMarks),
                          LibraryLookup(library));
}

// Rows are (length, quantity) per piece. Marks are keyed by the rounded length, so pieces that
// round to the same length share one mark. Example: two 1200.0 mm pieces from units C1 and C2 give
// the mark "angle C1；angle C2".
CutImport CutImportOf(const Takeoff& takeoff, const ProfileLine& profile) {
    CutImport out{Mm(profile.stockLength), {}, {}, {}, profile.series, profile.code, {}, {}};
    for (const CutPiece& p : PiecesOfProfile(takeoff, profile.series, profile.code)) {
        out.rows.emplace_back(Mm(p.length), FormatInt(p.quantity));
        std::string& mark = out.marks[Mm(p.length)];
        mark += (mark.empty() ? "" : "；") + AngleText(p) + " " + p.unit;
    }
    return out;
}

std::optional<CutImport> ChooseProfileToCut(QWidget* parent, const Workbench& bench,
                                            ProfileLibrary& library, MessagePort& messages) {
    // Checked before and again after the take-off, because loading a series can break a library
    // that opened fine.
    if (!library.Ok()) return std::nullopt;  // OpenProfileLibrary has said why
    const Takeoff takeoff = DrawingTakeoff(bench, library);
    if (!library.Ok()) {
        messages.Show("从图形导入", library.LastError(), MessageButtons::Ok, MessageIcon::Critical);
        return std::nullopt;
    }
    const MaterialSheet sheet = BuildMaterialSheet(takeoff, LibraryLookup(library),
                                                   CuttingWindowBarSettings());
    if (sheet.profiles.empty()) {
        messages.Show("从图形导入", "图中没有可下料的门窗：请在“门窗特性”中为门窗指定系列。",
                      MessageButtons::Ok, MessageIcon::Information);
        return std::nullopt;
    }
    QStringList titles;
    for (const ProfileLine& p : sheet.profiles) titles << Q(ProfileTitle(p));
    bool ok = false;
    // Not editable and starting at item 0, so a confirmed choice is always one of the titles.
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("从图形导入"),
                                                 QStringLiteral("型材："), titles, 0, false, &ok);
    if (!ok) return std::nullopt;
    CutImport pieces =
        CutImportOf(takeoff, sheet.profiles[static_cast<std::size_t>(titles.indexOf(chosen))]);
    // The colour the units of that series agree on; remnants of mixed colours are not kept
    // apart by colour.
    std::set<std::string> colours;
    // Goes through every unit number the table yields and compares series by name.
    for (int unit : UnitNumbers(bench.table)) {
        const UnitProperties props = ReadUnitProperties(bench.table, unit);
        if (props.series == pieces.series) colours.insert(props.color);
    }
    // With no matching unit, or units of several colours, the colour stays as CutImportOf left it.
    if (colours.size() == 1) pieces.colour = *colours.begin();
    pieces.jobName = OrderTitle(ReadOrderData(bench.table));
    // Remnants name the order they were cut for, else the drawing.
    pieces.source = pieces.jobName.empty()
                        ? QFileInfo(Q(bench.state.drawingPath)).completeBaseName().toStdString()
                        : pieces.jobName;
    return pieces;
}

// `open` is called again each time either callback runs; a null result means the library is not
// available for that call.
RemnantLink LibraryRemnantLink(std::function<ProfileLibrary*()> open) {
    RemnantLink link;
    link.onHand = [open](const CutImport& of) {
        std::vector<StockRemnant> stock;
        if (ProfileLibrary* library = open())
            for (const Remnant& r : RemnantsOf(*library, of.series, of.profile, of.colour))
                stock.push_back({r.id, std::llround(r.length * kTenthsPerMillimetre), r.count,
                                 (r.source.empty() ? r.stored : r.source + " " + r.stored)});
        return stock;
    };
    link.accept = [open](const CutImport& of, const std::vector<std::pair<long long, int>>& used,
                         const std::vector<std::pair<long long, int>>& left) -> std::string {
        ProfileLibrary* library = open();
        if (!library) return "型材库无法打开，方案没有采用。";
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        std::vector<Remnant> kept;
        // Each (length, bars) pair left over becomes a new remnant of this series, profile and
        // colour, dated today in ISO form and with id 0.
        for (auto [length, bars] : left)
            kept.push_back({0, of.series, of.profile, of.colour,
                            static_cast<double>(length) / kTenthsPerMillimetre, bars, of.source,
                            today, 0});
        std::string error;
        // The used pieces and the new remnants go to the store in one call; whatever TakeRemnants
        // writes into `error` is what the cutting window receives.
        TakeRemnants(*library, used, kept, error);
        return error;
    };
    return link;
}

void SaveQuotationOfDrawing(Workbench& bench) {
    MessagePort& messages = bench.ports.messages;
    auto tell = [&messages](const std::string& text, MessageIcon icon) {
        messages.Show("报价单", text, MessageButtons::Ok, icon);
    };
    // The library is a local of this function and lives through pricing, so the lookup made from
    // it stays valid.
    std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(messages);
    if (!library->Ok()) return;
    const Quotation quote =
        ComputeQuotation(bench.table, SelectedUnits(bench.table, bench.state.selectionMarks),
                         LibraryLookup(*library), LoadPriceList(*library),
                         CuttingWindowBarSettings());
    // A library that broke while being read would price units with pieces missing.
    if (!library->Ok()) return tell(library->LastError(), MessageIcon::Critical);
    if (quote.lines.empty())
        return tell("图中没有可报价的门窗：请在“门窗特性”中为门窗指定系列。",
                    MessageIcon::Information);
    const QFileInfo drawing(Q(bench.state.drawingPath));
    // An unsaved drawing has no base name, so the suggested file becomes "报价单.pdf" instead of
    // "-报价单.pdf".
    const QString base = drawing.completeBaseName().isEmpty()
                             ? QStringLiteral("报价单")
                             : drawing.completeBaseName() + QStringLiteral("-报价单");
    // The filter string lists description and pattern pairs separated by "|", and "pdf" is the
    // default extension.
    const std::optional<std::string> path = bench.ports.fileDialog.Show(
        {FileDialogRequest::Save,
         "PDF文件（*.pdf）|*.pdf|Word文档（*.docx）|*.docx|CSV文件（*.csv）|*.csv", "pdf",
         (base + QStringLiteral(".pdf")).toStdString(), "保存报价单"});
    if (!path) return;
    // The header carries the order's fields followed by the drawing's file name.
    QuoteHeader header{OrderFields(ReadOrderData(bench.table))};
    header.fields.emplace_back("图形", drawing.fileName().toStdString());
    // SaveQuotation returns an empty string on success and otherwise the text to show.
    if (const std::string failure = SaveQuotation(quote, bench.table, header, *path);
        !failure.empty())
        return tell(failure, MessageIcon::Critical);
    std::string done = "报价单已保存到“" + *path + "”。\n共 " +
                       FormatInt(static_cast<long long>(quote.lines.size())) + " 项，总价 " +
                       Money(quote.gross) + " " + quote.currency + "。";
    // Each quotation note is added on its own line after the total.
    for (const std::string& n : quote.notes) done += "\n注：" + n;
    tell(done, MessageIcon::Information);
}

BarSettings CuttingWindowBarSettings() {
    // The cutting window's own settings file and keys.
    QSettings settings(QStringLiteral("Kandrel"), QStringLiteral("KandrelCAD"));
    BarSettings bars;
    bool ok = false;
    // Values are read as text and parsed; a missing, unparsable or negative value leaves the
    // BarSettings default in place.
    const double kerf = settings.value(QStringLiteral("cutting/kerf")).toString().toDouble(&ok);
    if (ok && kerf >= 0) bars.kerf = kerf;
    const double trim = settings.value(QStringLiteral("cutting/trim")).toString().toDouble(&ok);
    if (ok && trim >= 0) bars.trim = trim;
    return bars;
}

void OpenTakeoffWindow(Workbench& bench, QWidget* parent) {
    // The library stays alive on this stack frame until exec() returns, which the window's lookup_
    // and lazy PiecePlan rely on.
    std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(bench.ports.messages);
    if (!library->Ok()) return;
    TakeoffWindow dialog(bench, *library, CuttingWindowBarSettings(), parent);
    // A failed window has already shown its error in the constructor, so it is not opened.
    if (!dialog.Failed()) dialog.exec();
}

TakeoffWindow::TakeoffWindow(Workbench& bench, ProfileLibrary& library, BarSettings bars,
                             QWidget* parent)
    : QDialog(parent), bench_(bench), lookup_(LibraryLookup(library)) {
    setObjectName(QStringLiteral("下料单"));
    setWindowTitle(QStringLiteral("下料单"));
    resize(960, 560);
    // Computed before the Ok() check, since reading series during the take-off is what can make
    // the library fail.
    takeoff_ = DrawingTakeoff(bench, library);
    sheet_ = BuildMaterialSheet(takeoff_, lookup_, bars);
    // BuildMaterialSheet gives no order data, so the order is read from the table separately;
    // SetBarSettings repeats this step.
    sheet_.order = ReadOrderData(bench.table);
    if (!library.Ok()) {
        failed_ = true;
        // On failure both lists are emptied so no partial cut list reaches the shop, and failed_
        // blocks any later recount.
        takeoff_ = {};
        sheet_ = {};
        bench.ports.messages.Show("下料单", library.LastError(), MessageButtons::Ok,
                                  MessageIcon::Critical);
    }
    // Lines left out of the sheet also go to the command log, each ending with CRLF.
    for (const std::string& line : sheet_.notes) bench.ports.commandLog.Append(line + "\r\n");

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_, 1);

    auto* settings = new QHBoxLayout;
    auto field = [this, settings](const char* label, double value) {
        settings->addWidget(new QLabel(QString::fromUtf8(label), this));
        auto* edit = new QLineEdit(Q(Mm(value)), this);
        edit->setObjectName(QString::fromUtf8(label));
        edit->setMaximumWidth(80);
        settings->addWidget(edit);
        // Both edits share this handler, which reads both fields. kerf_ and trim_ are only
        // assigned after `field` returns, but the handler runs only when editing finishes, so by
        // then both exist. Nothing changes unless both values parse and neither is negative.
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            bool kerfOk = false, trimOk = false;
            const double kerf = kerf_->text().trimmed().toDouble(&kerfOk);
            const double trim = trim_->text().trimmed().toDouble(&trimOk);
            if (kerfOk && trimOk && kerf >= 0 && trim >= 0) SetBarSettings({kerf, trim});
        });
        return edit;
    };
    kerf_ = field("锯口(mm)：", bars.kerf);
    trim_ = field("端头切除(mm)：", bars.trim);
    settings->addWidget(new QLabel(QStringLiteral("原料按各型材的料长；斜角料长度为长尖尺寸"), this));
    settings->addStretch();
    layout->addLayout(settings);

    auto* row = new QHBoxLayout;
    profiles_ = new QComboBox(this);
    profiles_->setObjectName(QStringLiteral("型材选择"));
    auto* cut = new QPushButton(QStringLiteral("送往线材优化"), this);
    // Fill finds this button by its object name to enable or disable it.
    cut->setObjectName(QStringLiteral("送往线材优化"));
    auto* docx = new QPushButton(QStringLiteral("导出Word"), this);
    auto* csv = new QPushButton(QStringLiteral("导出CSV"), this);
    auto* labels = new QPushButton(QStringLiteral("打印标签"), this);
    labels->setObjectName(QStringLiteral("打印标签"));
    auto* sawList = new QPushButton(QStringLiteral("锯切单"), this);
    sawList->setObjectName(QStringLiteral("锯切单"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    row->addWidget(new QLabel(QStringLiteral("型材："), this));
    row->addWidget(profiles_, 1);
    row->addWidget(cut);
    row->addWidget(docx);
    row->addWidget(csv);
    row->addWidget(labels);
    row->addWidget(sawList);
    row->addWidget(close);
    layout->addLayout(row);
    connect(cut, &QPushButton::clicked, this, &TakeoffWindow::SendToCutting);
    connect(docx, &QPushButton::clicked, this, &TakeoffWindow::ExportDocx);
    connect(csv, &QPushButton::clicked, this, &TakeoffWindow::ExportCsv);
    connect(labels, &QPushButton::clicked, this, &TakeoffWindow::PrintLabels);
    connect(sawList, &QPushButton::clicked, this, &TakeoffWindow::WriteSawList);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Fills the tabs and the selector from the sheet just computed.
    Fill();
}

void TakeoffWindow::SetBarSettings(BarSettings bars) {
    // Compared exactly against the sheet's current values; unchanged or failed windows do nothing.
    if (failed_ || (bars.kerf == sheet_.bars.kerf && bars.trim == sheet_.bars.trim)) return;
    sheet_ = BuildMaterialSheet(takeoff_, lookup_, bars);
    sheet_.order = ReadOrderData(bench_.table);
    // The cached plan was laid out with the old kerf and trim, so it is dropped and rebuilt on
    // next use.
    plan_.reset();
    // Writes the values back in the one-decimal rounded form.
    kerf_->setText(Q(Mm(bars.kerf)));
    trim_->setText(Q(Mm(bars.trim)));
    Fill();
}

void TakeoffWindow::Fill() {
    // The open tab is remembered so a recount keeps the user on the same page; on the first fill
    // it is -1 and becomes 0 below.
    const int current = tabs_->currentIndex();
    while (tabs_->count()) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        // removeTab does not delete the page widget, so each page is deleted here.
        delete page;
    }
    std::vector<std::vector<std::string>> pieces;
    for (const CutPiece& c : sheet_.cuts) {
        std::string name;
        // If several profiles match, the last one's name is used; with no match the name stays
        // empty.
        for (const ProfileLine& p : sheet_.profiles)
            if (p.series == c.series && p.code == c.profile) name = p.name;
        pieces.push_back({c.series, c.profile, name, Mm(c.length), FormatInt(c.quantity),
                          AngleText(c), c.unit});
    }
    tabs_->addTab(Grid(tabs_, {"系列", "型材", "名称", "长度(mm，斜角为长尖)", "支数", "角度", "位置"},
                       pieces),
                  QStringLiteral("下料单"));
    std::vector<std::vector<std::string>> glass;
    for (const GlassLine& g : sheet_.glass)
        glass.push_back({g.unit, g.position, g.spec, Mm(g.width) + "×" + Mm(g.height),
                         FormatInt(g.quantity), FormatFixed(RoundHalfAway(g.area, 2), 2)});
    // The glass tab always ends with a total row, even when there is no glass.
    glass.push_back({"合计", "", "", "", "", FormatFixed(RoundHalfAway(sheet_.glassArea, 2), 2)});
    tabs_->addTab(Grid(tabs_, {"编号", "位置", "玻璃", "尺寸 宽×高", "数量(块)", "面积(m²)"}, glass),
                  QStringLiteral("玻璃"));
    std::vector<std::vector<std::string>> hardware;
    for (const HardwareLine& h : sheet_.hardware)
        hardware.push_back({h.item, FormatReal(RoundHalfAway(h.quantity, 2)), h.measure, h.hand});
    tabs_->addTab(Grid(tabs_, {"五金", "数量", "单位", "开向"}, hardware), QStringLiteral("五金"));
    std::vector<std::vector<std::string>> summary;
    for (const ProfileLine& p : sheet_.profiles)
        summary.push_back({p.series, p.code, p.name, Mm(p.stockLength), FormatInt(p.pieceCount),
                           Mm(p.totalLength), p.bars < 0 ? "料长不足" : FormatInt(p.bars),
                           FormatFixed(RoundHalfAway(p.weight, 2), 2),
                           FormatFixed(RoundHalfAway(p.cost, 2), 2)});
    tabs_->addTab(Grid(tabs_, {"系列", "型材", "名称", "料长(mm)", "支数", "净长(mm)", "原料(支)",
                               "重量(kg)", "金额（按原料）"},
                       summary),
                  QStringLiteral("材料汇总"));
    std::vector<std::vector<std::string>> notes;
    for (const std::string& n : sheet_.notes) notes.push_back({n});
    // The tab title carries the count of notes, for example "未计入（3）".
    tabs_->addTab(Grid(tabs_, {"说明"}, notes),
                  QStringLiteral("未计入（%1）").arg(sheet_.notes.size()));
    tabs_->setCurrentIndex(std::max(current, 0));

    const int chosen = profiles_->currentIndex();
    profiles_->clear();
    for (const ProfileLine& p : sheet_.profiles) profiles_->addItem(Q(ProfileTitle(p)));
    // The chosen profile is kept by position only while that position still exists in the refilled
    // list.
    if (chosen >= 0 && chosen < profiles_->count()) profiles_->setCurrentIndex(chosen);
    if (auto* cut = findChild<QPushButton*>(QStringLiteral("送往线材优化")))
        cut->setEnabled(!sheet_.profiles.empty());
}

void TakeoffWindow::ExportDocx() {
    FileDialogRequest request{FileDialogRequest::Save, "Word 文档（*.docx）|*.docx", "docx",
                              "材料汇总", "导出材料汇总"};
    const std::optional<std::string> path = bench_.ports.fileDialog.Show(request);
    if (!path) return;
    // The reason is filled by WriteMaterialSheetDocx and shown together with the path.
    if (std::string reason; !WriteMaterialSheetDocx(sheet_, *path, &reason))
        bench_.ports.messages.Show("下料单", "无法写入文件 " + *path + "：" + reason,
                                   MessageButtons::Ok, MessageIcon::Warning);
}

void TakeoffWindow::ExportCsv() {
    FileDialogRequest request{FileDialogRequest::Save, "CSV 表格（*.csv）|*.csv", "csv",
                              "材料汇总", "导出材料汇总"};
    const std::optional<std::string> path = bench_.ports.fileDialog.Show(request);
    if (!path) return;
    // The CSV text is built in full first and then written with WriteFileSafely.
    const WriteOutcome outcome = WriteFileSafely(*path, MaterialSheetCsv(sheet_));
    if (!outcome.written)
        bench_.ports.messages.Show("下料单", "无法写入文件 " + *path + "：" + outcome.reason,
                                   MessageButtons::Ok, MessageIcon::Warning);
}

void TakeoffWindow::SendToCutting() {
    const int i = profiles_->currentIndex();
    // Does nothing when nothing is selected or the selector is out of step with the sheet.
    if (i < 0 || i >= static_cast<int>(sheet_.profiles.size())) return;
    CuttingWindow window(this);
    CutImport pieces = CutImportOf(takeoff_, sheet_.profiles[static_cast<std::size_t>(i)]);
    // The job name comes from the order read into the sheet, not from the table again.
    pieces.jobName = OrderTitle(sheet_.order);
    window.ImportPieces(pieces);
    window.exec();
}

const ShopPlan& TakeoffWindow::PiecePlan() {
    // Built on first use and shared by the labels and the saw list until SetBarSettings resets it;
    // this is the call that keeps lookup_ in use after construction.
    if (!plan_) plan_ = PlanTakeoff(bench_.table, takeoff_, lookup_, sheet_.bars, this);
    return *plan_;
}

void TakeoffWindow::PrintLabels() { RunPrintLabels(bench_, this, &PiecePlan()); }

void TakeoffWindow::WriteSawList() { RunSawList(bench_, this, &PiecePlan()); }

}  // namespace kandrel
