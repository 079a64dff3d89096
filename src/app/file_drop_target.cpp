// Drag events reach the widget under the pointer first; watching them application-wide lets
// the whole window act as one drop target.
#include "app/file_drop_target.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace kandrel {
namespace {

// Returns the path of the first URL that names a local file. It returns an empty string when there
// is no MIME data, the data has no URLs, or every URL is remote.
QString FirstLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

FileDropTarget::FileDropTarget(QWidget* window, std::function<void(const QString&)> onDrop)
    : QObject(window), window_(window), onDrop_(std::move(onDrop)) {
    window_->setAcceptDrops(true);
    // Filtering at application level shows this object each widget's drag events before the widget
    // under the pointer handles them.
    qApp->installEventFilter(this);
}

FileDropTarget::~FileDropTarget() { qApp->removeEventFilter(this); }

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drags over other top-level windows, such as dialogs, are left to those windows.
    if (!widget || widget->window() != window_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = FirstLocalFile(drop->mimeData());
    // A drag that carries no local file, such as plain text, goes on to the widget as usual.
    if (path.isEmpty()) return false;
    // Without accepting on DragEnter and DragMove, no Drop arrives. Returning true keeps an edit
    // box from taking the file's name as text.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) onDrop_(path);
    return true;
}

}  // namespace kandrel
