// The cutting window's deep plan: its settings, the run off the user-interface thread with a
// progress dialog, the diagram, the cut list file and the report exports.
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QDate>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>
#include <set>

#include "cutting/cut_list_file.h"
#include "cutting/cutting_diagram.h"
#include "cutting/cutting_diagram_widget.h"
#include "cutting/cutting_window.h"
#include "cutting/docx_report.h"
#include "cutting/plan_output.h"
#include "document/number_text.h"
#include "document/safe_write.h"
#include "ui/ports.h"

namespace kandrel {

namespace {

// Files larger than 16 MiB are refused by OpenCutList after opening and before readAll, so an
// oversized file is never read into memory.
constexpr long long kMaxCutListFileBytes = 16LL * 1024 * 1024;
constexpr const char* kCutListFilter = "下料单（*.csv）|*.csv";

// Converts with QString::fromStdString, which reads the bytes as UTF-8; S below does the reverse
// for a line edit's text.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// The object name is set to the visible text so that the button can be found by that name, and
// auto-default is off so that the button does not become a default button that Enter presses.
QPushButton* PanelButton(const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(text));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Builds the right-hand pane at fixed geometry from x 712: the settings group, the summary label
// and the scrollable diagram below it. In the grid, row 0 holds the job name, row 1 holds trim,
// time limit and the remnants box in column 4, row 2 holds the other stock, and row 3 holds the
// button row across all five columns.
void CuttingWindow::BuildDeepControls() {
    auto* group = new QGroupBox(QStringLiteral("深度优化"), this);
    group->setObjectName(QStringLiteral("深度优化设置"));
    group->setGeometry(712, 8, 544, 128);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(4);
    // Puts the label in the given column and the edit at column + 1, spanning span columns, and
    // returns the edit so it can be kept in a member.
    auto field = [&](const char* label, const char* name, const char* initial, int row,
                     int column, int span) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), group), row, column);
        auto* edit = new QLineEdit(QString::fromUtf8(initial), group);
        edit->setObjectName(QString::fromUtf8(name));
        grid->addWidget(edit, row, column + 1, 1, span);
        return edit;
    };
    jobName_ = field("工程名称：", "工程名称", "", 0, 0, 4);
    trim_ = field("端头切除：", "端头切除", "0", 1, 0, 1);
    timeLimit_ = field("时间限制(秒)：", "时间限制", "10", 1, 2, 1);
    otherStock_ = field("其他原材料：", "其他原材料", "", 2, 0, 4);
    otherStock_->setPlaceholderText(QStringLiteral("如 6500x20,2200x3（长度x根数），可不填"));
    auto* buttons = new QHBoxLayout;
    QPushButton* remove = PanelButton("删除行", group);
    QPushButton* save = PanelButton("保存下料单", group);
    QPushButton* open = PanelButton("打开下料单", group);
    QPushButton* word = PanelButton("导出Word", group);
    QPushButton* pdf = PanelButton("导出PDF", group);
    useRemnants_ = new QCheckBox(QStringLiteral("用库存余料"), group);
    useRemnants_->setObjectName(QStringLiteral("用库存余料"));
    // Starts checked, but stays hidden along with the accept button until SetRemnantLink supplies
    // a link with both onHand and accept set.
    useRemnants_->setChecked(true);
    useRemnants_->setToolTip(QStringLiteral("从图形导入的型材先用余料库里同型材同颜色的余料"));
    accept_ = PanelButton("采用方案", group);
    for (QPushButton* button : {remove, save, open, word, pdf}) buttons->addWidget(button);
    grid->addWidget(useRemnants_, 1, 4);
    buttons->addWidget(accept_);
    useRemnants_->setVisible(false);
    accept_->setVisible(false);
    connect(accept_, &QPushButton::clicked, this, &CuttingWindow::AcceptPlan);
    grid->addLayout(buttons, 3, 0, 1, 5);

    // Placeholder text; DeepOptimise replaces it with the plan totals after each successful run.
    deepSummary_ = new QLabel(QStringLiteral("深度优化[2]的切割图显示在这里。"), this);
    deepSummary_->setObjectName(QStringLiteral("深度优化结果"));
    deepSummary_->setGeometry(712, 140, 544, 20);

    auto* scroll = new QScrollArea(this);
    scroll->setGeometry(712, 164, 544, 284);
    scroll->setWidgetResizable(true);
    diagram_ = new CuttingDiagramWidget(scroll);
    diagram_->setObjectName(QStringLiteral("切割图"));
    scroll->setWidget(diagram_);

    connect(remove, &QPushButton::clicked, this, &CuttingWindow::DeleteSelectedRows);
    connect(save, &QPushButton::clicked, this, &CuttingWindow::SaveCutList);
    connect(open, &QPushButton::clicked, this, &CuttingWindow::OpenCutList);
    // Both exports share one method, and the flag picks PDF (true) or Word (false).
    connect(word, &QPushButton::clicked, this, [this] { ExportDeepReport(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { ExportDeepReport(true); });
}

// This single key-to-edit table is read by both LoadSettings and SaveSettings, so the two always
// use the same keys; the job name and the remnants box are not in it and are not remembered.
std::vector<CuttingWindow::Remembered> CuttingWindow::RememberedFields() const {
    return {{"cutting/stock", stock_},           {"cutting/kerf", kerf_},
            {"cutting/minReturn", minReturn_},   {"cutting/trim", trim_},
            {"cutting/otherStock", otherStock_}, {"cutting/timeLimit", timeLimit_}};
}

void CuttingWindow::LoadSettings() {
    if (!settings_) return;
    // Only keys already stored overwrite an edit, so on a first run each field keeps the initial
    // text given in BuildDeepControls.
    for (const Remembered& r : RememberedFields())
        if (settings_->contains(r.key)) r.edit->setText(settings_->value(r.key).toString());
}

void CuttingWindow::SaveSettings() const {
    if (!settings_) return;
    // sync writes the values out at once rather than waiting for the settings object to flush them
    // later.
    for (const Remembered& r : RememberedFields()) settings_->setValue(r.key, r.edit->text());
    settings_->sync();
}

// Validation errors and plan errors both return before any member is touched, so the previous
// plan, diagram and summary stay as they were.
void CuttingWindow::DeepOptimise() {
    auto refuse = [&](const std::string& text) {
        messages_.Show(kErrorTitle, text, MessageButtons::Ok, MessageIcon::Critical);
    };
    std::string error;
    CuttingRequest request = RequestFromCutList(
        list_, {S(stock_), S(kerf_), S(minReturn_), S(trim_), S(otherStock_)}, &error);
    if (!error.empty()) return refuse(error);
    if (request.pieces.empty())
        return refuse("下料单里没有要切的下料尺寸，请先添加下料尺寸和根数。");
    // The default holds the request unchanged, its stock count and an empty third part; it is
    // replaced only when all three remnant conditions below hold.
    RemnantRequest withRemnants{request, static_cast<int>(request.stock.size()), {}};
    if (remnants_.onHand && !imported_.profile.empty() && useRemnants_->isChecked())
        withRemnants = WithRemnants(request, remnants_.onHand(imported_));
    request = withRemnants.request;
    // The negated test also catches NaN and text that reads as zero or less; for example "0" gives
    // 10 s and "5000" is capped at 3600 s.
    double seconds = ReadReal(S(timeLimit_));
    if (!(seconds > 0)) seconds = 10;
    seconds = std::min(seconds, 3600.0);
    CuttingPlan plan = RunWithProgress(request, seconds);
    if (!plan.error.empty()) return refuse(plan.error);
    // The request actually optimised (with any remnants added), the plan and the remnant request
    // are stored together, because AcceptPlan and ExportDeepReport read them as a set.
    deepRequest_ = request;
    deepPlan_ = plan;
    remnantRequest_ = withRemnants;
    remnantsNote_ = RemnantsUsedText(withRemnants, plan);
    // A new plan has not been accepted yet, so AcceptPlan will take it even if the previous plan
    // was accepted.
    accepted_ = false;
    diagram_->SetPlan(request, plan, MarksByTenths(marks_));
    deepSummary_->setText(
        Q(PlanTotalsText(plan) +
          (plan.provenOptimal ? "，已证明最优"
                              : "，下界" + FormatReal(plan.lowerBound) + "，未证明最优") +
          (remnantsNote_.empty() ? "" : "；用库存余料 " + remnantsNote_)));
    deepSummary_->setToolTip(deepSummary_->text());
    // Settings are saved only after a successful run, so text that failed validation is not
    // remembered.
    SaveSettings();
}

// The search runs on a QtConcurrent pool thread while this method blocks in the modal dialog. The
// optimiser's progress callback writes the latest figures into Shared under its mutex, and a 100
// ms timer on the UI thread reads them to refresh the label and bar.
CuttingPlan CuttingWindow::RunWithProgress(const CuttingRequest& request, double seconds) {
    struct Shared {
        std::mutex mutex;
        CuttingProgress latest;
        bool any = false;
    };
    auto shared = std::make_shared<Shared>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);

    QProgressDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("深度优化"));
    dialog.setLabelText(QStringLiteral("正在计算……"));
    dialog.setCancelButtonText(QStringLiteral("停止并采用当前最好方案"));
    // The range is in tenths of a second and matches the 100 ms tick, so a 10 s limit gives a
    // range of 0 to 100.
    dialog.setRange(0, static_cast<int>(seconds * 10));
    dialog.setMinimumDuration(0);
    // With auto-close and auto-reset off, the bar reaching its maximum at the time limit does not
    // close or reset the dialog while the search is still finishing.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(360);

    QFutureWatcher<CuttingPlan> watcher;
    // Accepting the dialog when the future finishes is what ends exec below.
    connect(&watcher, &QFutureWatcher<CuttingPlan>::finished, &dialog, &QDialog::accept);
    connect(&dialog, &QProgressDialog::canceled, &dialog, [cancel] { cancel->store(true); });
    // The optimiser reports only when its plan or bound improves; the clock and the bar move
    // on every tick so that a long search visibly goes on.
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    connect(&tick, &QTimer::timeout, &dialog, [&] {
        const double elapsed = clock.elapsed() / 1000.0;
        std::string text = "正在计算……";
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->any) {
                const CuttingProgress& p = shared->latest;
                // The gap is shown clamped at zero, so a bound above the cost never appears as a
                // negative gap.
                const double gap = p.cost - p.lowerBound;
                text = "当前最好：" + FormatInt(p.bars) + "根（目标值" + FormatReal(p.cost) +
                       "）\n下界：" + FormatReal(p.lowerBound) +
                       "    差距：" + FormatReal(gap > 0 ? gap : 0);
            }
        }
        dialog.setLabelText(Q(text + "\n用时：" + FormatFixed(elapsed, 1) + "秒 / 限时" +
                              FormatReal(seconds) + "秒"));
        // Capped at the maximum, because the search may run a little past the time limit.
        dialog.setValue(std::min(dialog.maximum(), static_cast<int>(elapsed * 10)));
    });
    tick.start(100);

    CuttingOptions options;
    options.timeLimitSeconds = seconds;
    // A raw pointer is enough here, because this method waits for the search before cancel goes
    // out of scope.
    options.cancel = cancel.get();
    options.progress = [shared](const CuttingProgress& p) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->latest = p;
        shared->any = true;
    };
    // The request and options are copied into the task, so the worker does not touch the caller's
    // request.
    watcher.setFuture(QtConcurrent::run([request, options] { return OptimiseCutting(request, options); }));
    // If the search is already done, exec is skipped so the method does not wait on a dialog.
    if (!watcher.isFinished()) dialog.exec();
    // Cancelling closes the dialog at once; the search stops at its next check.
    cancel->store(true);
    // Blocking until the result is in makes sure the worker has stopped before the locals it
    // reaches through options are destroyed.
    watcher.waitForFinished();
    return watcher.result();
}

