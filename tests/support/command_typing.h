// Typing a command line into the real window, as the user does: into the command box, then Enter.
#pragma once

#include <QLineEdit>
#include <QTest>

#include "app/main_window.h"

namespace kandrel::test {

inline void Type(MainWindow& w, const QString& line) {
    w.CommandInput()->setFocus();
    QTest::keyClicks(w.CommandInput(), line);
    QTest::keyClick(w.CommandInput(), Qt::Key_Return);
}

}  // namespace kandrel::test
