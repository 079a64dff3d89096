#pragma once
#include <QMainWindow>
#include <QStringList>
#include <string>
namespace kandrel {
std::string JoinDrawingPath(const QStringList& arguments);
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const std::string& drawingPath, QWidget* parent = nullptr);
};
}  // namespace kandrel
