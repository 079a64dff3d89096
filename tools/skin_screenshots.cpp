// Writes a picture of the main window (with its file menu open) and of the cutting window in
// each colour scheme: kandrel-skin-screenshots <output directory>.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "cutting/cutting_window.h"
#include "document/kdb_file.h"
#include "render/fonts.h"
#include "skin/skin_style.h"

namespace {

using namespace kandrel;

// A door unit divided by a mullion, its right half by a transom, with two casement marks.
std::string SampleDrawing(const QTemporaryDir& dir) {
    EntityTable table;
    table.FillReferenceRowIfEmpty(60, 360);
    table.AppendEntity(EntityType::Frame, 60, 40, 360, 300, 1);
    table.AppendEntity(EntityType::Mullion, 210, 40, 210, 300, 1);
    table.AppendEntity(EntityType::Transom, 210, 170, 360, 170, 1);
    table.AppendEntity(EntityType::ApexLeft, 60, 40, 210, 300, 1);
    table.AppendEntity(EntityType::ApexTop, 210, 170, 360, 300, 1);
    const std::string path = dir.filePath("sample.kdb").toStdString();
    SaveTable(table.table(), path);
    return path;
}

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QImage MainWindowPicture(const std::string& drawing) {
    MainWindow window(drawing);
    window.show();
    Settle();
    // The file menu opened from the menu bar on its second entry; the popup is a window of
    // its own, drawn over the main window where it appears.
    QAction* fileEntry = window.menuBar()->actions().first();
    window.menuBar()->setActiveAction(fileEntry);
    QMenu* file = fileEntry->menu();
    file->setActiveAction(file->actions().at(1));
    Settle();
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    painter.drawImage(file->pos() - window.mapToGlobal(QPoint(0, 0)), file->grab().toImage());
    painter.end();
    file->hide();
    return picture;
}

QImage CuttingWindowPicture() {
    CuttingWindow window;
    window.show();
    Settle();
    auto* length = window.findChild<QLineEdit*>(QStringLiteral("编辑框3"));
    auto* count = window.findChild<QLineEdit*>(QStringLiteral("编辑框4"));
    auto* add = window.findChild<QPushButton*>(QStringLiteral("按钮2"));
    if (length && count && add) {
        for (auto [l, n] : {std::pair{"1450", "4"}, {"980", "6"}, {"620", "8"}}) {
            length->setText(QString::fromLatin1(l));
            count->setText(QString::fromLatin1(n));
            add->click();
        }
        length->setFocus();
    }
    Settle();
    return window.grab().toImage();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QTemporaryDir dir;
    const std::string drawing = SampleDrawing(dir);
    for (int n = 1; n <= 6; ++n) {
        const SkinScheme scheme = *SkinSchemeFor(n);
        QApplication::setStyle(new SkinStyle(scheme));
        QApplication::setPalette(SkinPalette(scheme));
        MainWindowPicture(drawing).save(out.filePath(QString("skin%1-main.png").arg(n)));
        CuttingWindowPicture().save(out.filePath(QString("skin%1-cutting.png").arg(n)));
    }
    return 0;
}
