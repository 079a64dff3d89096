// The cutting window driven as a user would: typing with Enter, clicking, pasting from the
// system clipboard. Message boxes and the report go to recording fakes.
#include "cutting/cutting_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "batch/cut_command.h"
#include "cutting/cutting_diagram.h"
#include "cutting/plan_output.h"
#include "cutting_fakes.h"

namespace kandrel {
namespace {

using testing::FakeMessages;
using testing::RecordingBackend;

// Answers file dialogs with the paths queued, then with a cancel.
struct FakeFiles : FileDialogPort {
    // Records every dialog title, then hands out the queued paths first in, first out. Once the
    // queue is empty, each later dialog returns nullopt and is treated as cancelled.
    std::optional<std::string> Show(const FileDialogRequest& request) override {
        titles.push_back(request.title);
        if (answers.empty()) return std::nullopt;
        std::string answer = answers.front();
        // Taking from the front keeps the order the test queued, so two answers feed two dialogs
        // in turn.
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::string> answers, titles;
};

// Each test gets a fresh window wired to the recording fakes. Message boxes, report documents and
// file dialogs are captured instead of shown.
class CuttingWindowTest : public ::testing::Test {
  protected:
    // Key clicks reach the focused widget, so the window must be shown and active before any
    // typing. The assert stops the test if activation never comes.
    void SetUp() override {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class T>
    T* Find(const char* name) {
        // Looks widgets up by object name. A missing one fails the test through EXPECT_NE but is
        // still returned to the caller as null.
        T* widget = window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Each entry ends with Return. The window uses Return to move from the length box to the
    // quantity box, and to add the row from the quantity box.
    void Type(const char* edit, const char* text) {
        QTest::keyClicks(Edit(edit), QString::fromUtf8(text));
        QTest::keyClick(Edit(edit), Qt::Key_Return);
    }
    // Pasting goes through the real system clipboard, so the text is placed there before 按钮5 is
    // clicked.
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Click("按钮5");
    }
    // Starts at row 1 to skip the header the list always keeps, so a cleared list yields an empty
    // result here.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        for (int row = 1; row < window.List().RowCount(); ++row)
            rows.push_back({window.List().Cell(row, 0), window.List().Cell(row, 1),
                            window.List().Cell(row, 2)});
        return rows;
    }

    FakeMessages messages;
    RecordingBackend reports;
    FakeFiles files;
    // Declared after the fakes, so they are built before the window that holds pointers to them
    // and destroyed after it.
    CuttingWindow window{nullptr, &messages, &reports, &files};
};

TEST_F(CuttingWindowTest, OpensWithTheFormsTextsAndDefaults) {
    EXPECT_EQ(window.windowTitle(), "线材优化");
    EXPECT_EQ(Edit("编辑框1")->text(), "6000");
    EXPECT_EQ(Edit("编辑框2")->text(), "10");
    EXPECT_EQ(Edit("编辑框5")->text(), "0");
    EXPECT_EQ(Edit("编辑框3")->text(), "");
    EXPECT_EQ(Edit("编辑框4")->text(), "");
    // The length box 编辑框3 has the focus as soon as the window opens.
    EXPECT_EQ(QApplication::focusWidget(), Edit("编辑框3"));
    const std::pair<const char*, const char*> buttons[] = {
        {"按钮2", "添加"},        {"按钮3", "清空"},        {"按钮5", "复制EXCEL"},
        {"按钮4", "快速计算[1]"}, {"按钮6", "深度优化[2]"}, {"按钮1", "乱七八糟"}};
    for (auto [name, text] : buttons) EXPECT_EQ(Find<QPushButton>(name)->text(), text);
    QStringList labels;
    for (QLabel* label : Find<QGroupBox>("分组框1")->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("原材料长度：") && labels.contains("锯口长度：") &&
                labels.contains("最小交库长：") && labels.contains("下料尺寸：") &&
                labels.contains("根数："));
    EXPECT_EQ(Find<QLabel>("标签5")->text(),
              "\n注意：使用从EXCEL复制 一定要复制后才能使用，复制数据错误会导致系统出错！\n\n"
              "快速计算【1】【2】 \n必须安装Microsoft Office Word\n");
    QAbstractItemModel* model = Find<QTableView>("高级表格1")->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "序号");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "尺寸");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "数量");
    // The grid model shows no rows even though the list holds its header row. That header appears
    // only as the column headers.
    EXPECT_EQ(model->rowCount(), 0);
    // The combination search's controls lie inside the window.
    for (QWidget* widget : {static_cast<QWidget*>(Find<QPushButton>("按钮1")),
                            static_cast<QWidget*>(Find<QPlainTextEdit>("计算后"))})
        EXPECT_TRUE(window.rect().contains(widget->geometry()))
            << widget->objectName().toStdString();
}

