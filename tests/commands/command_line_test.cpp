// The command line: typing, echoes, unknown commands, the frame and text questions, deletion.
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

using test::WiredBench;

// Types as the box would: each key goes to the handler first, and the box inserts the
// characters the handler did not use up. '\n' is Enter, '\x1b' Esc, '\b' Backspace.
void Type(WiredBench& f, std::string_view keys) {
    for (char c : keys) {
        // Enter is the only key mapped to a named code. Every other byte goes through unsigned
        // char, so the lead and trail bytes of UTF-8 text such as "命" or "，" reach the handler as
        // 128..255 rather than as negative ints.
        int code = c == '\n' ? key::kEnter : static_cast<unsigned char>(c);
        // The handler sees each key before the box does. A true result means the key was consumed
        // and must not also be inserted, which is how Enter and Space end a command without
        // leaving themselves in the text.
        bool used = HandleCommandKey(f.bench, code);
        if (used) continue;
        // An unconsumed Backspace removes one byte, and does nothing on an empty line.
        if (c == '\b') {
            if (!f.commandBox.text.empty()) f.commandBox.text.pop_back();
        } else {
            // Multi-byte characters are appended one byte at a time, so a full-width character is
            // whole only after its last byte arrives.
            f.commandBox.text += c;
        }
    }
}

// Every row starts unmarked. Row numbers are 1-based table rows, and row 0 of the table is the
// reference row, so table row r lives at index r-1. Example: Mark(state, 5, {2, 5}) gives {0, 1,
// 0, 0, 1}.
void Mark(DrawingState& state, int rows, std::initializer_list<int> selected) {
    state.selectionMarks.assign(rows, 0);
    for (int r : selected) state.selectionMarks[r - 1] = 1;
}

// Each frame takes the next free unit number.
void AddFrame(EntityTable& t, int x1, int y1, int x2, int y2) {
    t.AppendEntity(EntityType::Frame, x1, y1, x2, y2, t.NextUnitNo());
    // Only the first frame fills the reference row; later calls leave it as it is.
    t.FillReferenceRowIfEmpty(x1, x2);
}

TEST(CommandLine, EchoesAndUnknownCommandsByteForByte) {
    const struct {
        const char* keys;
        const char* log;
        const char* lineAfter;
    } cases[] = {
        {"W\n", "命令:w│外框│\r\n", "指定外框第一角点坐标:"},
        {"w1\n", "命令:w1\r\n未知命令│w1│。按 F1 查看帮助。\r\n", "命令:"},
        {"\n", "命令:\r\n未知命令│?│。按 F1 查看帮助。 \r\n", "命令:"},
        {"a:b\n", "命令:a:b\r\n未知命令│?│。按 F1 查看帮助。 \r\n", "命令:"},
        {"xyz ", "命令:xyz\r\n未知命令│xyz│。按 F1 查看帮助。\r\n", "命令:"},
        {"P\n", "命令:p PAN\r\n", "命令:"},
        {"re ", "命令: re REGEN 正在重生成模型\r\n", "命令:"},
        {"M\n", "命令:m│选择性移动│\r\n", "指定基点或拖动所选:"},
    };
    // Each case gets a fresh bench, so no log or pending state leaks between cases. "W" echoes as
    // "w", a trailing Space ends the word like Enter, and an empty or colon-split word is logged
    // as "?" with a trailing blank.
    for (const auto& c : cases) {
        WiredBench f;
        Type(f, c.keys);
        // The log is compared with its "\r\n" endings and the full-width │ marks, so spacing
        // changes in the echo fail here.
        EXPECT_EQ(f.commandLog.text, c.log) << c.keys;
        // After a known word the box holds that command's first question; after an unknown one it
        // holds the bare prompt.
        EXPECT_EQ(f.commandBox.text, c.lineAfter) << c.keys;
    }
}

TEST(CommandLine, ABlankInsideTheLineStillMatchesTheWord) {
    WiredBench f;
    f.commandBox.text = "命令: w";
    // The box is filled directly, without Type, so the blank after the colon reaches the matcher
    // as it stands.
    EXPECT_TRUE(HandleCommandKey(f.bench, key::kEnter));
    EXPECT_EQ(f.commandLog.text, "命令: w│外框│\r\n");
    // The echo keeps that blank, yet the word still starts the frame command.
    EXPECT_EQ(f.commandBox.text, kFirstCornerQuestion);
}

