// kandrel-convert in.kdb out.pdf|out.dxf|out.png|out.svg [options]: no window, no display.
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "batch/convert.h"
#include "batch/quiet_qt.h"
#include "render/fonts.h"

int main(int argc, char** argv) {
    // This is set unconditionally, so any existing QT_QPA_PLATFORM is replaced and no display is
    // ever needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is installed before QGuiApplication exists, so the platform's start-up messages
    // are filtered too.
    kandrel::KeepQtQuiet("kandrel-convert");
    QGuiApplication app(argc, argv);
    kandrel::InstallFontSubstitutions();
    std::vector<std::string> args;
    for (const QString& a : app.arguments().mid(1)) args.push_back(a.toStdString());
    const auto parsed = kandrel::ParseConvertArguments(args);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "kandrel-convert: %s\n", message->c_str());
        return kandrel::kConvertUsageError;
    }
    std::string error;
    const int code = kandrel::RunConvert(std::get<kandrel::ConvertRequest>(parsed), error);
    // Success prints nothing; only a failure writes its one line to stderr.
    if (code != kandrel::kConvertOk) std::fprintf(stderr, "kandrel-convert: %s\n", error.c_str());
    return code;
}
