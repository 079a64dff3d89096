// Hands the characters typed into the command box "编辑框_输入" to the command line before the
// box applies them, and holds back the keys the command line used up. Key combinations with
// Ctrl or Alt go to the window's shortcuts and menu mnemonics first.
#pragma once

#include <QObject>
#include <functional>

namespace kandrel {

class Workbench;

class CommandBoxKeys : public QObject {
    Q_OBJECT
public:
    // `afterKey` runs after each key the command line handled (the window updates its panes).
    CommandBoxKeys(Workbench& bench, QObject* parent, std::function<void()> afterKey = {})
        : QObject(parent), bench_(bench), afterKey_(std::move(afterKey)) {}

    // The character code of a key press, or -1 when it types no character (arrows, F-keys).
    static int CharacterCode(int qtKey, const QString& text);
    // Ctrl or Alt held: a shortcut's or a menu mnemonic's key, never a character for the
    // command line.
    static bool IsShortcutChord(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workbench& bench_;
    std::function<void()> afterKey_;
};

// Keeps the middle button from pasting the X11 selection into a question: in this program the
// middle button pans.
class NoMiddleButtonPaste : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kandrel
