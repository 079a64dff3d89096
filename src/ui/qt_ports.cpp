/*
 * Adapts the program's ports to Qt widgets. The command log appends text and keeps its end in
 * view, and the status bar writes and reads labels by index. The timer port starts or stops a
 * QTimer. The message and file dialog ports each build a modal QMessageBox or QFileDialog from the
 * request, run it with exec and map the user's choice back to the port's own answer type. The log,
 * status bar and timer adapters hold a reference to a widget or timer made elsewhere, and the
 * dialog ports hold a parent pointer. The file dialog passes the program's '|'-separated filter
 * through ToQtFilter first.
 */
#include "ui/qt_ports.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QStringList>

namespace kandrel {

void TextEditCommandLog::Append(const std::string& text) {
    // The log takes "\r\n" line ends; the widget wants plain "\n".
    QString t = QString::fromStdString(text);
    // The pair is replaced before lone '\r' so that "a\r\nb" becomes "a\nb", not "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The text goes at the end wherever the user left the caret, and the scroll bar is then pushed
    // to its maximum so the newest line stays visible.
    edit_.moveCursor(QTextCursor::End);
    edit_.insertPlainText(t);
    edit_.verticalScrollBar()->setValue(edit_.verticalScrollBar()->maximum());
}

// Indexes outside the label list, negative ones included, are ignored: with three labels, pane 3
// writes nothing.
void LabelStatusBar::SetPane(int pane, const std::string& text) {
    if (pane >= 0 && pane < static_cast<int>(panes_.size()))
        panes_[pane]->setText(QString::fromStdString(text));
}

// For an index outside the label list this returns an empty string.
std::string LabelStatusBar::Pane(int pane) const {
    if (pane >= 0 && pane < static_cast<int>(panes_.size()))
        return panes_[pane]->text().toStdString();
    return {};
}

// Zero or a negative period stops the timer, which Period then reports as 0.
void QtTimerPort::SetPeriod(int milliseconds) {
    if (milliseconds <= 0) {
        timer_.stop();
        return;
    }
    // The same period again leaves a running timer alone.
    if (timer_.isActive() && timer_.interval() == milliseconds) return;
    // start restarts a running timer, so a new period takes effect at once with a full interval
    // before the next timeout.
    timer_.start(milliseconds);
}

// Show and ShowAligned differ only in the fixed-pitch flag they pass to Run.
MessageAnswer QtMessagePort::Show(const std::string& title, const std::string& text,
                                  MessageButtons buttons, MessageIcon icon) {
    return Run(title, text, buttons, icon, false);
}

MessageAnswer QtMessagePort::ShowAligned(const std::string& title, const std::string& text,
                                         MessageButtons buttons, MessageIcon icon) {
    return Run(title, text, buttons, icon, true);
}

MessageAnswer QtMessagePort::Run(const std::string& title, const std::string& text,
                                 MessageButtons buttons, MessageIcon icon, bool fixedPitch) {
    // The box lives on the stack for one modal exec. Plain-text format keeps '<' or '&' in the
    // message from being read as markup.
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(title));
    QString body = QString::fromStdString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(body);
    box.setTextFormat(Qt::PlainText);
    if (fixedPitch) {
        // Its Chinese characters are exactly two Latin ones wide, as the columns assume.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
            font.setStyleHint(QFont::Monospace);
            // Copying the label's point size changes only the face, not the size.
            font.setPointSize(label->font().pointSize());
            label->setFont(font);
        }
    }
    switch (icon) {
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
        case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // exec blocks until the box closes. Any result other than Yes, No or Ok maps to Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Ok: return MessageAnswer::Ok;
        default: return MessageAnswer::Cancel;
    }
}

// The parts are read two at a time as description and pattern, with the ';' between patterns
// turned into spaces: "A|*.a;*.b|B|*.c" gives "A (*.a *.b);;B (*.c)". A trailing description with
// no pattern is dropped, and an empty filter gives an empty string.
QString ToQtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') +
                   QStringLiteral(")");
    return out.join(QStringLiteral(";;"));
}

std::optional<std::string> QtFileDialogPort::Show(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title));
    dialog.setNameFilter(ToQtFilter(request.filter));
    // The filter's own text already names its pattern, as in "图形（*.kdb）".
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Save accepts a name that doesn't exist yet, while every other mode asks for an existing
    // file.
    if (request.mode == FileDialogRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // An empty field leaves Qt's default in place: no suffix added, the dialog's own starting
    // folder, no proposed name.
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.folder.empty()) dialog.setDirectory(QString::fromStdString(request.folder));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    // Returns no value on cancel or an empty selection, and otherwise the first selected path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace kandrel
