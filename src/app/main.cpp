// Entry point: the application object, the main window, the event loop.
#include <QApplication>

#include "app/main_window.h"
#include "render/fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kandrel::InstallFontSubstitutions();
    kandrel::MainWindow window(kandrel::JoinDrawingPath(app.arguments()));
    window.show();
    return app.exec();
}
