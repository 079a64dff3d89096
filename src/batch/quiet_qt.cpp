/*
 * Sends only critical and fatal Qt messages to stderr, prefixed with the name KeepQtQuiet stored;
 * debug, info and warning messages are dropped.
 */
#include "batch/quiet_qt.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace kandrel {

namespace {

const char* programName = "";

void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s: %s\n", programName, message.toLocal8Bit().constData());
}

}  // namespace

void KeepQtQuiet(const char* program) {
    programName = program;
    qInstallMessageHandler(QuietQt);
}

}  // namespace kandrel
