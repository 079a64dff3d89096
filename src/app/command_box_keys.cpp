#include "app/command_box_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "commands/command_line.h"
#include "commands/workbench.h"

namespace kandrel {

int CommandBoxKeys::CharacterCode(int qtKey, const QString& text) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return key::kEnter;
        case Qt::Key_Escape: return key::kEscape;
        case Qt::Key_Backspace: return key::kBackspace;
        default: break;
    }
    if (text.isEmpty()) return -1;
    return static_cast<int>(text.toUcs4().value(0));
}

bool CommandBoxKeys::IsShortcutChord(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier)) != 0;
}

bool CommandBoxKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Unclaimed, the chord reaches the window's shortcuts and mnemonics; a chord that
        // none of them takes comes back as a key press and edits the box as usual.
        if (IsShortcutChord(e->modifiers())) return true;
        // Delete at the end of the line has nothing to delete: it deletes the selection.
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && box &&
            box->cursorPosition() == box->text().size() && !box->hasSelectedText() &&
            SelectedCount(bench_.state) != 0)
            return true;
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (IsShortcutChord(e->modifiers())) {
            // Alt with a letter no menu takes types nothing into a question.
            return (e->modifiers() & Qt::AltModifier) && !e->text().isEmpty();
        }
        const int code = CharacterCode(e->key(), e->text());
        if (code >= 0) {
            const bool used = HandleCommandKey(bench_, code);
            if (afterKey_) afterKey_();
            if (used) return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool NoMiddleButtonPaste::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default: return false;
    }
}

}  // namespace kandrel