TEST(CommandLine, WordsSetTheCommandAndThePointer) {
    const struct {
        const char* word;
        int pending;
        PointerShape pointer;
        const char* lineAfter;
    } cases[] = {
        {"m", pending::kMove, PointerShape::Move, "指定基点或拖动所选:"},
        {"hh", pending::kHorizontalSplice, PointerShape::HSplice, "命令:"},
        {"ss", pending::kVerticalSplice, PointerShape::VSplice, "命令:"},
        {"h", pending::kTransom, PointerShape::Transom, "命令:"},
        {"s", pending::kMullion, PointerShape::Mullion, "命令:"},
        {"p", pending::kPan, PointerShape::Hand, "命令:"},
        {"t", pending::kText, PointerShape::Text, "输入文字角点坐标:"},
        {"e", pending::kDelete, PointerShape::Delete, "请框选,你要删除的内容:"},
    };
    for (const auto& c : cases) {
        WiredBench f;
        Type(f, std::string(c.word) + "\n");
        // The word alone sets the pending command. Splices, bars and pan keep the plain prompt,
        // while move, text and delete ask their first question at once.
        EXPECT_EQ(f.state.pendingCommand, c.pending) << c.word;
        EXPECT_EQ(f.canvas.CurrentPointer(), c.pointer) << c.word;
        EXPECT_EQ(f.commandBox.text, c.lineAfter) << c.word;
    }
}

TEST(CommandLine, KeysKeepTheCaretAtTheEndAndBackspaceKeepsTheQuestion) {
    WiredBench f;
    Type(f, "w");
    // Each typed key moves the caret back to the end of the line at least once.
    EXPECT_GE(f.commandBox.caretMoves, 1);
    // Two Backspaces, one more than the single typed letter.
    Type(f, "\b\b");
    // The first Backspace removes the w; the second would eat the colon and is held back.
    EXPECT_EQ(f.commandBox.text, "命令:");
    // The canvas is asked for focus once across these keys.
    EXPECT_EQ(f.canvasFocus.calls, 1);
    // No Enter was pressed, so nothing reaches the log.
    EXPECT_TRUE(f.commandLog.text.empty());
}

TEST(CommandLine, TypedFrameWithAbsoluteAndRelativeCorners) {
    WiredBench f;
    // The second corner is relative: 100 + 1500 = 1600 and 100 + 1200 = 1300.
    Type(f, "w\n100,100\n@1500,1200\n");
    // Row 0 is the reference row, so one frame gives two rows.
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(f.table.Read(1, kKindName), "外框");
    // A frame is stored with kind name 外框 and type code 0.
    EXPECT_EQ(f.table.Read(1, kTypeCode), "0");
    EXPECT_EQ(f.table.Read(1, kX1), "100");
    EXPECT_EQ(f.table.Read(1, kX2), "1600");
    EXPECT_EQ(f.table.Read(1, kY2), "1300");
    EXPECT_EQ(f.table.Read(1, kElementId), "1");
    EXPECT_EQ(f.table.Read(1, kUnitNo), "1");
    // The reference row takes 150 for this 1500 mm wide frame, and its right edge of 1600 mm.
    EXPECT_EQ(f.table.Read(0, kRefWidth), "150");
    EXPECT_EQ(f.table.Read(0, kRefX2), "1600");
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.commandLog.text, "命令:w│外框│\r\n指定外框第一角点坐标:100,100\r\n"
                                 "指定外框另一角点坐标:@1500,1200\r\n");
    // The repaint drew both outlines, 3 pixels either side of the left edge, in the id colour.
    EXPECT_EQ(f.canvas.ReadPixel(7, 70), 1);
    EXPECT_EQ(f.canvas.ReadPixel(13, 70), 1);
    // Between the two outlines the canvas stays white.
    EXPECT_EQ(f.canvas.ReadPixel(10, 70), 0xFFFFFF);
    // The second frame is typed with two absolute corners.
    Type(f, "w\n200,0\n300,100\n");
    // The second frame gets unit 2.
    EXPECT_EQ(f.table.Read(2, kUnitNo), "2");
    EXPECT_EQ(f.table.Read(0, kRefWidth), "150");  // only the first frame fills row 0
}

