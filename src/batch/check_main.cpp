// kandrel-check: the wind-load and U-value checks of a drawing without a window.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "batch/check_command.h"
#include "render/fonts.h"

int main(int argc, char** argv) {
    // The elevation and the PDF need fonts, not a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    kandrel::InstallFontSubstitutions();
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    const auto parsed = kandrel::ParseCheckArguments(arguments);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return kandrel::kCheckUsageError;
    }
    std::string log;
    const int code = kandrel::RunCheck(std::get<kandrel::CheckRequest>(parsed), log);
    std::fprintf(code <= kandrel::kCheckFailed ? stdout : stderr, "%s\n", log.c_str());
    return code;
}
