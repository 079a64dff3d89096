// kandrel-cut: the deep cutting plan without a window.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "batch/cut_command.h"
#include "batch/quiet_qt.h"

int main(int argc, char** argv) {
    // Text in the report pictures needs fonts, not a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kandrel::KeepQtQuiet("kandrel-cut");
    QGuiApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    kandrel::CutCommand command;
    std::string message;
    if (!kandrel::ParseCutArguments(arguments, &command, &message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    int code = kandrel::RunCutCommand(command, &message);
    std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
    return code;
}