TEST(CommandLine, FullWidthCommasDigitsAndAtSignReadAsAscii) {
    const struct {
        const char* keys;
        const char* x2;
        const char* y2;
    } cases[] = {
        {"w\n0，0\n@1500，1200\n", "1500", "1200"},
        {"w\n０,０\n１５００,１２００\n", "1500", "1200"},
        {"w\n　10，20\n＠１５００，１２００\n", "1510", "1220"},
    };
    for (const auto& c : cases) {
        WiredBench f;
        Type(f, c.keys);
        ASSERT_EQ(f.table.RowCount(), 2) << c.keys << f.commandLog.text;
        EXPECT_EQ(f.table.Read(1, kX2), c.x2) << c.keys;
        EXPECT_EQ(f.table.Read(1, kY2), c.y2) << c.keys;
        // Full-width digits, commas, ＠ and a leading ideographic space are all read as ASCII, so
        // none of them falls through to the unknown-command path.
        EXPECT_EQ(f.commandLog.text.find("未知命令"), std::string::npos) << c.keys;
    }
    WiredBench f;
    // The text command's anchor goes through the same conversion.
    Type(f, "t\n１００，５０\n");
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 100);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.y, 50);
    // No text was supplied after the anchor, so the text question stays open.
    EXPECT_EQ(f.commandBox.text, kTextQuestion);
}

// Nothing is added, the question stays for another try, and the reason goes to the log.
TEST(CommandLine, CornersThatNoViewCanHoldAreRefused) {
    const struct {
        const char* keys;
        const char* question;
    } cases[] = {
        {"w\n0,0\n@1e400,1200\n", kOtherCornerQuestion},
        {"w\n0,0\n@1e20,1200\n", kOtherCornerQuestion},
        {"w\n0,0\n1200,-1e14\n", kOtherCornerQuestion},
        {"w\n1e400,0\n", kFirstCornerQuestion},
        {"t\n0,1e400\n", kTextAnchorQuestion},
    };
    for (const auto& c : cases) {
        WiredBench f;
        Type(f, c.keys);
        // Only the reference row is left after each case.
        EXPECT_EQ(f.table.RowCount(), 1) << c.keys;
        // No frame was added, so the reference row stays empty.
        EXPECT_TRUE(f.table.Read(0, kRefWidth).empty()) << c.keys;
        EXPECT_EQ(f.commandBox.text, c.question) << c.keys;
        // The refusal reason goes to the log, while the box keeps the same question.
        EXPECT_NE(f.commandLog.text.find("超出范围"), std::string::npos) << c.keys;
        // A refused text anchor opens no text window.
        EXPECT_EQ(f.windows.textWindows, 0) << c.keys;
    }
    // After a refusal the same question takes a usable corner.
    WiredBench f;
    // The refused @1e20,1 leaves the first corner 0,0 in place, so @1500,1200 still counts from it
    // and gives x2 1500.
    Type(f, "w\n0,0\n@1e20,1\n@1500,1200\n");
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(f.table.Read(1, kX2), "1500");
}

TEST(CommandLine, FramesWithoutWidthOrHeightAreNotAdded) {
    // The three cases are zero width, zero height, and both corners at the same point.
    for (const char* keys : {"w\n0,0\n0,1200\n", "w\n0,0\n@1500,0\n", "w\n5,5\n5,5\n"}) {
        WiredBench f;
        Type(f, keys);
        EXPECT_EQ(f.table.RowCount(), 1) << keys;
        EXPECT_TRUE(f.table.Read(0, kRefWidth).empty()) << keys;
        EXPECT_NE(f.commandLog.text.find("外框的宽度或高度为0，未添加。\r\n"), std::string::npos);
        // Unlike an out-of-range refusal, a zero-size frame ends the command and returns to the
        // prompt.
        EXPECT_EQ(f.commandBox.text, "命令:");
        // The next real frame still sets the scale.
        Type(f, "w\n0,0\n@1500,1200\n");
        // The empty reference row is still filled by the next frame, with 150 for a width of 1500.
        EXPECT_EQ(f.table.Read(0, kRefWidth), "150") << keys;
    }
}

