// Entry point: the application object, the main window, the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/autosave.h"
#include "app/config.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "app/shell_integration.h"
#include "render/fonts.h"
#include "skin/skin_engine.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kandrel::InstallFontSubstitutions();
    // Qt's own dialogs (file, print, colour, message buttons) speak the program's language.
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);
    QApplication::setWindowIcon(QPixmap::fromImage(kandrel::ProgramIcon()));
    QGuiApplication::setDesktopFileName(QStringLiteral("kandrel-cad"));
    kandrel::ShellSteps shell;
    // The engine itself leaves the platform look for -1.
    shell.startSkin = [&app] {
        kandrel::StartSkinEngine(app, kandrel::ReadSkinNumber(kandrel::ConfigFilePath()));
    };
    // Failures are of no consequence to the run.
    shell.registerFileType = [] {
        kandrel::RegisterFileType(QCoreApplication::applicationFilePath());
    };
    kandrel::MainWindow window(kandrel::JoinDrawingPath(app.arguments()), shell);
    window.show();
    window.AutosaveCopy().OfferRecovery();
    return app.exec();
}
