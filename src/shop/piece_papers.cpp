/*
 * Drives the label and saw-list commands from planning to file. A plan is either given or worked
 * out from the drawing: the profile library is read, the drawing copied, and PlanPieces run on a
 * worker thread behind PlanWithProgress. NothingToWrite then screens the plan, the file dialog
 * port supplies a path, the writer produces the file, and the command log records it. The chosen
 * label stock is kept in QSettings under one key and offered again next time.
 */
#include "shop/piece_papers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <map>
#include <memory>

#include "commands/workbench.h"
#include "document/number_text.h"
#include "shop/label_sheet.h"
#include "shop/profile_library.h"
#include "shop/saw_list.h"
#include "shop/takeoff_window.h"

namespace kandrel {

namespace {

constexpr const char* kLabelStockKey = "labels/stock";
constexpr const char* kNothingToCut = "图中没有可排料的下料：请在“门窗特性”中为门窗指定系列。";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The file's name as offered: the order number when there is one.
std::string OfferedName(const ShopPlan& plan, const char* what) {
    // With order number "A-1" the labels are offered as "标签 A-1"; without one, as plain "标签".
    return plan.order.number.empty() ? what : std::string(what) + " " + plan.order.number;
}

// A plan with pieces left out says so before anything is written.
bool NothingToWrite(Workbench& bench, const ShopPlan& plan, const char* title) {
    // True means the caller stops. An empty plan only informs, and a plan with left-out profiles
    // stops unless the user answers Yes.
    MessagePort& messages = bench.ports.messages;
    std::string problems;
    // Each problem gets its own line, so the string is empty exactly when the plan lists none.
    for (const std::string& p : plan.problems) problems += "\n" + p;
    if (plan.pieces.empty()) {
        messages.Show(title, kNothingToCut + problems, MessageButtons::Ok, MessageIcon::Information);
        return true;
    }
    if (!problems.empty())
        return messages.Show(title, "以下型材未能排料，不在输出中：" + problems + "\n仍然继续？",
                             MessageButtons::YesNo, MessageIcon::Warning) != MessageAnswer::Yes;
    return false;
}

}  // namespace

ShopPlan PlanWithProgress(QWidget* parent,
                          const std::function<ShopPlan(const std::atomic<bool>*)>& plan) {
    // The flag is held in a shared pointer, so the worker's copy of the lambda keeps it alive for
    // as long as that copy exists.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // Without a parent no dialog is shown, and the plan runs on the calling thread with a flag
    // nobody sets.
    if (!parent) return plan(cancel.get());
    QProgressDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("排料"));
    dialog.setLabelText(QStringLiteral("正在为各型材排料……"));
    dialog.setCancelButtonText(QStringLiteral("停止并采用当前最好方案"));
    // A range of 0 to 0 shows a busy indicator instead of a percentage, since the plan reports no
    // progress.
    dialog.setRange(0, 0);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    // With both kept off, only the watcher's finished signal, through accept, is meant to end
    // exec.
    dialog.setAutoReset(false);
    QFutureWatcher<ShopPlan> watcher;
    QObject::connect(&watcher, &QFutureWatcher<ShopPlan>::finished, &dialog, &QDialog::accept);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [cancel] { cancel->store(true); });
    watcher.setFuture(QtConcurrent::run([plan, cancel] { return plan(cancel.get()); }));
    // When the plan is already done, finished has already been emitted, so exec is skipped.
    if (!watcher.isFinished()) dialog.exec();
    // However the dialog ended, the flag is raised so that a still-running plan stops.
    // waitForFinished then blocks until the plan has returned its result.
    cancel->store(true);
    watcher.waitForFinished();
    return watcher.result();
}

ShopPlan PlanTakeoff(const EntityTable& drawing, const Takeoff& takeoff, const SeriesLookup& library,
                     BarSettings bars, QWidget* parent) {
    // A library answers on its own thread only: the series are read before the plan starts.
    std::map<std::string, std::optional<ProfileSeries>> series;
    for (const CutPiece& piece : takeoff.pieces)
        if (!series.count(piece.series)) series[piece.series] = library(piece.series);
    const SeriesLookup lookup = [series](const std::string& name) {
        const auto it = series.find(name);
        return it == series.end() ? std::nullopt : it->second;
    };
    // A copy: the drawing stays the window's while the plan is worked out.
    const EntityTable table = drawing;
    // The lambda takes table, takeoff, lookup and bars by reference. That holds because
    // PlanWithProgress waits for the worker before returning.
    return PlanWithProgress(parent, [&](const std::atomic<bool>* cancel) {
        return PlanPieces(table, takeoff, lookup, bars, cancel);
    });
}

ShopPlan PlanDrawingPieces(const Workbench& bench, ProfileLibrary& library, QWidget* parent) {
    return PlanTakeoff(bench.table, DrawingTakeoff(bench, library), LibraryLookup(library),
                       CuttingWindowBarSettings(), parent);
}

const LabelStock& RememberedLabelStock(QSettings& settings) {
    const LabelStock* stock =
        FindLabelStock(settings.value(QString::fromUtf8(kLabelStockKey)).toString().toStdString());
    return stock ? *stock : LabelStocks().front();
}