TEST(CommandLine, RelativeCornerOnEitherValue) {
    // One @ on either value makes the whole point relative. All three answers give 100 + 1200 =
    // 1300 and 200 + 900 = 1100.
    for (const char* answer : {"@1200,900", "1200,@900", "@1200,@900"}) {
        WiredBench f;
        // The first corner is seeded directly, and the box starts at the other-corner question.
        f.state.typedCorner1 = {100, 200};
        f.commandBox.text = std::string(kOtherCornerQuestion) + answer;
        HandleCommandKey(f.bench, key::kEnter);
        ASSERT_EQ(f.table.RowCount(), 2) << answer;
        EXPECT_EQ(f.table.Read(1, kX1), "100");
        EXPECT_EQ(f.table.Read(1, kY1), "200");
        EXPECT_EQ(f.table.Read(1, kX2), "1300") << answer;
        EXPECT_EQ(f.table.Read(1, kY2), "1100") << answer;
    }
}

TEST(CommandLine, TypedPointsAreMillimetresFromTheOriginWhateverTheView) {
    WiredBench f;
    // A zoomed and panned view changes nothing about typed coordinates, which are stored as given.
    f.state.view = {20, 35, -12};  // zoomed out and panned
    Type(f, "w\n1000,1000\n");
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 1000);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.y, 1000);
    // Esc ends the frame command between the two checks, and leaves the typed corner as it is.
    Type(f, "\x1b");
    Type(f, "t\n1000,1000\n");
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 1000);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.y, 1000);
    // A valid text anchor opens the text window exactly once.
    EXPECT_EQ(f.windows.textWindows, 1);
    EXPECT_EQ(f.commandBox.text, kTextQuestion);
}

TEST(CommandLine, CornerWithoutTwoValuesIsEchoedTwiceAndResets) {
    WiredBench f;
    // A known first corner is seeded to show that a bad answer leaves it untouched.
    f.state.typedCorner1 = {7, 8};
    Type(f, "w\n1500\n");
    // A corner with a single value is echoed once as the answer and once more as an unknown word,
    // which is logged with the number itself and not "?".
    EXPECT_EQ(f.commandLog.text,
              "命令:w│外框│\r\n指定外框第一角点坐标:1500\r\n指定外框第一角点坐标:1500\r\n"
              "未知命令│1500│。按 F1 查看帮助。\r\n");
    EXPECT_EQ(f.commandBox.text, "命令:");
    // The failed answer keeps the seeded 7.
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 7);
    EXPECT_EQ(f.table.RowCount(), 1);
}

TEST(CommandLine, TextIsStoredLowerCaseUpToItsFirstColon) {
    WiredBench f;
    // The colour 0x0000FF is stored as its decimal value, 255.
    f.state.pendingTextColour = 0x0000FF;
    f.state.pendingTextSize = 14.5f;
    // Typed text is cut at its first colon and lower-cased: "AB:cd" is stored as "ab".
    Type(f, "t\n100,50\nAB:cd\n");
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(f.table.Read(1, kKindName), "文字");
    // Text uses type code 17. Its anchor is stored in x1 and y2, and the text itself goes in the
    // unit-number column.
    EXPECT_EQ(f.table.Read(1, kTypeCode), "17");
    EXPECT_EQ(f.table.Read(1, kX1), "100");
    EXPECT_EQ(f.table.Read(1, kY2), "50");
    EXPECT_EQ(f.table.Read(1, kUnitNo), "ab");
    EXPECT_EQ(f.table.Read(1, kInkColor), "255");
    EXPECT_EQ(f.table.Read(1, kTextSize), "14.5");
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    EXPECT_EQ(f.commandBox.text, "命令:");
}

