// The cutting window.
#include "cutting/cutting_window.h"

#include <QClipboard>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>

#include "cutting/combination_search.h"
#include "cutting/docx_report.h"
#include "ui/qt_ports.h"

namespace kandrel {

namespace {

// Builds the cutting dialog and wires its boxes and buttons to the cut list, the quick plan, the
// combination search and the drawing import. All list changes go through model_.Change so that the
// grid refreshes, while the calculations read list_ directly. Ports that are not passed in are
// created and owned by the window. The references bound to those ports stay valid for the window's
// whole life.
const char kNote[] =
    "\r\n注意：使用从EXCEL复制 一定要复制后才能使用，复制数据错误会导致系统出错！\r\n\r\n"
    "快速计算【1】【2】 \r\n必须安装Microsoft Office Word\r\n";

// Qt widgets break lines on "\n", so Windows line ends are cut down to one character.
QString Text(const std::string& text) {
    QString out = QString::fromStdString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// Buttons must not take the Enter key: Enter in the boxes has its own meaning.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// Members are initialised in header order: each owned port is made before the reference that may
// bind to it, and list_ exists before model_ takes it.
CuttingWindow::CuttingWindow(QWidget* parent, MessagePort* messages, ReportBackend* reports,
                             FileDialogPort* files, QSettings* settings)
    : QDialog(parent),
      ownMessages_(messages ? nullptr : std::make_unique<QtMessagePort>(this)),
      ownFiles_(files ? nullptr : std::make_unique<QtFileDialogPort>(this)),
      files_(files ? *files : *ownFiles_),
      settings_(settings),
      ownReports_(
          reports ? nullptr
                  : std::make_unique<DocxReportBackend>(DefaultReportDirectory(), OpenWithDesktop)),
      messages_(messages ? *messages : *ownMessages_),
      reports_(reports ? *reports : *ownReports_) {
    // The settings are loaded last, once the boxes they fill exist.
    BuildControls();
    BuildDeepControls();
    LoadSettings();
}

// The remembered boxes are written back on every close, because the window is destroyed when it
// closes.
CuttingWindow::~CuttingWindow() { SaveSettings(); }

void CuttingWindow::BuildControls() {
    setWindowTitle(QStringLiteral("线材优化"));
    // The form is 508 wide; the combination search's button and box sit in a strip to the right
    // so that they can be used, and the deep plan's settings and diagram to the right of that.
    setFixedSize(1264, 497);
    setFont(QFont(QStringLiteral("宋体"), 9));

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("高级表格1"));
    grid_->setGeometry(8, 0, 296, 448);
    grid_->setModel(&model_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setColumnWidth(kSerialColumn, 48);
    grid_->setColumnWidth(kLengthColumn, 120);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("分组框1"));
    group->setGeometry(304, 8, 192, 440);

    auto addField = [group](const char* label, const char* name, int top, const char* initial) {
        auto* caption = new QLabel(QString::fromUtf8(label), group);
        caption->setGeometry(8, top, 88, 20);
        auto* edit = new QLineEdit(QString::fromUtf8(initial), group);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setGeometry(96, top, 80, 20);
        return edit;
    };
    stock_ = addField("原材料长度：", "编辑框1", 16, "6000");
    kerf_ = addField("锯口长度：", "编辑框2", 48, "10");
    minReturn_ = addField("最小交库长：", "编辑框5", 80, "0");
    length_ = addField("下料尺寸：", "编辑框3", 112, "");
    quantity_ = addField("根数：", "编辑框4", 136, "");

    QPushButton* add = MakeButton(group, "按钮2", "添加", {16, 168, 80, 32});
    QPushButton* clear = MakeButton(group, "按钮3", "清空", {96, 168, 80, 32});
    QPushButton* paste = MakeButton(group, "按钮5", "复制EXCEL", {16, 200, 160, 32});
    QPushButton* quick = MakeButton(group, "按钮4", "快速计算[1]", {16, 232, 160, 32});
    QPushButton* deep = MakeButton(group, "按钮6", "深度优化[2]", {16, 264, 160, 32});

    auto* note = new QLabel(Text(kNote), group);
    note->setObjectName(QStringLiteral("标签5"));
    // Taller than the form's 101 so that the whole note shows in a Song face.
    note->setGeometry(24, 307, 144, 125);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // What the note means where there is no Word: the report is a .docx file any reader opens.
    auto* readers = new QLabel(Text(std::string("快速计算【1】的下料表保存为“文档”文件夹里的 .docx 文件；") +
                                    kDocxReaders),
                               this);
    readers->setObjectName(QStringLiteral("docxNote"));
    readers->setGeometry(8, 452, 688, 40);
    readers->setWordWrap(true);

    result_ = new QPlainTextEdit(this);
    result_->setObjectName(QStringLiteral("计算后"));
    result_->setGeometry(512, 8, 184, 400);
    QPushButton* search = MakeButton(this, "按钮1", "乱七八糟", {512, 416, 184, 32});

    // Enter in the length box moves to the quantity box, and Enter there adds the row, so pieces
    // can be keyed in without the mouse.
    connect(length_, &QLineEdit::returnPressed, quantity_, [this] { quantity_->setFocus(); });
    connect(quantity_, &QLineEdit::returnPressed, this, &CuttingWindow::AddRow);
    connect(add, &QPushButton::clicked, this, &CuttingWindow::AddRow);
    connect(clear, &QPushButton::clicked, this, &CuttingWindow::ClearList);
    connect(paste, &QPushButton::clicked, this, &CuttingWindow::PasteFromSpreadsheet);
    connect(quick, &QPushButton::clicked, this, &CuttingWindow::QuickCalculate);
    connect(deep, &QPushButton::clicked, this, &CuttingWindow::DeepOptimise);
    connect(search, &QPushButton::clicked, this, &CuttingWindow::SearchCombinations);
    length_->setFocus();
}

CuttingFields CuttingWindow::Fields() const {
    return {TextOf(stock_), TextOf(kerf_), TextOf(minReturn_)};
}

void CuttingWindow::AddRow() {
    AddRowOutcome outcome = AddRowOutcome::Ignored;
    // The outcome is captured inside the edit so that messages are shown after the model reset has
    // finished.
    model_.Change([&](CutList& list) {
        outcome = AddCutListRow(list, TextOf(length_), TextOf(quantity_), TextOf(stock_));
    });
    switch (outcome) {
        case AddRowOutcome::Ignored:
            return;
        case AddRowOutcome::TooLong:
            messages_.Show(kErrorTitle, kPieceTooLongMessage, MessageButtons::Ok,
                           MessageIcon::Critical);
            // Only the length is cleared, so the quantity stays for a corrected length.
            length_->clear();
            break;
        case AddRowOutcome::Added:
            length_->clear();
            quantity_->clear();
            grid_->scrollToBottom();
            break;
    }
    length_->setFocus();
}

void CuttingWindow::ClearList() {
    model_.Change([](CutList& list) { list.Clear(); });
    marks_.clear();
    // A cleared list belongs to no profile, so the import identity goes with the marks.
    imported_ = {};
}

void CuttingWindow::PasteFromSpreadsheet() {
    const std::string text =
        WithCarriageReturns(QGuiApplication::clipboard()->text().toStdString());
    PasteOutcome outcome = PasteOutcome::Done;
    model_.Change([&](CutList& list) { outcome = PasteSpreadsheetRows(list, text); });
    grid_->scrollToBottom();
    // An empty clipboard and a paste stopped by an empty line get different warnings; other
    // outcomes show nothing.
    if (outcome == PasteOutcome::ClipboardEmpty)
        messages_.Show("", kClipboardEmptyMessage, MessageButtons::Ok, MessageIcon::Warning);
    else if (outcome == PasteOutcome::EmptyLine)
        messages_.Show(kOptimiseTitle, kPasteFailedMessage, MessageButtons::Ok,
                       MessageIcon::Warning);
}

void CuttingWindow::QuickCalculate() {
    // The quick plan works in whole millimetres; say so rather than let 572.5 become 572 unseen.
    for (int r = 1; r < list_.RowCount(); ++r) {
        const std::string& length = list_.Cell(r, kLengthColumn);
        const std::size_t point = length.find('.');
        if (point != std::string::npos &&
            length.find_first_not_of('0', point + 1) != std::string::npos) {
            messages_.Show(kOptimiseTitle, kWholeMillimetresNotice, MessageButtons::Ok,
                           MessageIcon::Information);
            break;
        }
    }
    RunQuickCalculation(list_, Fields(), reports_, messages_, marks_);
}

void CuttingWindow::SearchCombinations() {
    const std::string text = RunCombinationSearch(list_, Fields(), messages_);
    // An empty result adds nothing to the results box.
    if (text.empty()) return;
    // Results accumulate: each search is appended at the end and the box scrolls to show it.
    QTextCursor end = result_->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(Text(text));
    result_->setTextCursor(end);
    result_->verticalScrollBar()->setValue(result_->verticalScrollBar()->maximum());
}

void CuttingWindow::SetImporter(CutImporter importer) {
    importer_ = std::move(importer);
    // The button is made only on the first call; later calls only show or hide it, depending on
    // whether the importer is callable.
    if (!import_) {
        import_ = MakeButton(this, "从图形导入", "从图形导入", {8, 456, 296, 32});
        connect(import_, &QPushButton::clicked, this, &CuttingWindow::ImportFromDrawing);
    }
    import_->setVisible(static_cast<bool>(importer_));
    // The note under the list gives the button its place rather than lying under it.
    findChild<QLabel*>(QStringLiteral("docxNote"))
        ->setGeometry(import_->isVisibleTo(this) ? QRect(312, 452, 392, 40)
                                                 : QRect(8, 452, 688, 40));
}

void CuttingWindow::ImportFromDrawing() {
    if (!importer_) return;
    std::optional<CutImport> pieces = importer_(this);
    if (!pieces) return;
    bool append = false;
    // Only a list with rows beyond the header asks. Yes replaces the list, No appends to it, and
    // any other answer imports nothing.
    if (list_.RowCount() > 1) {
        const MessageAnswer answer = messages_.Show(
            "从图形导入",
            "下料单中已有 " + std::to_string(list_.RowCount() - 1) +
                " 行。\n是：替换为图形中的下料\n否：追加在现有下料之后\n取消：不导入",
            MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No) return;
        append = answer == MessageAnswer::No;
    }
    ImportPieces(*pieces, append);
}

void CuttingWindow::ImportPieces(const CutImport& pieces, bool append) {
    // Replacing takes the drawing's stock length and clears old marks, and takes its job name only
    // when the drawing has one.
    if (!append) stock_->setText(QString::fromStdString(pieces.stockLength));
    if (!append) marks_.clear();
    if (!append && !pieces.jobName.empty()) jobName_->setText(QString::fromStdString(pieces.jobName));
    // Pieces of another profile appended make the list no one profile's.
    if (!append)
        imported_ = {{}, {}, {}, {}, pieces.series, pieces.profile, pieces.colour, pieces.source};
    else if (pieces.series != imported_.series || pieces.profile != imported_.profile ||
             pieces.colour != imported_.colour)
        imported_ = {};
    // Marks merge per length: kept "45° C1" with a new mark "45° C2" becomes "45° C1；45° C2". A
    // mark already found in the kept text is not added again.
    for (const auto& [length, mark] : pieces.marks) {
        std::string& kept = marks_[length];
        if (kept.find(mark) == std::string::npos) kept += (kept.empty() ? "" : "；") + mark;
    }
    // Read after a replace has set the box, so the rows are checked against the new stock.
    const std::string stock = TextOf(stock_);
    bool tooLong = false;
    model_.Change([&](CutList& list) {
        if (!append) list.Clear();
        for (const auto& [length, quantity] : pieces.rows)
            tooLong |= AddCutListRow(list, length, quantity, stock) == AddRowOutcome::TooLong;
    });
    if (tooLong)
        messages_.Show(kErrorTitle, kPieceTooLongMessage, MessageButtons::Ok,
                       MessageIcon::Critical);
}

void OpenCuttingWindow(QWidget* parent, CutImporter importer, RemnantLink remnants) {
    // In the user's config folder, beside other settings that outlive a drawing.
    QSettings settings(QStringLiteral("Kandrel"), QStringLiteral("KandrelCAD"));
    // With null ports the window makes its own message boxes, file dialogs and .docx backend.
    CuttingWindow window(parent, nullptr, nullptr, nullptr, &settings);
    if (importer) window.SetImporter(std::move(importer));
    if (remnants.onHand) window.SetRemnantLink(std::move(remnants));
    // Blocks until the dialog closes. settings is declared before window, so it is still alive
    // when the window's destructor saves into it.
    window.exec();
}

}  // namespace kandrel