TEST_F(CuttingWindowTest, EnterMovesBetweenTheBoxesAndAddsARow) {
    Type("编辑框3", "1500");
    EXPECT_EQ(QApplication::focusWidget(), Edit("编辑框4"));
    // Return in 编辑框3 with only a length adds nothing; it just moves the focus on.
    EXPECT_TRUE(Rows().empty());
    Type("编辑框4", "4");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1500", "4"}}));
    EXPECT_EQ(Edit("编辑框3")->text(), "");
    EXPECT_EQ(Edit("编辑框4")->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), Edit("编辑框3"));
    EXPECT_EQ(Find<QTableView>("高级表格1")->model()->index(0, 1).data().toString(), "1500");

    // Longer than the stock: refused, the length box is cleared and takes the focus.
    Type("编辑框3", "6000.5");
    // 6000.5 against stock 6000 raises exactly one error box. The quantity 2 stays in its box for
    // the next attempt.
    Type("编辑框4", "2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "下料尺寸和不能大于原材料长度！");
    EXPECT_EQ(messages.shown[0].title, "错误");
    EXPECT_EQ(Edit("编辑框3")->text(), "");
    EXPECT_EQ(Edit("编辑框4")->text(), "2");
    EXPECT_EQ(QApplication::focusWidget(), Edit("编辑框3"));

    // Equal to the stock is accepted, by the button as by Enter; no button takes Enter.
    QTest::keyClicks(Edit("编辑框3"), "6000");
    Click("按钮2");
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1], (std::vector<std::string>{"2", "6000", "2"}));
    // Return on blank boxes adds no row and raises no further message.
    Type("编辑框3", "");
    Type("编辑框4", "");
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CuttingWindowTest, PastesFromTheClipboardAndClears) {
    Type("编辑框3", "900");
    Type("编辑框4", "1");
    // Pasted rows continue the numbering after the typed row, as 2 and 3.
    Paste("1500\t4\r\n1200\t2\r\n");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{
                          {"1", "900", "1"}, {"2", "1500", "4"}, {"3", "1200", "2"}}));
    Paste("800\t3\n");  // line feeds alone, as spreadsheets here copy
    Paste("700");
    // The doubled carriage return ends this paste with the single "复制失败！" message, after its first
    // row was kept as row 5. The earlier "700", with no line end, added nothing.
    Paste("1500\t4\r\r\n1200\t2\r\n");
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(Rows()[3], (std::vector<std::string>{"4", "800", "3"}));
    EXPECT_EQ(Rows()[4], (std::vector<std::string>{"5", "1500", "4"}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "复制失败！");
    EXPECT_EQ(messages.shown[0].title, "优化");

    // An empty clipboard gives a different message, with an empty title.
    QGuiApplication::clipboard()->clear();
    Click("按钮5");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "复制错误或者没有复制到数据。");
    EXPECT_EQ(messages.shown[1].title, "");

    // Clearing twice in a row still leaves the header alone in the list, while the grid shows no
    // rows.
    Click("按钮3");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Find<QTableView>("高级表格1")->model()->rowCount(), 0);
    Click("按钮3");
    EXPECT_EQ(window.List().RowCount(), 1);
}