void CuttingWindow::SetRemnantLink(RemnantLink link) {
    remnants_ = std::move(link);
    // The checkbox and the accept button are shown only when the link can both report remnants on
    // hand and record an acceptance.
    const bool on = remnants_.onHand && remnants_.accept;
    useRemnants_->setVisible(on);
    accept_->setVisible(on);
}

// It refuses when there is no plan, when the plan has already been accepted, or when there is no
// accept callback or imported profile. Only then does it ask about leftovers and pass the used and
// left remnants to the link.
void CuttingWindow::AcceptPlan() {
    auto tell = [&](const std::string& text, MessageIcon icon) {
        messages_.Show("采用方案", text, MessageButtons::Ok, icon);
    };
    if (deepPlan_.patterns.empty())
        return tell("请先点深度优化[2]算出方案，再采用。", MessageIcon::Information);
    if (accepted_) return tell("这个方案已经采用过了。", MessageIcon::Information);
    if (!remnants_.accept || imported_.profile.empty())
        return tell("余料库按型材记账：请先用“从图形导入”导入一种型材的下料，优化后再采用。",
                    MessageIcon::Information);
    // The remnants the plan takes from stock are fixed by the stored remnant request; only the
    // list of leftovers can be dropped by the user's answer.
    const std::vector<std::pair<long long, int>> used = RemnantsUsed(remnantRequest_, deepPlan_);
    std::vector<std::pair<long long, int>> left = RemnantsLeft(deepPlan_);
    if (!left.empty()) {
        std::string list;
        // Lengths are held in tenths and divided by kTenthsPerMillimetre to show millimetres;
        // entries are joined with "、".
        for (auto [length, bars] : left)
            list += (list.empty() ? "" : "、") +
                    FormatReal(static_cast<double>(length) / kTenthsPerMillimetre) + "mm×" +
                    FormatInt(bars);
        const MessageAnswer answer = messages_.Show(
            "采用方案",
            "本方案留下余料（不短于最小交库长）：" + list + "\n是：存入余料库\n否：不存\n取消：不采用",
            MessageButtons::YesNoCancel, MessageIcon::Question);
        // Cancel leaves the plan unaccepted and sends nothing to the remnant store.
        if (answer == MessageAnswer::Cancel) return;
        // Any answer other than Yes still accepts the plan, but with no leftovers stored.
        if (answer != MessageAnswer::Yes) left.clear();
    }
    // An empty string means success; on failure accepted_ stays false, so the user can try again.
    const std::string failure = remnants_.accept(imported_, used, left);
    if (!failure.empty()) return tell(failure, MessageIcon::Warning);
    accepted_ = true;
    std::string done = "方案已采用。";
    if (!remnantsNote_.empty()) done += "\n已从余料库取出：" + remnantsNote_;
    if (!left.empty()) done += "\n余料已存入余料库。";
    tell(done, MessageIcon::Information);
}

