// The file toolbar and the menu bar: their rows, that each entry with an action reaches its
// handler and each without does nothing, and the output entries end to end from the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/main_window.h"
#include "app/output_actions.h"
#include "commands/drawing_tools.h"
#include "commands/order_commands.h"
#include "commands/help_box.h"
#include "commands/insert_table_window.h"
#include "commands/menu_table.h"
#include "commands/toolbar_table.h"
#include "document/kdb_file.h"
#include "output/drawing_picture.h"
#include "output/export_options_window.h"
#include "output/picture_printer.h"
#include "output/print_layout_window.h"
#include "commands/place_unit.h"
#include "commands/unit_commands.h"
#include "pdf_print.h"
#include "render/view.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

// One expected toolbar position: whether it is a separator, its tooltip, and the action name it
// triggers.
struct ExpectedButton {
    bool separator;
    const char* hint;
    const char* action;  // nullptr: the button does nothing
};

// The last position, after the final separator, is a plain button with no hint and no action.
const ExpectedButton kFileToolbar[25] = {
    {false, "新建", action::kNewDrawing},
    {false, "打开", action::kOpenDrawing},
    {false, "保存", action::kSaveDrawing},
    {true, "", nullptr},
    {false, "打印", action::kPrint},
    {false, "打印预览", action::kPrintLayout},
    {false, "打包发布", action::kPublish},
    {true, "", nullptr},
    {false, "剪切", action::kCut},
    {false, "复制到剪切板", action::kCopyToClipboard},
    {false, "从剪切板里粘贴", action::kPaste},
    {false, "匹配", action::kMatch},
    {true, "", nullptr},
    {false, "撤销", action::kUndo},
    {false, "重做", action::kRedo},
    {true, "", nullptr},
    {false, "拖动", action::kPanTool},
    {false, "缩放", action::kZoomHint},
    {false, "居中", action::kCentre},
    {true, "", nullptr},
    {false, "门窗特性", action::kUnitProperties},
    {false, "设计中心", action::kDesignCentre},
    {false, "数据中心", action::kDataCentre},
    {true, "", nullptr},
    {false, "", nullptr},
};

struct ExpectedEntry {
    const char* menu;
    const char* entry;
    // This is a std::string so the skin rows can take the names SkinAction builds.
    std::string action;  // empty: no handler
};

// Separators appear as "-" entries with no action, and the rows follow menu order.
std::vector<ExpectedEntry> ExpectedMenus() {
    std::vector<ExpectedEntry> rows = {
        {"文件(&F)", "新窗型(&N)", action::kNewDrawing},
        {"文件(&F)", "打开(&O)", action::kOpenDrawing},
        {"文件(&F)", "保存(&S)", action::kSaveDrawing},
        {"文件(&F)", "另存为(&A)", action::kSaveDrawingAs},
        {"文件(&F)", "另存为BMP(图片)", action::kSaveBitmap},
        {"文件(&F)", "另存为DWG(autoCAD)", action::kExportCad},
        {"文件(&F)", "-", ""},
        {"文件(&F)", "打印预览", action::kPrintLayout},
        {"文件(&F)", "导出PDF…", action::kExportPdf},
        {"文件(&F)", "导出DXF…", action::kExportDxf},
        {"文件(&F)", "导出PNG…", action::kExportPng},
        {"绘图(&E)", "表格", action::kInsertTable},
        {"绘图(&E)", "水平拼接", tool_action::kHSplice},
        {"绘图(&E)", "垂直拼接", tool_action::kVSplice},
        {"绘图(&E)", "横梃", tool_action::kTransom},
        {"绘图(&E)", "竖梃", tool_action::kMullion},
        {"绘图(&E)", "-", ""},
        {"绘图(&E)", "删除", tool_action::kDelete},
        {"绘图(&E)", "全图", action::kZoomFit},
        {"绘图(&E)", "-", ""},
        {"绘图(&E)", "撤销", action::kUndo},
        {"绘图(&E)", "重做", action::kRedo},
        {"工具(&T)", "风压计算", action::kWindLoad},
        {"工具(&T)", "热工计算", action::kThermal},
        {"工具(&T)", "型材优化", action::kCuttingWindow},
        {"工具(&T)", "报价单", action::kQuotation},
        {"工具(&T)", "-", ""},
        {"工具(&T)", "订单信息…", action::kOrderData},
        {"工具(&T)", "打印标签…", action::kPieceLabels},
        {"工具(&T)", "锯切单…", action::kSawList},
    };
    // The skins are listed in menu order, not number order; "No Skin" maps to -1.
    const std::pair<const char*, int> skins[] = {
        {"Skin_Black", 6},  {"Skin_Telvo_Blax", 2}, {"Skin_Telvo_NewLuna", 3}, {"Skin_MSN", 5},
        {"Skin_QQ2009", 1}, {"Skin_QQ粉红", 4},     {"No Skin", -1}};
    for (const auto& [text, number] : skins)
        rows.push_back({"风格(&S)", text, action::SkinAction(number)});
    rows.push_back({"帮助(&H)", "帮助", action::kHelp});
    rows.push_back({"帮助(&H)", "关于", action::kAbout});
    return rows;
}

