#include "app/main_window.h"
namespace kandrel {
std::string JoinDrawingPath(const QStringList& arguments) {
    return arguments.mid(1).join(QLatin1Char(' ')).toStdString();
}
MainWindow::MainWindow(const std::string&, QWidget* parent) : QMainWindow(parent) {}
}  // namespace kandrel
