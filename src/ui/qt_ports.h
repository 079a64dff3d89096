// The ports implemented with Qt widgets.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "ui/ports.h"

namespace kandrel {

// Command box port over a QLineEdit that this object doesn't own, so the edit must outlive it.
class LineEditCommandBox : public CommandBoxPort {
public:
    explicit LineEditCommandBox(QLineEdit& edit) : edit_(edit) {}
    std::string Text() const override { return edit_.text().toStdString(); }
    void SetText(const std::string& text) override { edit_.setText(QString::fromStdString(text)); }
    // end(false) moves the caret to the end without extending a selection.
    void MoveCaretToEnd() override { edit_.end(false); }
    void Focus() override { edit_.setFocus(); }

private:
    QLineEdit& edit_;
};

// Command log port over a QPlainTextEdit held by reference. Text returns the whole content, with
// line ends as Append left them.
class TextEditCommandLog : public CommandLogPort {
public:
    explicit TextEditCommandLog(QPlainTextEdit& edit) : edit_(edit) {}
    void Append(const std::string& text) override;
    std::string Text() const override { return edit_.toPlainText().toStdString(); }

private:
    QPlainTextEdit& edit_;
};

// Pane numbers are positions in the vector given at construction. The labels aren't owned and must
// outlive this object.
class LabelStatusBar : public StatusBarPort {
public:
    explicit LabelStatusBar(std::vector<QLabel*> panes) : panes_(std::move(panes)) {}
    void SetPane(int pane, const std::string& text) override;
    std::string Pane(int pane) const override;

private:
    std::vector<QLabel*> panes_;
};

class QtTimerPort : public TimerPort {
public:
    explicit QtTimerPort(QTimer& timer) : timer_(timer) {}
    void SetPeriod(int milliseconds) override;
    // A stopped timer reads as 0, matching SetPeriod's use of 0 to stop it, even though the QTimer
    // keeps its last interval.
    int Period() const override { return timer_.isActive() ? timer_.interval() : 0; }

private:
    QTimer& timer_;
};

class QtMessagePort : public MessagePort {
public:
    // parent_ becomes the parent of each box Run creates and may be null.
    explicit QtMessagePort(QWidget* parent) : parent_(parent) {}
    MessageAnswer Show(const std::string& title, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;
    MessageAnswer ShowAligned(const std::string& title, const std::string& text,
                              MessageButtons buttons, MessageIcon icon) override;

private:
    MessageAnswer Run(const std::string& title, const std::string& text, MessageButtons buttons,
                      MessageIcon icon, bool fixedPitch);
    QWidget* parent_;
};

class QtFileDialogPort : public FileDialogPort {
public:
    // parent_ becomes the parent of each dialog Show creates.
    explicit QtFileDialogPort(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> Show(const FileDialogRequest& request) override;

private:
    QWidget* parent_;
};

// A Qt port whose calls a test can send to a fake instead.
template <class Port, class Impl>
class Overridable;

// Show and ShowAligned go to the override while one is set and to the real box otherwise.
// SetOverride(nullptr) brings the real box back. The override isn't owned and must stay alive
// while it is set.
template <>
class Overridable<MessagePort, QtMessagePort> : public QtMessagePort {
public:
    using QtMessagePort::QtMessagePort;
    void SetOverride(MessagePort* port) { override_ = port; }
    MessageAnswer Show(const std::string& title, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override {
        return override_ ? override_->Show(title, text, buttons, icon)
                         : QtMessagePort::Show(title, text, buttons, icon);
    }
    MessageAnswer ShowAligned(const std::string& title, const std::string& text,
                              MessageButtons buttons, MessageIcon icon) override {
        return override_ ? override_->ShowAligned(title, text, buttons, icon)
                         : QtMessagePort::ShowAligned(title, text, buttons, icon);
    }

private:
    MessagePort* override_ = nullptr;
};

// Same routing for file dialogs: a set override answers every request, null restores the real
// QFileDialog.
template <>
class Overridable<FileDialogPort, QtFileDialogPort> : public QtFileDialogPort {
public:
    using QtFileDialogPort::QtFileDialogPort;
    void SetOverride(FileDialogPort* port) { override_ = port; }
    std::optional<std::string> Show(const FileDialogRequest& request) override {
        return override_ ? override_->Show(request) : QtFileDialogPort::Show(request);
    }

private:
    FileDialogPort* override_ = nullptr;
};

// "图形（*.kdb）|*.kdb" -> "图形（*.kdb） (*.kdb)" as QFileDialog writes filters.
QString ToQtFilter(const std::string& filter);

}  // namespace kandrel