// The data table and the toolbar MainWindow builds from it are both checked against kFileToolbar;
// a null expected action compares equal to an empty string.
TEST(FileToolbar, HasTheTwentyFivePositionsInOrder) {
    const std::vector<ToolbarRow>& rows = FileToolbarTable();
    ASSERT_EQ(rows.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(rows[i].separator, kFileToolbar[i].separator) << i;
        EXPECT_EQ(rows[i].hint, kFileToolbar[i].hint) << i;
        EXPECT_EQ(rows[i].action, kFileToolbar[i].action ? kFileToolbar[i].action : "") << i;
    }
    MainWindow w("");
    const QList<QAction*> buttons = w.FileToolbar()->actions();
    ASSERT_EQ(buttons.size(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(buttons[i]->isSeparator(), kFileToolbar[i].separator) << i;
        if (!kFileToolbar[i].separator)
            EXPECT_EQ(buttons[i]->toolTip(), QString::fromUtf8(kFileToolbar[i].hint)) << i;
    }
}

// MainMenuTable is flattened into (menu, entry, action) rows so it can be compared with
// ExpectedMenus one position at a time.
TEST(MenuBar, HasTheEntriesInOrderWithTheirActions) {
    std::vector<ExpectedEntry> actual;
    for (const MenuRow& menu : MainMenuTable())
        for (const MenuItemRow& item : menu.items)
            actual.push_back({menu.title.c_str(), item.text.c_str(), item.action});
    const std::vector<ExpectedEntry> expected = ExpectedMenus();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(actual[i].menu, expected[i].menu) << i;
        EXPECT_STREQ(actual[i].entry, expected[i].entry) << i;
        EXPECT_EQ(actual[i].action, expected[i].action) << expected[i].entry;
    }
}

// Every named action in the menus and on the toolbar must be registered in the bench's action set.
TEST(MenuBar, EveryEntryWithAnActionReachesAHandler) {
    MainWindow w("");
    for (const ExpectedEntry& e : ExpectedMenus())
        if (!e.action.empty()) EXPECT_TRUE(w.Bench().actions.Has(e.action)) << e.entry;
    for (const ExpectedButton& b : kFileToolbar)
        if (b.action) EXPECT_TRUE(w.Bench().actions.Has(b.action)) << b.hint;
}

// What an entry could change: the drawing, the state, the pointer, and anything asked.
struct Snapshot {
    std::vector<std::string> cells;
    int pending;
    PointerShape pointer;
    QImage canvas;
    static Snapshot Of(MainWindow& w) {
        // Aggregate initialisation follows member order; cells is left empty here and filled by
        // the loop below.
        Snapshot s{{}, w.State().pendingCommand, w.Canvas().CurrentPointer(), w.Canvas().Image()};
        for (int r = 0; r < w.Table().RowCount(); ++r)
            for (int c = 0; c < w.Table().ColumnCount(); ++c) s.cells.emplace_back(w.Table().Read(r, c));
        return s;
    }
    bool operator==(const Snapshot& o) const {
        // The canvases are compared as QImages, so a repaint that changes even one pixel breaks
        // equality.
        return cells == o.cells && pending == o.pending && pointer == o.pointer &&
               canvas == o.canvas;
    }
};

// Builds a main window wired to fake message, file and print ports; modal dialogs are handed to
// inspect instead of being run.
struct Window {
    MainWindow w{""};
    test::FakeMessages messages;
    test::FakeFileDialog fileDialog;
    test::PdfPrintDialog printDialog;
    std::vector<QDialog*> opened;  // modal windows, looked at instead of run
    std::function<void(QDialog&)> inspect;
    QTemporaryDir dir;