TEST(CommandLine, TheTextWindowsTextIsStoredAsTyped) {
    WiredBench f;
    // The fake text window answers through StoreTypedText with text that holds capitals, a blank
    // and a colon.
    f.windows.onTextWindow = [&f] {
        StoreTypedText(f.bench, f.commandBox.text, "LC-01 备注:外开");
    };
    Type(f, "t\n0,0\n");
    ASSERT_EQ(f.table.RowCount(), 2);
    // Text from the window is stored verbatim, neither cut at the colon nor lower-cased.
    EXPECT_EQ(f.table.Read(1, kUnitNo), "LC-01 备注:外开");
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    // The stored text is echoed under the 输入文字 question.
    EXPECT_EQ(f.commandLog.text,
              "命令:t│文字│\r\n输入文字角点坐标:0,0\r\n输入文字:LC-01 备注:外开\r\n");
}

TEST(CommandLine, DeleteAsksForABoxOrForConfirmation) {
    const struct {
        const char* answer;
        int rowsLeft;
        bool unknown;
    } cases[] = {
        // Enter alone takes the default (y) the question states.
        {"y", 1, false}, {"yes", 1, false}, {"no", 1, false}, {"n", 3, false}, {"", 1, false},
    };
    for (const auto& c : cases) {
        WiredBench f;
        AddFrame(f.table, 10, 10, 100, 100);
        AddFrame(f.table, 200, 10, 300, 100);
        Mark(f.state, 2, {1, 2});
        // With rows marked, e skips the box question, asks for confirmation, and leaves no pending
        // command.
        Type(f, "e\n");
        EXPECT_EQ(f.commandBox.text, "确定要删除的吗？(y/n).默认(y):");
        EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
        Type(f, std::string(c.answer) + "\n");
        EXPECT_EQ(f.table.RowCount(), c.rowsLeft) << c.answer;
        EXPECT_EQ(f.commandBox.text, "命令:");
        // No answer to the confirmation is treated as an unknown command.
        const bool logsUnknown = f.commandLog.text.find("未知命令│?│") != std::string::npos;
        EXPECT_EQ(logsUnknown, c.unknown) << c.answer;
        // Declining also drops the marks.
        if (std::string(c.answer) == "n") EXPECT_TRUE(f.state.selectionMarks.empty());
    }
}

TEST(CommandLine, DeleteSelectedRowsRemovesHighestFirst) {
    WiredBench f;
    // Five frames with element ids 1..5 in rows 1..5.
    for (int i = 0; i < 5; ++i) AddFrame(f.table, 10 * i, 0, 10 * i + 5, 5);
    // Rows 2 and 5 are marked.
    Mark(f.state, 5, {2, 5});
    // Removing row 2 first would shift row 5 down to 4. Going from the highest row down keeps
    // every marked index pointing at its row.
    DeleteSelectedRows(f.bench);
    // The panel is cleared once per deletion.
    EXPECT_EQ(f.panel.cleared, 1);
    ASSERT_EQ(f.table.RowCount(), 4);
    EXPECT_EQ(f.table.Read(1, kElementId), "1");
    EXPECT_EQ(f.table.Read(2, kElementId), "3");
    EXPECT_EQ(f.table.Read(3, kElementId), "4");
    EXPECT_TRUE(f.state.selectionMarks.empty());
}

TEST(CommandLine, EscResetsEverythingButTheTypedCorner) {
    WiredBench f;
    Type(f, "w\n30,40\n");
    f.state.pendingCommand = pending::kMullion;
    // The marks are emptied, then set to {1} by hand.
    Mark(f.state, 0, {});
    f.state.selectionMarks = {1};
    Type(f, "\x1b");
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    // Esc puts the pointer back to the arrow, whatever the pending command was.
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Arrow);
    EXPECT_TRUE(f.state.selectionMarks.empty());
    // Esc keeps the typed first corner.
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 30);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.y, 40);
}

