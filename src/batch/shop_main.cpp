// kandrel-shop: the take-off lists of a drawing without a window.
#include <QCoreApplication>

#include <cstdio>

#include "batch/shop_command.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
