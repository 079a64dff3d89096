// Port fakes that record what the logic asked of the window.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/workbench.h"
#include "render/image_canvas.h"
#include "ui/ports.h"

namespace kandrel::test {

// Keeps whatever SetText wrote so that Text() reads it back, and counts caret moves and focus
// requests so a test can check that the logic asked for them.
struct FakeCommandBox : CommandBoxPort {
    std::string text = "命令:";
    int caretMoves = 0, focusCalls = 0;
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    void MoveCaretToEnd() override { ++caretMoves; }
    void Focus() override { ++focusCalls; }
};

struct FakeCommandLog : CommandLogPort {
    std::string text;
    void Append(const std::string& t) override { text += t; }
    std::string Text() const override { return text; }
};

// Stores each pane's text by its number; Pane returns an empty string for a pane that was never
// set.
struct FakeStatusBar : StatusBarPort {
    std::map<int, std::string> panes;
    void SetPane(int pane, const std::string& t) override { panes[pane] = t; }
    std::string Pane(int pane) const override {
        auto it = panes.find(pane);
        return it == panes.end() ? std::string() : it->second;
    }
};

struct FakeTimer : TimerPort {
    int period = 0;
    // Only a change to a different positive period counts. For example, SetPeriod(100) twice gives
    // starts 1, and a later SetPeriod(0) stores 0 but leaves starts at 1.
    int starts = 0;  // how often a period change (re)started the timer
    void SetPeriod(int ms) override {
        if (ms != period && ms > 0) ++starts;
        period = ms;
    }
    int Period() const override { return period; }
};

struct FakeMessages : MessagePort {
    struct Shown {
        std::string title, text;
        MessageButtons buttons;
        MessageIcon icon;
    };
    std::vector<Shown> shown;
    std::deque<MessageAnswer> answers;  // given in order; Ok/Cancel-less default is Ok
    // Every call is recorded before it is answered, so `shown` also holds the messages that used
    // up no queued answer.
    MessageAnswer Show(const std::string& title, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override {
        shown.push_back({title, text, buttons, icon});
        if (answers.empty()) return MessageAnswer::Ok;
        MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct FakeFileDialog : FileDialogPort {
    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<std::string>> answers;  // nullopt: the user cancels
    // The request is kept even when the queue is empty; an empty queue answers nullopt, the same
    // as a cancelled dialog.
    std::optional<std::string> Show(const FileDialogRequest& r) override {
        requests.push_back(r);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A workbench over a real ImageCanvas and the fakes above.
struct BenchFixture {
    EntityTable table;
    DrawingState state;
    // The fixed canvas size is the pixel area that the canvas tools and hit tests work in.
    ImageCanvas canvas{800, 600};
    FakeCommandBox commandBox;
    FakeCommandLog commandLog;
    FakeStatusBar statusBar;
    FakeTimer timer;
    FakeMessages messages;
    FakeFileDialog fileDialog;
    Workbench bench{table, state, canvas,
                    Ports{commandBox, commandLog, statusBar, timer, messages, fileDialog}};
};

}  // namespace kandrel::test
