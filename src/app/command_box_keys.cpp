#include "app/command_box_keys.h"

#include <QKeyEvent>

#include "commands/command_line.h"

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

bool CommandBoxKeys::eventFilter(QObject* watched, QEvent* event) {
    // The drawing's undo and redo keys go to the window's actions, not the line's own undo.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(event);
        const QKeyCombination k = e->keyCombination();
        if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
            k == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
            k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
            e->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int code = CharacterCode(e->key(), e->text());
        if (code >= 0 && HandleCommandKey(bench_, code)) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kandrel