TEST_F(CuttingWindowTest, RunsBothPlansFromTheButtons) {
    // The deep plan on an empty list says what is missing.
    Click("按钮6");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "下料单里没有要切的下料尺寸，请先添加下料尺寸和根数。");
    EXPECT_EQ(messages.shown[0].title, "错误");

    Paste("2000\t3\r\n1500\t2\r\n");
    // The remnant is set without Return. The quick plan reads the boxes as they stand, so its
    // heading line shows 6000, 10 and 300. It uses one report document, and its last call is
    // finish.
    Edit("编辑框5")->setText("300");
    Click("按钮4");
    EXPECT_EQ(reports.documents, 1);
    EXPECT_NE(std::find(reports.calls.begin(), reports.calls.end(),
                        "type 原材料长度：6000  锯口长度：10  最小交库长：300"),
              reports.calls.end());
    EXPECT_EQ(reports.calls.back(), "finish");

    // Each click of 按钮1 appends its result rather than replacing it. Two clicks give the same
    // block twice: the pieces as length*count, a blank line, then one line per bar.
    Click("按钮1");
    Click("按钮1");
    const QString once = "2000*3\n1500*2\n\n第1根: 1500 1500 2000 \n第2根: 2000 2000 ";
    EXPECT_EQ(Find<QPlainTextEdit>("计算后")->toPlainText(), once + once);

    // A pasted piece longer than the stock stops both plans with a message naming it.
    Paste("7000\t1\r\n");
    Click("按钮4");
    Click("按钮1");
    // Neither plan runs, so no new document is requested and no text is appended. Both messages
    // name row 3, which is the serial the pasted 7000 received.
    EXPECT_EQ(reports.documents, 1);
    EXPECT_EQ(Find<QPlainTextEdit>("计算后")->toPlainText(), once + once);
    ASSERT_EQ(messages.shown.size(), 3u);
    for (size_t i : {1u, 2u})
        EXPECT_EQ(messages.shown[i].text,
                  "第3行的下料尺寸7000大于原材料长度6000，请修改后再计算！");
}

// Column 0 holds the serial and is not editable, so setData there is refused. The quantity cell
// accepts "5".
TEST_F(CuttingWindowTest, EditsCellsInPlace) {
    Paste("1500\t4\r\n");
    QAbstractItemModel* model = Find<QTableView>("高级表格1")->model();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(0, 2), "5"));
    EXPECT_FALSE(model->setData(model->index(0, 0), "9"));
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1500", "5"}}));
}

TEST_F(CuttingWindowTest, DeepPlanShowsAProvenPlanAndItsDiagram) {
    // First fit decreasing needs five bars for these triplets; four are enough.
    Edit("编辑框1")->setText("1000");
    Edit("编辑框2")->setText("0");
    Paste("500\t1\r\n260\t1\r\n240\t2\r\n490\t1\r\n270\t1\r\n480\t1\r\n290\t1\r\n"
          "230\t2\r\n470\t1\r\n300\t1\r\n");
    Click("按钮6");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window.DeepPlan().bars, 4);
    EXPECT_TRUE(window.DeepPlan().provenOptimal);
    EXPECT_GT(Find<QWidget>("切割图")->minimumHeight(), 4 * 30);
    EXPECT_TRUE(Find<QLabel>("深度优化结果")->text().contains("共用4根原材料"));

    // A bad length in a row that asks for pieces is named; rows asking for none are not.
    Paste("abc\t0\r\n-3\t2\r\n");
    Click("按钮6");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "第12行的下料尺寸“-3”必须是大于0的数，请修改后再计算！");
    EXPECT_EQ(window.DeepPlan().bars, 4);
}