// The set orders rows from highest to lowest, so deleting one row never shifts a row still waiting
// to be deleted. It also merges the several selected cells of one row into one entry. View row r
// is list row r + 1.
void CuttingWindow::DeleteSelectedRows() {
    std::set<int, std::greater<>> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedIndexes())
        rows.insert(index.row() + 1);
    // With no selection, the current cell's row is deleted instead.
    if (rows.empty() && grid_->currentIndex().isValid()) rows.insert(grid_->currentIndex().row() + 1);
    if (rows.empty()) return;
    // All deletions go through one Change call.
    model_.Change([&](CutList& list) {
        for (int row : rows) list.DeleteRow(row);
    });
}

void CuttingWindow::SaveCutList() {
    std::optional<std::string> path = files_.Show(
        {FileDialogRequest::Save, kCutListFilter, "csv", "下料单.csv", "保存下料单"});
    if (!path) return;
    // The CSV carries both the list and the marks, so reopening the file restores the marks.
    const WriteOutcome outcome = WriteFileSafely(*path, CutListCsv(list_, marks_));
    if (!outcome.written)
        messages_.Show(kErrorTitle, "下料单无法保存到“" + *path + "”：" + outcome.reason,
                       MessageButtons::Ok, MessageIcon::Critical);
}

void CuttingWindow::OpenCutList() {
    std::optional<std::string> path =
        files_.Show({FileDialogRequest::Open, kCutListFilter, "csv", "", "打开下料单"});
    if (!path) return;
    auto refuse = [&](const std::string& text) {
        messages_.Show(kErrorTitle, text, MessageButtons::Ok, MessageIcon::Critical);
    };
    QFile file(Q(*path));
    if (!file.open(QIODevice::ReadOnly)) return refuse("无法打开“" + *path + "”。");
    // The size is checked on the opened file before readAll.
    if (file.size() > kMaxCutListFileBytes) return refuse("“" + *path + "”太大，不像是下料单。");
    const QByteArray bytes = file.readAll();
    std::string error;
    const std::string text =
        DecodeTextFile(std::string_view(bytes.constData(), bytes.size()), &error);
    if (!error.empty()) return refuse("“" + *path + "”：" + error);
    // kandrel-shop's list holds every profile of a job: the user picks the one to cut.
    CutListRows rows;
    if (IsShopCutList(text)) {
        const std::vector<std::string> profiles = ShopCutListProfiles(text);
        std::string profile;
        // With one profile or none, no question is asked and profile stays empty for
        // ShopCutListRows.
        if (profiles.size() > 1) {
            QStringList items;
            for (const std::string& p : profiles) items << Q(p);
            bool ok = false;
            const QString chosen = QInputDialog::getItem(
                this, QStringLiteral("打开下料单"), QStringLiteral("型材："), items, 0, false, &ok);
            // Dismissing the profile choice leaves the current list untouched.
            if (!ok) return;
            profile = chosen.toStdString();
        }
        rows = ShopCutListRows(text, profile, &error);
        if (!error.empty()) return refuse("“" + *path + "”：" + error);
    } else {
        rows = ParseCutListText(text);
    }
    // Marks and the imported profile are cleared only after parsing has succeeded. Clearing
    // imported_ makes AcceptPlan refuse until the next import. When several rows share a length,
    // the last row's mark wins.
    marks_.clear();
    imported_ = {};
    for (const CutListFileRow& row : rows)
        if (!row.mark.empty()) marks_[row.length] = row.mark;
    model_.Change([&](CutList& list) {
        list.Clear();
        for (const CutListFileRow& row : rows) {
            // The index is the row count before appending, so each new row is labelled with its
            // own number and its cells are set at that position.
            const int index = list.RowCount();
            list.AppendRow(FormatInt(index));
            list.SetCell(index, kLengthColumn, row.length);
            list.SetCell(index, kQuantityColumn, row.quantity);
        }
    });
}