void RememberLabelStock(QSettings& settings, const LabelStock& stock) {
    settings.setValue(QString::fromUtf8(kLabelStockKey), Q(stock.key));
}

bool SavePieceLabels(Workbench& bench, const ShopPlan& plan, const LabelStock& stock) {
    if (NothingToWrite(bench, plan, "打印标签")) return false;
    const FileDialogRequest request{FileDialogRequest::Save, "PDF 文件（*.pdf）|*.pdf", "pdf",
                                    OfferedName(plan, "标签"), "打印标签", {}};
    const std::optional<std::string> path = bench.ports.fileDialog.Show(request);
    if (!path) return false;
    // WriteLabelSheet returns an empty string on success and the reason otherwise.
    if (const std::string failure = WriteLabelSheet(plan, stock, *path); !failure.empty()) {
        bench.ports.messages.Show("打印标签", failure, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // One label is written per piece, so the piece count is the label count.
    bench.ports.commandLog.Append("标签 " + FormatInt(static_cast<long long>(plan.pieces.size())) +
                                  " 张（" + stock.name + "）已保存到 " + *path + "\r\n");
    return true;
}

bool SaveSawList(Workbench& bench, const ShopPlan& plan) {
    if (NothingToWrite(bench, plan, "锯切单")) return false;
    const FileDialogRequest request{FileDialogRequest::Save,
                                    "CSV 表格（*.csv）|*.csv|PDF 文件（*.pdf）|*.pdf", "csv",
                                    OfferedName(plan, "锯切单"), "锯切单", {}};
    const std::optional<std::string> path = bench.ports.fileDialog.Show(request);
    if (!path) return false;
    if (const std::string failure = WriteSawList(plan, *path); !failure.empty()) {
        bench.ports.messages.Show("锯切单", failure, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    bench.ports.commandLog.Append("锯切单 " + FormatInt(static_cast<long long>(plan.barList.size())) +
                                  " 根 " + FormatInt(static_cast<long long>(plan.pieces.size())) +
                                  " 件已保存到 " + *path + "\r\n");
    return true;
}

LabelStockDialog::LabelStockDialog(int labels, const LabelStock& chosen, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("打印标签"));
    setWindowTitle(QStringLiteral("打印标签"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("共 %1 件，每件一张标签，按锯切顺序排列。").arg(labels), this));
    stocks_ = new QComboBox(this);
    stocks_->setObjectName(QStringLiteral("标签纸"));
    for (const LabelStock& stock : LabelStocks())
        stocks_->addItem(Q(stock.name + "：" + FormatInt(PagesOfLabels(stock, labels)) + " 页"));
    for (std::size_t i = 0; i < LabelStocks().size(); ++i)
        if (LabelStocks()[i].key == chosen.key) stocks_->setCurrentIndex(static_cast<int>(i));
    layout->addWidget(new QLabel(QStringLiteral("标签纸："), this));
    layout->addWidget(stocks_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("保存PDF…"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

const LabelStock& LabelStockDialog::Chosen() const {
    // An index of -1, with nothing current, falls back to the first stock.
    return LabelStocks()[static_cast<std::size_t>(std::max(0, stocks_->currentIndex()))];
}

namespace {

// The given plan, or the drawing's planned now; nothing when the library cannot be read whole
// (and that is said).
std::optional<ShopPlan> PlanToUse(Workbench& bench, QWidget* parent, const ShopPlan* given,
                                  const char* title) {
    // A given plan is copied and used as it is, without opening the library.
    if (given) return *given;
    std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(bench.ports.messages);
    if (!library->Ok()) return std::nullopt;
    ShopPlan plan = PlanDrawingPieces(bench, *library, parent);
    // Checked again because the plan reads series from the library; a failure during planning is
    // reported here with LastError.
    if (!library->Ok()) {
        bench.ports.messages.Show(title, library->LastError(), MessageButtons::Ok,
                                  MessageIcon::Critical);
        return std::nullopt;
    }
    return plan;
}

}  // namespace

void RunPrintLabels(Workbench& bench, QWidget* parent, const ShopPlan* given) {
    const std::optional<ShopPlan> plan = PlanToUse(bench, parent, given, "打印标签");
    if (!plan) return;
    // An empty plan is reported before the stock dialog, so no stock is chosen for nothing.
    if (plan->pieces.empty()) {
        NothingToWrite(bench, *plan, "打印标签");
        return;
    }
    QSettings settings(QStringLiteral("Kandrel"), QStringLiteral("KandrelCAD"));
    LabelStockDialog dialog(static_cast<int>(plan->pieces.size()), RememberedLabelStock(settings),
                            parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // The stock is remembered once the dialog is accepted, even if the file dialog is then
    // cancelled.
    RememberLabelStock(settings, dialog.Chosen());
    SavePieceLabels(bench, *plan, dialog.Chosen());
}

void RunSawList(Workbench& bench, QWidget* parent, const ShopPlan* given) {
    if (const std::optional<ShopPlan> plan = PlanToUse(bench, parent, given, "锯切单"))
        SaveSawList(bench, *plan);
}

}  // namespace kandrel