// Pieces taken from the drawing keep their angles and places on the screen's diagram and in
// the quick report, as they do in the deep report and the saved list.
TEST_F(CuttingWindowTest, ImportedMarksReachTheDiagramAndTheQuickReport) {
    // The marks are keyed by length text. The quick report appends a mark in full-width
    // parentheses only to the marked 1500, and 800 keeps its plain form.
    window.ImportPieces({"6000", {{"1500", "4"}, {"800", "2"}}, {{"1500", "45°/45° C1 上下框"}}});
    Click("按钮4");
    EXPECT_NE(std::find(reports.calls.begin(), reports.calls.end(),
                        "type 1500*4（45°/45° C1 上下框），"),
              reports.calls.end());
    EXPECT_NE(std::find(reports.calls.begin(), reports.calls.end(), "type 800*2，"),
              reports.calls.end());

    Click("按钮6");
    ASSERT_TRUE(messages.shown.empty());
    const CuttingPlan& plan = window.DeepPlan();
    ASSERT_FALSE(plan.patterns.empty());
    // Patterns hold each length as ten times its typed value, so 1500 appears as 15000 and the
    // marks are keyed the same way.
    const PieceMarks marks = {{15000, "45°/45° C1 上下框"}};
    std::vector<std::string> lines;
    for (const BarPattern& p : plan.patterns)
        for (const std::string& line : PatternMarkLines(p, marks)) lines.push_back(line);
    // Every bar holding a 1500 says what it is for; the unmarked 800 adds no line.
    const long long holding = std::count_if(
        plan.patterns.begin(), plan.patterns.end(), [](const BarPattern& p) {
            return std::find(p.pieces.begin(), p.pieces.end(), 15000) != p.pieces.end();
        });
    EXPECT_EQ(lines, std::vector<std::string>(holding, "1500：45°/45° C1 上下框"));

    // The window's diagram is the one with those lines, and they are drawn.
    QWidget* diagram = Find<QWidget>("切割图");
    // The window's diagram height equals the height computed with the marks. Being greater than
    // the unmarked height shows the mark lines take room.
    EXPECT_EQ(diagram->minimumHeight(),
              CuttingDiagramHeight(plan, marks, 0, plan.patterns.size(), true));
    EXPECT_GT(diagram->minimumHeight(),
              CuttingDiagramHeight(plan, {}, 0, plan.patterns.size(), true));
    // Both pictures are drawn 600 wide. Cropping the marked one to the plain one's size and
    // finding them different shows the marks are painted, not only measured.
    const QImage marked = CuttingDiagramImage({}, plan, marks, 600, 0, plan.patterns.size(), true);
    const QImage plain = CuttingDiagramImage({}, plan, {}, 600, 0, plan.patterns.size(), true);
    EXPECT_NE(marked.copy(plain.rect()), plain);
}