    Window() {
        w.SetMessagePort(&messages);
        w.SetFileDialogPort(&fileDialog);
        w.Output().SetPrintDialog(&printDialog);
        // Each dialog is recorded, and inspect, when set, is the only thing that drives it, by
        // accepting, rejecting or clicking inside it.
        w.Output().SetModalRunner([this](QDialog& d) {
            opened.push_back(&d);
            if (inspect) inspect(d);
        });
        printDialog.path = dir.filePath("page.pdf");
        // The frame and its reference row are painted before each test, so the output entries
        // always have a 2000 x 1500 drawing to work on.
        w.Table().AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
        w.Table().FillReferenceRowIfEmpty(1000, 3000);
        w.Bench().Repaint();
    }
    QAction* Button(int index) { return w.FileToolbar()->actions()[index]; }
    // Finds a menu entry by its top-level menu text and its own text; if none matches, it records
    // a test failure and returns nullptr.
    QAction* Entry(const char* menu, const char* entry) {
        for (QAction* top : w.menuBar()->actions())
            if (top->text() == QString::fromUtf8(menu))
                for (QAction* a : top->menu()->actions())
                    if (a->text() == QString::fromUtf8(entry)) return a;
        ADD_FAILURE() << entry;
        return nullptr;
    }
};

// Triggers every menu entry and toolbar button that has no action, skipping separators. None may
// change the snapshot, show a message, ask for a file or open a dialog.
TEST(MenuBar, EntriesWithoutAnActionChangeNothing) {
    Window f;
    const Snapshot before = Snapshot::Of(f.w);
    for (const ExpectedEntry& e : ExpectedMenus())
        if (e.action.empty() && std::string(e.entry) != "-") f.Entry(e.menu, e.entry)->trigger();
    for (int i = 0; i < 25; ++i)
        if (!kFileToolbar[i].separator && !kFileToolbar[i].action) f.Button(i)->trigger();
    EXPECT_TRUE(Snapshot::Of(f.w) == before);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(f.fileDialog.requests.empty());
    EXPECT_TRUE(f.opened.empty());
}

TEST(FileToolbar, ViewButtonsPanHintAndCentre) {
    Window f;
    const Snapshot before = Snapshot::Of(f.w);
    // Position 17 only shows the hint about wheel zooming, with an empty title.
    f.Button(17)->trigger();  // 缩放: a message, nothing else
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].title, "");
    EXPECT_EQ(f.messages.shown[0].text, "鼠标中键 滚动即可缩放");
    EXPECT_TRUE(Snapshot::Of(f.w) == before);

    // Position 16 sets the pending pan command and switches the pointer to the pan shape.
    f.Button(16)->trigger();  // 拖动
    EXPECT_EQ(f.w.State().pendingCommand, pending::kPan);
    EXPECT_EQ(f.w.Canvas().CurrentPointer(), PointerShape::Pan);

    // 居中 moves the drawing as the view's centring does.
    EntityTable copy = f.w.Table();
    DrawingState state = f.w.State();
    ImageCanvas canvas(f.w.Canvas().Width(), f.w.Canvas().Height());
    CentreDrawing(copy, state, canvas, true);
    f.Button(18)->trigger();
    EXPECT_EQ(f.w.State().view, state.view);
    // Without this check, an unchanged view would make the equality above hold trivially.
    EXPECT_NE(state.view, ViewTransform{});
    EXPECT_EQ(f.w.Table().Read(1, kX1), "1000");  // the drawing itself stays
    EXPECT_EQ(f.w.Canvas().Image(), canvas.Image());  // repainted
}

