// kandrel-shop: the take-off lists, piece labels, saw list and quotation of a drawing without
// a window.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "batch/quiet_qt.h"
#include "batch/shop_command.h"
#include "render/fonts.h"

int main(int argc, char** argv) {
    // Labels, the printed saw list and the quotation need fonts, not a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kandrel::KeepQtQuiet("kandrel-shop");
    QGuiApplication app(argc, argv);
    kandrel::InstallFontSubstitutions();
    // The same library folder as the drawing program's.
    QCoreApplication::setApplicationName(QStringLiteral("kandrel-cad"));
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    kandrel::ShopRequest request;
    std::string message;
    if (!kandrel::ParseShopArguments(arguments, &request, &message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return kandrel::kShopUsageError;
    }
    const int code = kandrel::RunShop(request, &message);
    std::fprintf(code == kandrel::kShopOk ? stdout : stderr, "%s\n", message.c_str());
    return code;
}
