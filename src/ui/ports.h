// What the logic asks of the window, as small interfaces. The main window implements them
// with Qt; tests implement them with fakes that record what happened.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kandrel {

// The one-line command box "编辑框_输入".
class CommandBoxPort {
public:
    virtual ~CommandBoxPort() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void MoveCaretToEnd() = 0;
    virtual void Focus() = 0;
};

// The multi-line command log "编辑框_显示".
class CommandLogPort {
public:
    virtual ~CommandLogPort() = default;
    virtual void Append(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// The status bar panes: 0 the pointer coordinates, 1 the dimension mode.
class StatusBarPort {
public:
    virtual ~StatusBarPort() = default;
    virtual void SetPane(int pane, const std::string& text) = 0;
    virtual std::string Pane(int pane) const = 0;
};

// The drag timer "时钟1": setting the same period again does not restart it; 0 stops it.
class TimerPort {
public:
    virtual ~TimerPort() = default;
    virtual void SetPeriod(int milliseconds) = 0;
    virtual int Period() const = 0;
};

enum class MessageIcon { None, Information, Question, Warning, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessagePort {
public:
    virtual ~MessagePort() = default;
    virtual MessageAnswer Show(const std::string& title, const std::string& text,
                               MessageButtons buttons, MessageIcon icon) = 0;
    // A text whose columns are lined up with blanks (a wide character as wide as two narrow
    // ones) is shown in a fixed-pitch font where the window has fonts.
    virtual MessageAnswer ShowAligned(const std::string& title, const std::string& text,
                                      MessageButtons buttons, MessageIcon icon) {
        return Show(title, text, buttons, icon);
    }
};

// The common file dialog "通用对话框1".
struct FileDialogRequest {
    enum Mode { Open = 0, Save = 1 } mode = Open;
    std::string filter;            // as the system writes it: "图形（*.kdb）|*.kdb"
    std::string defaultExtension;  // without the dot
    std::string fileName;
    std::string title;
    std::string folder;  // where the dialog starts; empty: the system's choice
};

class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // The chosen path, or nullopt when the user cancelled.
    virtual std::optional<std::string> Show(const FileDialogRequest& request) = 0;
};

}  // namespace kandrel