// Reads the fields and the list as they are now; the plan passed alongside it comes from the last
// run.
DeepReportHeader CuttingWindow::ReportHeader() const {
    DeepReportHeader header;
    header.jobName = S(jobName_);
    header.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    header.stock = S(stock_);
    // Other stock is appended with a full-width comma only when it is filled in.
    if (!S(otherStock_).empty()) header.stock += "，" + S(otherStock_);
    header.kerf = S(kerf_);
    header.minReturn = S(minReturn_);
    header.trim = S(trim_);
    // Starts at row 1, so list row 0 is left out of the report's size list.
    for (int row = 1; row < list_.RowCount(); ++row)
        header.rows.emplace_back(list_.Cell(row, kLengthColumn), list_.Cell(row, kQuantityColumn));
    header.marks = marks_;
    return header;
}

void CuttingWindow::ExportDeepReport(bool pdf) {
    if (deepPlan_.patterns.empty()) {
        messages_.Show(kOptimiseTitle, "请先点深度优化[2]算出方案，再导出。", MessageButtons::Ok,
                       MessageIcon::Information);
        return;
    }
    // The default file name is the job name, or 切割下料表 when no job name is given, plus the chosen
    // extension.
    const std::string name =
        (S(jobName_).empty() ? std::string("切割下料表") : S(jobName_)) + (pdf ? ".pdf" : ".docx");
    std::optional<std::string> path = files_.Show(
        {FileDialogRequest::Save, pdf ? "PDF文件（*.pdf）|*.pdf" : "Word文档（*.docx）|*.docx",
         pdf ? "pdf" : "docx", name, pdf ? "导出PDF" : "导出Word"});
    if (!path) return;
    std::string failure;
    // The PDF path returns its own message; for Word, the document is built first and then saved,
    // and a failed save is turned into the message here.
    if (pdf) {
        failure = SaveDeepReportPdf(*path, ReportHeader(), deepRequest_, deepPlan_);
    } else {
        DocxReport document(*path, nullptr);
        WriteDeepReport(document, ReportHeader(), deepRequest_, deepPlan_);
        if (std::string reason; !document.Save(*path, &reason))
            failure = "切割下料表无法保存到“" + *path + "”：" + reason;
    }
    if (!failure.empty())
        messages_.Show(kErrorTitle, failure, MessageButtons::Ok, MessageIcon::Critical);
}

}  // namespace kandrel
