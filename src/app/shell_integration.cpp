// Registration of the drawing file type the freedesktop way. Files are only rewritten when
// their content changes, so an ordinary start touches nothing and starts no tool.
#include "app/shell_integration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "app/program_icon.h"
#include "document/safe_write.h"

// The templates are compiled into the static core library, whose resource initialiser the
// linker drops unless something refers to it.
static void InitResources() { Q_INIT_RESOURCE(resources); }

namespace kandrel {
namespace {

QByteArray ReadResource(const QString& path) {
    static const bool initialised = (InitResources(), true);
    (void)initialised;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray IconPng() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ProgramIcon().save(&buffer, "PNG");
    return bytes;
}

// Returns false when the file could not be written; `changed` is set when it was.
bool WriteIfDifferent(const QString& path, const QByteArray& content, bool& changed) {
    {
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return true;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    if (!WriteFileSafely(path.toStdString(), std::string_view(content.constData(), content.size()))
             .written)
        return false;
    changed = true;
    return true;
}

// The tool runs on its own; nothing waits for it and its output goes nowhere.
void StartDetachedQuietly(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

}  // namespace

QString DesktopExecLine(const QString& executablePath) {
    // Quoting of an Exec argument: inside double quotes, " ` $ and \ take a backslash; a
    // literal % is doubled so that it is no field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executablePath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
        if (c == u'%') quoted += u'%';
    }
    quoted += u'"';
    // The Exec value is a string value, whose own escapes apply on top.
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
            case u'\\':
                value += QStringLiteral("\\\\");
                break;
            case u'\n':
                value += QStringLiteral("\\n");
                break;
            case u'\t':
                value += QStringLiteral("\\t");
                break;
            case u'\r':
                value += QStringLiteral("\\r");
                break;
            default:
                value += c;
        }
    }
    return value + QStringLiteral(" %f");
}

QString DesktopEntryText(const QString& executablePath) {
    QString text =
        QString::fromUtf8(ReadResource(QStringLiteral(":/packaging/kandrel-cad.desktop.in")));
    return text.replace(QStringLiteral("@EXEC@"), DesktopExecLine(executablePath));
}

bool RegisterFileType(const QString& executablePath, const QString& dataDir, CacheRefresh refresh) {
    const QString root = dataDir.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             : dataDir;
    if (root.isEmpty()) return false;
    const QDir dir(root);
    const QString applications = dir.filePath(QStringLiteral("applications"));
    const QString mime = dir.filePath(QStringLiteral("mime"));
    const QString hicolor = dir.filePath(QStringLiteral("icons/hicolor"));

    bool entryChanged = false, mimeChanged = false, iconChanged = false;
    const QString iconFile = QStringLiteral("/32x32/apps/") + QLatin1String(kIconName) + ".png";
    // Every file is tried, whatever became of the others.
    bool ok = WriteIfDifferent(applications + u'/' + QLatin1String(kDesktopFileName),
                               DesktopEntryText(executablePath).toUtf8(), entryChanged);
    ok = WriteIfDifferent(mime + QStringLiteral("/packages/") + QLatin1String(kMimePackageName),
                          ReadResource(QStringLiteral(":/packaging/kandrel-cad-mime.xml")),
                          mimeChanged) &&
         ok;
    ok = WriteIfDifferent(hicolor + iconFile, IconPng(), iconChanged) && ok;

    if (refresh == CacheRefresh::Run) {
        if (entryChanged) StartDetachedQuietly("update-desktop-database", {"-q", applications});
        if (mimeChanged) StartDetachedQuietly("update-mime-database", {mime});
        // An icon cache is only refreshed, never created: a stale one would hide later icons.
        if (iconChanged && QFileInfo::exists(hicolor + QStringLiteral("/icon-theme.cache")))
            StartDetachedQuietly("gtk-update-icon-cache", {"-q", "-t", "-f", hicolor});
    }
    return ok;
}

}  // namespace kandrel
