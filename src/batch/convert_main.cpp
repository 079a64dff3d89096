// kandrel-convert in.kdb out.pdf|out.dxf|out.png|out.svg [options]: no window, no display.
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "batch/convert.h"
#include "render/fonts.h"

namespace {
// Only this program's own one-line errors reach stderr; Qt's notes about the environment
// (no runtime folder, no session bus) are not the user's business here.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kandrel-convert: %s\n", message.toLocal8Bit().constData());
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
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
    if (code != kandrel::kConvertOk) std::fprintf(stderr, "kandrel-convert: %s\n", error.c_str());
    return code;
}