TEST(CommandLine, NewDrawingStartsAsTheProgramDoes) {
    WiredBench f;
    AddFrame(f.table, 10, 10, 100, 100);
    AddFrame(f.table, 200, 10, 300, 100);
    f.state.view = {5, 40, 40};
    f.state.drawingPath = "/tmp/a.kdb";
    f.state.pendingCommand = pending::kMove;
    Mark(f.state, 2, {1, 2});
    Type(f, "new\n");
    EXPECT_EQ(f.commandLog.text, "命令:new│新建│\r\n");
    // A new drawing leaves only the empty reference row, with 11 columns.
    EXPECT_EQ(f.table.RowCount(), 1);
    EXPECT_EQ(f.table.ColumnCount(), 11);
    EXPECT_TRUE(f.table.Read(0, kRefWidth).empty());
    // The drawing path is cleared.
    EXPECT_TRUE(f.state.drawingPath.empty());
    EXPECT_EQ(f.state.view, ViewTransform{});  // the new drawing's origin is the canvas corner
    EXPECT_TRUE(f.state.selectionMarks.empty());
    EXPECT_EQ(f.panel.cleared, 1);
    // The pending command survives a new drawing.
    EXPECT_EQ(f.state.pendingCommand, pending::kMove);
    // Typed millimetres come out as typed, and the old marks delete none of the new rows.
    Type(f, "\x1bw\n0,0\n@1500,1200\nw\n200,0\n@100,100\ne\n");
    EXPECT_EQ(f.table.Read(1, kX2), "1500");
    EXPECT_EQ(f.commandBox.text, kDeleteBoxQuestion);
    Type(f, "\x1b");
    // The final Esc cancels the delete: the reference row plus two frames remain.
    EXPECT_EQ(f.table.RowCount(), 3);
}

TEST(CommandLine, FileAndWindowWordsReachTheirCommands) {
    WiredBench f;
    // Registering the actions links save, open, new and xcyh to their commands.
    RegisterCommandLineActions(f.bench);
    AddFrame(f.table, 10, 10, 100, 100);
    const std::string path = testing::TempDir() + "command_line_words.kdb";
    // The fake file dialog hands back queued answers in order.
    f.fileDialog.answers = {path};
    // Saves the one-frame drawing, then clears it.
    Type(f, "save\nnew\n");
    EXPECT_EQ(f.table.RowCount(), 1);
    f.fileDialog.answers = {path};
    // Opening the saved file brings the frame back and sets the path. xcyh opens the cutting
    // window.
    Type(f, "open\nxcyh\n");
    EXPECT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(f.state.drawingPath, path);
    // One dialog request for save and one for open.
    EXPECT_EQ(f.fileDialog.requests.size(), 2u);
    EXPECT_EQ(f.windows.cuttingWindows, 1);
    EXPECT_EQ(f.commandLog.text,
              "命令:save│保存│\r\n命令:new│新建│\r\n命令:open│打开│\r\n命令:xcyh│型材/线材优化│\r\n");
    // The menu and the file toolbar reach the new drawing through the registry.
    EXPECT_TRUE(f.bench.actions.Has(action::kNewDrawing));
}

TEST(CommandLine, WhTogglesTheLabelsAndSaysWhichAreOn) {
    WiredBench f;
    // Status pane 1 starts in digit mode.
    f.statusBar.SetPane(1, kDigitDimensions);
    // Two toggles: the first switches to letter labels, the second back to digits, which must
    // match both the pane and the state.
    Type(f, "wh\nwh ");
    EXPECT_EQ(f.commandLog.text, "命令: wh 启动│字母标注│\r\n命令: wh 启动│数字标注│\r\n");
    EXPECT_EQ(f.statusBar.Pane(1), kDigitDimensions);
    EXPECT_EQ(f.state.dimensionMode, kDigitDimensions);
}

TEST(CommandLine, SplittingRule) {
    // A trailing empty piece is dropped, so the bare prompt splits into one piece.
    EXPECT_EQ(SplitCommandLine("命令:").size(), 1u);
    EXPECT_EQ(SplitCommandLine("命令:w").size(), 2u);
    // An empty piece between two colons is kept.
    EXPECT_EQ(SplitCommandLine("a::b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitCommandLine("a:b:"), (std::vector<std::string>{"a", "b"}));
    // A blank after the last colon is a real piece, so the question splits into two.
    EXPECT_EQ(SplitCommandLine("确定要删除的吗？(y/n).默认(y): ").size(), 2u);
}

}  // namespace
}  // namespace kandrel
