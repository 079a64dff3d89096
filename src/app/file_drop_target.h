// The file drop target of a window: a local file dropped anywhere on it, also over an edit box
// that would otherwise take the file's name as text, is handed to a callback.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace kandrel {

class FileDropTarget : public QObject {
    Q_OBJECT
  public:
    // Registers on `window` and lives as long as it does.
    FileDropTarget(QWidget* window, std::function<void(const QString& path)> onDrop);
    ~FileDropTarget() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<void(const QString&)> onDrop_;
};

}  // namespace kandrel