// kandrel-shop's list opens one profile at a time: asked for when the list holds several,
// taken as it is when it holds one; its angles and places come along.
TEST_F(CuttingWindowTest, OpensOneProfileOfAShopList) {
    QTemporaryDir folder;
    auto write = [&folder](const char* name, const char* text) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Every file written here starts with the UTF-8 byte order mark, just as the saved list
        // does later.
        file.write("\xEF\xBB\xBF");
        file.write(text);
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    };
    const char* heading = "系列,型材,名称,长度(mm，斜角为长尖),角度,支数,位置\r\n";
    const std::string two = write("two.csv", (std::string(heading) +
                                              "甲,K60,框,1500,45°/45°,4,C1 上下框\r\n"
                                              "甲,T60,梃,1380,90°/90°,1,C1 竖梃\r\n"
                                              "甲,T60,梃,900,90°/90°,2,C1 竖梃2\r\n")
                                                 .c_str());
    QStringList offered;
    // The profile chooser is a modal QInputDialog. This zero-delay single shot runs inside the
    // dialog's event loop, records the offered items and picks 甲/T60. With no dialog open it
    // returns early and offered stays empty.
    QTimer::singleShot(0, [&offered] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        offered = dialog->comboBoxItems();
        dialog->setTextValue(QStringLiteral("甲/T60"));
        dialog->accept();
    });
    files.answers = {two};
    Click("打开下料单");
    EXPECT_TRUE(messages.shown.empty());
    // The two profiles are offered once each, in file order. Choosing T60 loads only its two rows.
    EXPECT_EQ(offered, (QStringList{"甲/K60", "甲/T60"}));
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1380", "1"}, {"2", "900", "2"}}));
    const std::string saved = folder.filePath("saved.csv").toStdString();
    files.answers = {saved};
    // Because the opened rows carry angles and places, the save adds a third column joining each
    // angle and place with a space.
    Click("保存下料单");
    QFile back(QString::fromStdString(saved));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll().toStdString(),
              "\xEF\xBB\xBF尺寸,数量,角度及位置\r\n1380,1,90°/90° C1 竖梃\r\n900,2,90°/90° C1 竖梃2\r\n");

    // A file with a single profile opens with no chooser. The single-shot timer has already fired,
    // so nothing would answer one here.
    files.answers = {write("one.csv", (std::string(heading) + "甲,K60,框,1500,45°/45°,4,C1\r\n").c_str())};
    Click("打开下料单");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1500", "4"}}));
}

TEST_F(CuttingWindowTest, DeletesRowsAndKeepsTheListInAFile) {
    Paste("1500\t4\r\n1200\t2\r\n900\t1\r\n");
    QTableView* grid = Find<QTableView>("高级表格1");
    // Deleting the selected middle row renumbers the rows after it, so 900 moves from 3 to 2.
    grid->selectRow(1);
    Click("删除行");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1500", "4"}, {"2", "900", "1"}}));

    QTemporaryDir folder;
    const std::string path = folder.filePath("下料单.csv").toStdString();
    files.answers = {path};
    Click("保存下料单");
    QFile saved(QString::fromStdString(path));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Rows without marks are saved with only the length and quantity columns.
    EXPECT_EQ(saved.readAll().toStdString(), "\xEF\xBB\xBF尺寸,数量\r\n1500,4\r\n900,1\r\n");

    Click("按钮3");
    files.answers = {path};
    // After clearing, reopening the saved file restores the same rows. A path in a folder that
    // does not exist gives one message and leaves those rows as they were.
    Click("打开下料单");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "1500", "4"}, {"2", "900", "1"}}));
    files.answers = {folder.filePath("none/x.csv").toStdString()};
    Click("打开下料单");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(CuttingWindowTest, TheDeepPlanIsTheOneKandrelCutMakesOfTheSavedList) {
    QString pasted;
    // A fixed seed with unsigned wrap-around yields the same 40 rows on every run. Lengths fall in
    // 300 to 2999 and counts in 1 to 5.
    unsigned seed = 12345;
    for (int row = 0; row < 40; ++row) {
        seed = seed * 1103515245u + 12345u;
        pasted += QString("%1\t%2\r\n").arg(300 + seed % 2700).arg(1 + (seed >> 16) % 5);
    }
    Paste(pasted);
    Edit("编辑框2")->setText("5");
    Edit("编辑框5")->setText("500");
    Click("按钮6");
    ASSERT_TRUE(messages.shown.empty());
    ASSERT_TRUE(window.DeepPlan().provenOptimal);

    QTemporaryDir folder;
    const QString list = folder.filePath("list.csv"), plan = folder.filePath("plan.csv");
    files.answers = {list.toStdString()};
    // The saved list is passed to the command-line cutter with the window's stock (the 6000
    // default), kerf and minimum remnant. Its written plan must match PlanCsv of the window's deep
    // plan byte for byte.
    Click("保存下料单");
    CutCommand command;
    std::string error;
    ASSERT_TRUE(ParseCutArguments({list.toStdString(), "--stock", "6000", "--kerf", "5",
                                   "--min-return", "500", "-o", plan.toStdString()},
                                  &command, &error))
        << error;
    ASSERT_EQ(RunCutCommand(command, &error), 0) << error;
    QFile written(plan);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), PlanCsv(window.DeepPlan()));
}

