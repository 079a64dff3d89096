// Hands the characters typed into the command box "编辑框_输入" to the command line before the
// box applies them, and holds back the keys the command line used up.
#pragma once

#include <QObject>

namespace kandrel {

class Workbench;

class CommandBoxKeys : public QObject {
    Q_OBJECT
public:
    CommandBoxKeys(Workbench& bench, QObject* parent) : QObject(parent), bench_(bench) {}

    // The character code of a key press, or -1 when it types no character (arrows, F-keys).
    static int CharacterCode(int qtKey, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workbench& bench_;
};

}  // namespace kandrel