// Appends CRLF after every line, the last included, so a final "" adds one more bare CRLF.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The help message is kHelpText followed directly by kCoordinateHelp, and bar is 40 dashes.
TEST(HelpMenu, HelpBoxAboutBoxAndF1) {
    const std::string bar(40, '-');
    const std::string help = Joined({
        "有什么问题欢迎 大家联系我",
        std::string(29, '-'),
        "目前这软件还有很多地方没有写好，",
        "但是使用得当，还是足够快速画出门窗图。",
        std::string(36, '-'),
        "命令行 目前支持一些命令",
        "",
        "w   外框     p   拖动 pan   wh  标注变化  ",
        bar,
        "h   横梃     re  刷新       xcyh 型材优化 ",
        bar,
        "s   竖梃     t   文字       y 反色",
        bar,
        "hh  横拼     e   删除       m 移动",
        bar,
        "ss  竖拼     open 打开      j 居中",
        bar,
        "as  另存为   save 保存      new 新建",
        bar,
        "u   撤销     redo 重做      z 全图",
        bar,
        "fg  等分（单击格子，再答方向和份数）",
        bar,
        "s/h 单击格子后可输入到左(上)边的距离，",
        "    回车取单击处",
        bar,
        "hh/ss 单击外框后可输入拼接位置到上(左)边的",
        "    距离，回车取单击处；靠近通长的梃时在梃上拼接",
        bar,
        "e   删除的梃上还连着别的梃时，问是否把它们",
        "    延伸到下一根梃或外框（是/否/取消）",
        bar,
        "m   拖动所选，或输入基点再输入第二点/位移",
        "    （如 0,0 回车 @300,0 回车）",
        bar,
        "co  复制所选：输入基点，再输入各个目标点/位移，",
        "    回车或 Esc 结束（如 0,0 回车 @1500,0 回车）",
        bar,
        "mi  镜像所选：轴方向 v 竖直/h 水平，轴上一点",
        "    （回车取所选中心），再答是否保留原对象",
        bar,
        "",
    });
    Window f;
    f.Entry("帮助(&H)", "帮助")->trigger();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].title, "帮助");
    EXPECT_EQ(f.messages.shown[0].text, help + kCoordinateHelp);
    EXPECT_EQ(std::string(kHelpText), help);
    EXPECT_NE(std::string(kCoordinateHelp).find("原点"), std::string::npos);

    // The F1 shortcut is found by its object name, and emitting activated must show the same help
    // again.
    QShortcut* f1 = f.w.findChild<QShortcut*>("F1");
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
    emit f1->activated();
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_EQ(f.messages.shown[1].text, help + kCoordinateHelp);

    f.Entry("帮助(&H)", "关于")->trigger();
    ASSERT_EQ(f.messages.shown.size(), 3u);
    EXPECT_EQ(f.messages.shown[2].title, "关于");
    const std::string about = f.messages.shown[2].text;
    // rfind with position 0 checks a prefix: the about text must begin with the name followed by
    // the current year.
    EXPECT_EQ(about.rfind("Kandrel_CAD " + std::to_string(QDate::currentDate().year()), 0), 0u);
    EXPECT_NE(about.find("\r\n-----"), std::string::npos);
    EXPECT_NE(about.find("作者："), std::string::npos);
    EXPECT_NE(about.find("电子邮件："), std::string::npos);
}

TEST(DrawingMenu, TableOpensTheEmptyInsertTableWindow) {
    Window f;
    // This check runs inside the modal runner while the dialog is open.
    f.inspect = [](QDialog& d) {
        EXPECT_NE(dynamic_cast<InsertTableWindow*>(&d), nullptr);
        EXPECT_EQ(d.windowTitle(), "插入表格");
        EXPECT_EQ(d.size(), QSize(380, 329));
        auto* group = d.findChild<QGroupBox*>("分组框1");
        ASSERT_NE(group, nullptr);
        const QList<QLabel*> labels = group->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->objectName(), "标签1");
        EXPECT_EQ(labels[1]->objectName(), "标签2");
        for (QLabel* l : labels) EXPECT_TRUE(l->text().isEmpty());
    };
    f.Entry("绘图(&E)", "表格")->trigger();
    EXPECT_EQ(f.opened.size(), 1u);
}

// Toolbar position 5 builds the drawing picture and passes it to the layout window.
TEST(FileToolbar, PrintPreviewOpensTheLayoutWithTheDrawingPicture) {
    Window f;
    f.inspect = [](QDialog& d) {
        auto* layout = dynamic_cast<PrintLayoutWindow*>(&d);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->PrintImage().size(), QSize(300, 240));
        // 300 x 240 pixels at 0.1 mm: 37 x 29 preview pixels.
        EXPECT_EQ(layout->PreviewPicture()->geometry(), QRect(2, 2, 37, 29));
    };
    f.Button(5)->trigger();
    EXPECT_EQ(f.opened.size(), 1u);
    // The window's picture canvas keeps the 300 x 240 picture after the preview.
    EXPECT_EQ(f.w.Output().PictureCanvas().Width(), 300);
}

