/*
 * Builds the fixed-size 插入表格 dialog: a group box holding two labels that have no text, each placed
 * at fixed pixel positions. All three widgets are children of the dialog, so Qt deletes them with
 * it.
 */
#include "commands/insert_table_window.h"

#include <QGroupBox>
#include <QLabel>

namespace kandrel {

InsertTableWindow::InsertTableWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InsertTableWindow"));
    setWindowTitle(QStringLiteral("插入表格"));
    // The size is fixed so that the hand-placed geometry is never stretched.
    setFixedSize(380, 329);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("分组框1"));
    group->setGeometry(12, 10, 356, 306);
    auto* first = new QLabel(group);
    first->setObjectName(QStringLiteral("标签1"));
    first->setGeometry(16, 28, 120, 18);
    auto* second = new QLabel(group);
    second->setObjectName(QStringLiteral("标签2"));
    second->setGeometry(16, 60, 120, 18);
}

}  // namespace kandrel