TEST(CuttingWindowSettings, RemembersStockKerfTrimAndRemnant) {
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    FakeMessages messages;
    RecordingBackend reports;
    FakeFiles files;
    {
        // The first window exists only inside this block. A second window on the same settings
        // file then reads back all four typed values, including 端头切除.
        CuttingWindow window(nullptr, &messages, &reports, &files, &settings);
        EXPECT_EQ(window.findChild<QLineEdit*>("编辑框1")->text(), "6000");
        window.findChild<QLineEdit*>("编辑框1")->setText("6500");
        window.findChild<QLineEdit*>("编辑框2")->setText("4");
        window.findChild<QLineEdit*>("端头切除")->setText("5");
        window.findChild<QLineEdit*>("编辑框5")->setText("800");
    }
    CuttingWindow window(nullptr, &messages, &reports, &files, &settings);
    EXPECT_EQ(window.findChild<QLineEdit*>("编辑框1")->text(), "6500");
    EXPECT_EQ(window.findChild<QLineEdit*>("编辑框2")->text(), "4");
    EXPECT_EQ(window.findChild<QLineEdit*>("端头切除")->text(), "5");
    EXPECT_EQ(window.findChild<QLineEdit*>("编辑框5")->text(), "800");
}

// Set KANDREL_CUTTING_SCREENSHOT to a .png path to keep a picture of a planned window.
TEST_F(CuttingWindowTest, PaintsAFilledWindow) {
    Paste("2400\t4\r\n1850\t6\r\n1200\t5\r\n960\t8\r\n650\t4\r\n");
    Click("按钮1");
    Edit("编辑框5")->setText("500");
    Click("按钮6");
    EXPECT_TRUE(window.DeepPlan().provenOptimal);
    QImage picture = window.grab().toImage();
    // grab renders in device pixels, so the picture's size is the window size times its pixel
    // ratio.
    ASSERT_EQ(picture.size(), window.size() * picture.devicePixelRatio());
    const QByteArray target = qgetenv("KANDREL_CUTTING_SCREENSHOT");
    if (!target.isEmpty()) EXPECT_TRUE(picture.save(QString::fromLocal8Bit(target), "PNG"));
    // The combination text from 按钮1 is still shown after the deep plan has run.
    EXPECT_NE(Find<QPlainTextEdit>("计算后")->toPlainText().indexOf("第1根: "), -1);
}

TEST_F(CuttingWindowTest, NoTwoPartsOfTheWindowLieOnEachOther) {
    // The layout is checked twice: once as it opens, and once after an importer has been set.
    for (bool importer : {false, true}) {
        // The importer only returns an empty optional. This check concerns the layout once an
        // importer is present, not what it imports.
        if (importer) window.SetImporter([](QWidget*) { return std::optional<CutImport>(); });
        std::vector<QWidget*> parts;
        // Only direct children that would show with the window are compared; hidden ones are left
        // out.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(&window)) parts.push_back(child);
        ASSERT_GT(parts.size(), 5u);
        for (size_t i = 0; i < parts.size(); ++i) {
            // Every visible part must lie inside the window and overlap no other part. A failure
            // names both parts and which pass of the layout it came from.
            EXPECT_TRUE(window.rect().contains(parts[i]->geometry())) << parts[i]->objectName().toStdString();
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                    << parts[i]->objectName().toStdString() << " / "
                    << parts[j]->objectName().toStdString() << " importer " << importer;
        }
    }
}

}  // namespace
}  // namespace kandrel