TEST(FileToolbar, PrintPutsThePictureAtOneOneWithTwiceItsSize) {
    Window f;
    f.Button(4)->trigger();
    ASSERT_EQ(f.printDialog.jobNames.size(), 1u);
    EXPECT_EQ(f.printDialog.jobNames[0], "kd_cad");
    EXPECT_TRUE(f.messages.shown.empty());
    const int dpi = 100;
    // The printed PDF page is rendered at 100 dpi, and DarkBox gives the bounding box of its ink.
    const QImage page = test::PdfPage(f.printDialog.path, dpi);
    ASSERT_FALSE(page.isNull());
    // The frame's outer outline is at picture pixel 3 (canvas 97, 47), each picture pixel
    // 0.2 mm, from (0.1 mm, 0.1 mm) inside the printable area.
    const QRect ink = test::DarkBox(page);
    // A tolerance of 2 pixels absorbs rounding between millimetres and pixels.
    EXPECT_NEAR(ink.left(), test::MmToPx(kPrintMarginLeftMm + 0.1 + 3 * 0.2, dpi), 2);
    EXPECT_NEAR(ink.top(), test::MmToPx(kPrintMarginTopMm + 0.1 + 3 * 0.2, dpi), 2);
    EXPECT_LE(ink.right(), test::MmToPx(kPrintMarginLeftMm + 0.1 + 300 * 0.2, dpi) + 1);
    EXPECT_LE(ink.bottom(), test::MmToPx(kPrintMarginTopMm + 0.1 + 240 * 0.2, dpi) + 1);
    // The frame's inner outline (picture 9 and 209 across) is printed too.
    EXPECT_GT(ink.width(), test::MmToPx(200 * 0.2, dpi));

    // With accept false, the fake print dialog acts as cancelled.
    f.printDialog.accept = false;  // cancelling the dialog prints nothing
    QFile::remove(f.printDialog.path);
    f.Button(4)->trigger();
    EXPECT_FALSE(QFile::exists(f.printDialog.path));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(FileMenu, SaveBitmapAndCadExportWriteFilesThatOpen) {
    Window f;
    const QString bmp = f.dir.filePath("图.bmp");
    f.fileDialog.answers.push_back(bmp.toStdString());
    f.Entry("文件(&F)", "另存为BMP(图片)")->trigger();
    QImage image;
    ASSERT_TRUE(image.load(bmp));
    EXPECT_EQ(image.size(), QSize(300, 240));
    // Picture pixel (x, y) is canvas pixel (x + 94, y + 44): here the frame's outer outline.
    EXPECT_EQ(image.pixel(3, 50), f.w.Canvas().Image().pixel(97, 94));

    const QString dxf = f.dir.filePath("图.dxf");
    f.fileDialog.answers.push_back(dxf.toStdString());
    // This entry writes DXF text whose dimensions are aligned dimensions.
    f.Entry("文件(&F)", "另存为DWG(autoCAD)")->trigger();
    QFile file(dxf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("AcDbAlignedDimension"));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(Output, OversizedDrawingIsReportedNotBuilt) {
    Window f;
    // An x extent of 1e10 makes both the preview and the print refuse; each shows the too-large
    // message and opens nothing.
    f.w.Table().AppendEntity(EntityType::FreeLine, 0, 0, 1e10, 100, 0);
    f.Button(5)->trigger();
    f.Button(4)->trigger();
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(f.printDialog.jobNames.empty());
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_EQ(f.messages.shown[0].text, kPictureTooLarge);
}

// The rest of the page's text, for pdftotext-like checks of what a PDF holds.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(FileMenu, ExportEntriesWriteTheWholeDrawingAfterTheirOptions) {
    Window f;
    // PDF on A3 landscape at 1:20.
    f.inspect = [](QDialog& d) {
        auto* options = dynamic_cast<ExportOptionsWindow*>(&d);
        ASSERT_NE(options, nullptr);
        // Paper index 1 with landscape gives A3 at 1191 x 842 points.
        options->PaperBox()->setCurrentIndex(1);
        options->LandscapeButton()->setChecked(true);
        options->ScaleBox()->setCurrentText("1:20");
        d.accept();
    };
    const QString pdf = f.dir.filePath("图.pdf");
    f.fileDialog.answers.push_back(pdf.toStdString());
    f.Entry("文件(&F)", "导出PDF…")->trigger();
    ASSERT_EQ(f.fileDialog.requests.size(), 1u);
    EXPECT_EQ(f.fileDialog.requests[0].defaultExtension, "pdf");
    EXPECT_EQ(test::PdfInfo(pdf, "Page size"), "1191 x 842 pts (A3)");
    const QString text = PdfText(pdf);
    // The frame's 2000 and 1500 dimensions, the scale and the paper label must all appear as text.
    for (const char* words : {"2000", "1500", "比例 1:20", "A3 横向"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;

    // PNG at 100 dpi.
    f.inspect = [](QDialog& d) {
        auto* options = dynamic_cast<ExportOptionsWindow*>(&d);
        ASSERT_NE(options, nullptr);
        ASSERT_NE(options->DpiBox(), nullptr);
        options->DpiBox()->setValue(100);
        d.accept();
    };
    const QString png = f.dir.filePath("图.png");
    f.fileDialog.answers.push_back(png.toStdString());
    f.Entry("文件(&F)", "导出PNG…")->trigger();
    QImage image;
    ASSERT_TRUE(image.load(png));
    // 100 dpi is 100 / 0.0254 ≈ 3937 dots per metre.
    EXPECT_EQ(image.dotsPerMeterX(), 3937);

    const QString dxf = f.dir.filePath("图.dxf");
    f.fileDialog.answers.push_back(dxf.toStdString());
    f.Entry("文件(&F)", "导出DXF…")->trigger();
    QFile file(dxf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The DXF export writes rotated dimensions, unlike the aligned ones from the DWG entry.
    EXPECT_TRUE(file.readAll().contains("AcDbRotatedDimension"));
    EXPECT_TRUE(f.messages.shown.empty());

    // Cancelling the options asks for no file.
    f.inspect = [](QDialog& d) { d.reject(); };
    const std::size_t asked = f.fileDialog.requests.size();
    f.Entry("文件(&F)", "导出PDF…")->trigger();
    EXPECT_EQ(f.fileDialog.requests.size(), asked);

    // An unwritable place is said, naming the file.
    f.inspect = [](QDialog& d) { d.accept(); };
    // No message has been shown before this point, so the failure is the only one.
    f.fileDialog.answers.push_back("/nonexistent/folder/图.pdf");
    f.Entry("文件(&F)", "导出PDF…")->trigger();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("/nonexistent/folder/图.pdf"), std::string::npos);
}

// Publishing a saved drawing writes the drawing and its DXF, PDF and PNG into a "<name>-发布" folder
// beside it, then shows one message naming that folder.
TEST(FileToolbar, PublishWritesTheDrawingAndItsOutputsBesideIt) {
    Window f;
    f.w.State().drawingPath = f.dir.filePath("客厅.kdb").toStdString();
    f.Button(6)->trigger();
    const QDir folder(f.dir.filePath("客厅-发布"));
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{"客厅.dxf", "客厅.kdb", "客厅.pdf", "客厅.png"}));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find(folder.path().toStdString()), std::string::npos);
    EXPECT_TRUE(PdfText(folder.filePath("客厅.pdf")).contains(QString::fromUtf8("客厅")));
    EntityTable reread;
    // LoadTable returning 1 is taken as a successful read; the reread drawing must have as many
    // rows as the original.
    ASSERT_EQ(LoadTable(reread.table(), folder.filePath("客厅.kdb").toStdString()), 1);
    EXPECT_EQ(reread.RowCount(), f.w.Table().RowCount());
    EXPECT_TRUE(f.fileDialog.requests.empty());

    // An unsaved drawing asks for its name and place first; cancelling writes nothing.
    f.w.State().drawingPath.clear();
    // No answer is queued, so the fake dialog cancels and only the first publish folder exists.
    f.Button(6)->trigger();
    ASSERT_EQ(f.fileDialog.requests.size(), 1u);
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    f.fileDialog.answers.push_back(f.dir.filePath("新图.kdb").toStdString());
    // With an answer queued, the next trigger asks again and publishes under the chosen name.
    f.Button(6)->trigger();
    EXPECT_TRUE(QFile::exists(f.dir.filePath("新图-发布/新图.pdf")));
}

