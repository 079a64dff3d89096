// The text command end to end: the command line opens the text window, whose 确定 hands the text
// back to the command line; the panel's content window edits it afterwards.
#include "commands/text_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "commands/command_line.h"
#include "commands/text_content_window.h"
#include "document/number_text.h"
#include "properties/property_panel.h"
#include "support/fake_ports.h"
#include "ui/colour_picker_button.h"

namespace kandrel {
namespace {

// Opens the real window, lets the test act on it, and closes it if the act did not.
struct ScriptedWindows : WindowsPort {
    Workbench& bench;
    std::function<void(TextWindow&)> act;
    int opened = 0;
    explicit ScriptedWindows(Workbench& b) : bench(b) {}
    void OpenTextWindow() override {
        ++opened;
        TextWindow window(bench);
        EXPECT_EQ(window.size(), QSize(343, 197));
        EXPECT_EQ(window.SizeBox()->currentText(), QStringLiteral("12"));
        EXPECT_EQ(window.OkButton()->text(), QStringLiteral("确定"));
        window.show();
        EXPECT_EQ(window.focusWidget(), window.TextBox());
        if (act) act(window);
        if (window.isVisible()) window.close();
    }
    void OpenCuttingWindow() override {}
};

struct TextCommandFixture : test::BenchFixture {
    ScriptedWindows windows{bench};
    TextCommandFixture() { bench.SetWindows(&windows); }

    // "t", then an anchor at 1000,1000 mm; the window opens on the anchor's Enter.
    void PlaceText(std::function<void(TextWindow&)> act) {
        windows.act = std::move(act);
        commandBox.text = "命令:t";
        HandleCommandKey(bench, key::kEnter);
        ASSERT_EQ(commandBox.text, "输入文字角点坐标:");
        commandBox.text += "1000,1000";
        state.leftButtonDown = 1;
        HandleCommandKey(bench, key::kEnter);
        EXPECT_EQ(state.leftButtonDown, 0);
    }
};

auto Type(const char* text, const char* size = "12", std::int32_t colour = 0) {
    return [=](TextWindow& w) {
        w.SizeBox()->setCurrentText(QString::fromUtf8(size));
        w.ColourPicker()->PickColour(colour);
        w.TextBox()->setPlainText(QString::fromUtf8(text));
        w.OkButton()->click();
    };
}

TEST(TextWindow, OkHandsTheTextToTheCommandLine) {
    const struct {
        const char* typed;
        const char* size;
        const char* stored;
        const char* storedSize;
    } cases[] = {
        // Stored exactly as typed: capitals, colons and blanks stay.
        {"Hello World", "12", "Hello World", "12"},
        {"LC-01 备注:外开", "14", "LC-01 备注:外开", "14"},
        {"门窗 W1", "abc", "门窗 W1", "0"},  // a size that is no number is 0
        {" x:  ", "10.5", " x:  ", "10.5"},
    };
    for (const auto& c : cases) {
        TextCommandFixture f;
        f.PlaceText(Type(c.typed, c.size, 0x00FF00));
        EXPECT_EQ(f.windows.opened, 1);
        ASSERT_EQ(f.table.RowCount(), 2) << c.typed;
        EXPECT_EQ(f.table.Read(1, kKindName), "文字");
        EXPECT_EQ(f.table.Read(1, kUnitNo), c.stored);
        EXPECT_EQ(f.table.Read(1, kTextSize), c.storedSize);
        EXPECT_EQ(f.table.Read(1, kInkColor), FormatInt(0x00FF00));
        EXPECT_EQ(f.table.Read(1, kX1), "1000");
        EXPECT_EQ(f.commandBox.text, "命令:");
        EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    }
}

TEST(TextWindow, EmptyTextIsAnUnknownCommand) {
    TextCommandFixture f;
    f.PlaceText(Type(""));
    EXPECT_EQ(f.table.RowCount(), 1);
    const std::string log = f.commandLog.text;
    const std::string tail = "输入文字:\r\n未知命令│?│。按 F1 查看帮助。 \r\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_EQ(f.commandBox.text, "命令:");
}

TEST(TextWindow, ClosedWithoutOkLeavesTheQuestionForTypedText) {
    TextCommandFixture f;
    f.PlaceText([](TextWindow& w) {
        w.SizeBox()->setCurrentText(QStringLiteral("20"));
        w.TextBox()->setPlainText(QStringLiteral("lost"));
    });
    EXPECT_EQ(f.table.RowCount(), 1);
    EXPECT_EQ(f.commandBox.text, "输入文字:");
    // Typed instead: the settings last handed over (none yet) apply.
    f.commandBox.text += "typed";
    HandleCommandKey(f.bench, key::kEnter);
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(f.table.Read(1, kUnitNo), "typed");
    EXPECT_EQ(f.table.Read(1, kTextSize), "0");
    EXPECT_EQ(f.table.Read(1, kInkColor), "0");
}

TEST(TextWindow, ContentEditsKeepCapitalsAndColons) {
    TextCommandFixture f;
    f.PlaceText(Type("Door"));
    PropertyPanel panel(f.bench);
    panel.CanvasLostFocus();
    ASSERT_EQ(panel.Items().size(), 1u);
    EXPECT_EQ(panel.Items()[0].text, "文字_门窗(Door)");
    panel.GridCursorMoved(0, 1);
    TextContentWindow window(panel, f.bench);
    EXPECT_EQ(window.TextBox()->toPlainText(), QStringLiteral("Door"));
    window.TextBox()->setPlainText(QStringLiteral("Door: D1"));
    window.OkButton()->click();
    EXPECT_EQ(f.table.Read(1, kUnitNo), "Door: D1");
}

}  // namespace
}  // namespace kandrel

namespace kandrel {
namespace {

// The size box sits in the label's run of blanks: "文字颜色：" must start right of it and end
// before the colour picker, in whatever font the label has.
TEST(TextWindow, SizeBoxLeavesTheColourCaptionWhole) {
    test::BenchFixture f;
    TextWindow window(f.bench);
    auto* label = window.findChild<QLabel*>(QStringLiteral("标签1"));
    ASSERT_NE(label, nullptr);
    const QString text = label->text();
    ASSERT_EQ(text, QStringLiteral("文字大小：          文字颜色："));
    const QFontMetrics metrics(label->font());
    const int colourStart =
        label->x() + metrics.horizontalAdvance(text.left(text.indexOf(QStringLiteral("文字颜色"))));
    EXPECT_GT(colourStart, window.SizeBox()->geometry().right());
    EXPECT_LE(label->x() + metrics.horizontalAdvance(text), window.ColourPicker()->x());
}

}  // namespace
}  // namespace kandrel