TEST(PrintLayout, PrintsTheTurnedDrawingSharpOnLandscapeA3FittedAndCentred) {
    Window f;
    QRect plain, centred;
    QRect fields;  // the rectangle the fields give, in tenths of a millimetre
    // Drives the layout window: a double-click and a move on the preview, then the paper,
    // orientation and fit controls by object name, and optionally centring, before 按钮1 prints. The
    // printed rectangle is kept in fields.
    auto print = [&](bool centre, QRect& ink) {
        f.inspect = [&](QDialog& d) {
            auto* layout = dynamic_cast<PrintLayoutWindow*>(&d);
            ASSERT_NE(layout, nullptr);
            QWidget* picture = layout->PreviewPicture();
            QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5),
                              QPointF(picture->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(picture, &click);
            // The pointer on its way to the button passes over the preview: the fields follow.
            QMouseEvent move(QEvent::MouseMove, QPointF(6, 6),
                             QPointF(picture->mapToGlobal(QPoint(6, 6))), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(picture, &move);
            d.findChild<QComboBox*>("组合框1")->setCurrentIndex(1);
            d.findChild<QRadioButton*>("单选框2")->click();
            d.findChild<QCheckBox*>("选择框1")->setChecked(true);
            if (centre) d.findChild<QCheckBox*>("选择框3")->click();
            d.findChild<QPushButton*>("按钮1")->click();
            fields = *layout->Layout().PrintRectangle();
        };
        f.Button(5)->trigger();
        EXPECT_EQ(test::PdfInfo(f.printDialog.path, "Page size"), "1191 x 842 pts (A3)");
        // Drawn, not a picture pasted in.
        QProcess images;
        images.start("pdfimages", {"-list", f.printDialog.path});
        images.waitForFinished(30000);
        // pdfimages -list prints only its two header lines when a PDF holds no images, so exactly
        // two newlines means the drawing was drawn as vector graphics.
        EXPECT_EQ(images.readAllStandardOutput().count('\n'), 2);
        ink = test::DarkBox(test::PdfPage(f.printDialog.path, 20));
    };
    print(false, plain);
    print(true, centred);
    // Both pages are rendered at 20 dpi before their ink boxes are compared.
    const int dpi = 20;
    // The 300 x 240 picture turned is about 240 wide and 300 high; fitted, it fills the
    // 276 mm height of the printable area. The drawing in it, a frame wider than high with its
    // dimensions, is now higher than wide and fills most of that height.
    EXPECT_LT(fields.width(), fields.height());
    EXPECT_GT(plain.height(), plain.width());
    EXPECT_GT(plain.height(), test::MmToPx(240, dpi));
    EXPECT_LE(plain.bottom(), test::MmToPx(kPrintMarginTopMm + 276, dpi) + 1);
    // Centring moves it by half of what the 410 mm wide area leaves beside it.
    const double fittedWidthMm = fields.width() * 2760.0 / fields.height() / 10;
    EXPECT_NEAR(centred.left() - plain.left(), test::MmToPx((410 - fittedWidthMm) / 2, dpi), 2);
    EXPECT_EQ(centred.size(), plain.size());
}

// In an area of 2000 x 2760, fitting the 500 x 300 rectangle scales it by min(2000 / 500, 2760 /
// 300) = 4, to 2000 x 1200 at the origin. Centring places it at y = (2760 - 1200) / 2 = 780.
TEST(PrintLayout, PlacementFitsAndCentresKeepingProportions) {
    const QSizeF area(2000, 2760);
    PageChoice page;
    EXPECT_EQ(PlacedRectangle(QRectF(100, 200, 500, 300), area, page), QRectF(100, 200, 500, 300));
    page.fitToPage = true;
    EXPECT_EQ(PlacedRectangle(QRectF(100, 200, 500, 300), area, page), QRectF(0, 0, 2000, 1200));
    page.centre = true;
    EXPECT_EQ(PlacedRectangle(QRectF(100, 200, 500, 300), area, page),
              QRectF(0, 780, 2000, 1200));
    page.fitToPage = false;
    // Centring without fitting keeps 500 x 300 and places it at ((2000 - 500) / 2, (2760 - 300) /
    // 2) = (750, 1230).
    EXPECT_EQ(PlacedRectangle(QRectF(100, 200, 500, 300), area, page),
              QRectF(750, 1230, 500, 300));
}

}  // namespace
}  // namespace kandrel
