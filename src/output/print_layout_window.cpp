/*
 * Builds a fixed-size print dialog whose preview area shows the picture with sizing handles, and
 * keeps its fields, labels and picture geometry in step with a PrintLayout object. Each user
 * action follows one path: ReadFields copies the edit texts into layout_.fields, one PrintLayout
 * method runs, then ShowLayout writes the fields, preview rectangle, handle positions and size
 * labels back. Mouse input on the area, picture and handles arrives through eventFilter, which
 * tracks one dragged widget and its grab offset. A double click turns the preview a quarter turn
 * and counts turns for Page(), and Print hands the layout's print rectangle with Page() to
 * PrintOnPage.
 */
#include "output/print_layout_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <type_traits>

#include "output/picture_printer.h"
#include "output/rotate_picture.h"

namespace kandrel {

namespace {

// Converts the layout's std::string texts for the widgets; fromStdString reads them as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A page outline standing upright or on its side, with a letter to show which way up.
class OrientationPicture : public QWidget {
public:
    OrientationPicture(bool landscape, QWidget* parent) : QWidget(parent), landscape_(landscape) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Swapping the 60 and 84 pixel sides gives the landscape outline; the page is centred in
        // the widget, so in the 136 by 112 widgets used below the portrait page starts at (38,
        // 14).
        const QSize page = landscape_ ? QSize(84, 60) : QSize(60, 84);
        const QRect r(QPoint((width() - page.width()) / 2, (height() - page.height()) / 2),
                      page);
        // A grey copy shifted by 3 pixels, drawn first, shows as a shadow below and right of the
        // white page.
        p.fillRect(r.translated(3, 3), QColor(160, 160, 160));
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        // Shrinking by one pixel keeps the outline inside r, since a one-pixel pen draws a
        // rectangle one pixel wider and taller than its size.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
    }

private:
    bool landscape_;
};

// A control of the form: its name, place and (for those that have one) caption.
template <class W>
W* Control(const char* name, QWidget* parent, QRect at, const char* text = nullptr) {
    W* w = nullptr;
    // Widgets with a (QString, QWidget*) constructor get the caption when one is given; others,
    // such as QComboBox, get only the parent and any text is ignored.
    if constexpr (std::is_constructible_v<W, QString, QWidget*>)
        w = text ? new W(QString::fromUtf8(text), parent) : new W(parent);
    else
        w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(at);
    return w;
}

QComboBox* UnitCombo(const char* name, QWidget* parent, int x, int y) {
    auto* combo = Control<QComboBox>(name, parent, {x, y, 103, 22});
    combo->addItems({QStringLiteral("厘米"), QStringLiteral("点"), QStringLiteral("毫米")});
    return combo;
}

QLineEdit* Edit(const char* name, const char* label, QWidget* parent, QRect at) {
    auto* edit = Control<QLineEdit>(name, parent, at);
    // The label runs from x 8 to 4 pixels short of the edit and sits 3 pixels lower to line up
    // with its text; for an edit at (62, 18) it is at (8, 21), 50 wide. setBuddy lets the label's
    // & key focus the edit.
    Control<QLabel>("", parent, {8, at.y() + 3, at.x() - 12, 16}, label)->setBuddy(edit);
    return edit;
}

}  // namespace

PrintLayoutWindow::PrintLayoutWindow(const QByteArray& picture, ImageCanvas& pictureCanvas,
                                     MessagePort& messages, PrintDialogPort& printDialog,
                                     QWidget* parent)
    : QDialog(parent),
      pictureCanvas_(pictureCanvas),
      messages_(messages),
      printDialog_(printDialog),
      layout_(messages) {
    setObjectName(QStringLiteral("PrintLayoutWindow"));
    setWindowTitle(QStringLiteral("打印"));
    setFixedSize(725, 393);
    // Must run first: picture_, the handles and the edits it creates are used below and by
    // ShowLayout.
    BuildControls();

    // Window created.
    printImage_ = QImage::fromData(picture, "BMP");
    // The preview copy is the one double clicks turn; printImage_ stays as given.
    previewImage_ = printImage_;
    content_ = PictureContent(printImage_);
    // ShowLayout then copies the layout's fields, rectangle, handles and labels into the controls.
    layout_.Open(printImage_.width(), printImage_.height());
    picture_->setPixmap(QPixmap::fromImage(previewImage_));
    ShowLayout();
}

void PrintLayoutWindow::BuildControls() {
    // A sunken grey box, so the white picture stands out on it.
    auto* area = new QFrame(this);
    area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    area_ = area;
    area_->setObjectName(QStringLiteral("图片框1"));
    area_->setGeometry(11, 13, kPreviewAreaWidth, kPreviewAreaHeight);
    area_->setAutoFillBackground(true);
    QPalette pal = area_->palette();
    pal.setColor(QPalette::Window, QColor(200, 200, 200));
    area_->setPalette(pal);
    // Mouse tracking delivers moves without a button held, so eventFilter sees the pointer passing
    // over the area, not only drags.
    area_->setMouseTracking(true);
    // The dialog filters the area's, picture's and handles' events itself; eventFilter tells them
    // apart by pointer.
    area_->installEventFilter(this);

    picture_ = new QLabel(area_);
    picture_->setObjectName(QStringLiteral("画板中央"));
    // Placeholder geometry; ShowLayout replaces it with layout_.Preview().
    picture_->setGeometry(3, 3, 104, 80);
    // Scaled contents stretch the pixmap to whatever rectangle the layout gives, so the preview's
    // size follows the layout, not the image's pixels.
    picture_->setScaledContents(true);
    picture_->setMouseTracking(true);
    picture_->setCursor(Qt::SizeAllCursor);
    picture_->installEventFilter(this);

    // The handles are children of the area, like the picture, so their positions and the layout's
    // Handle rectangles share the area's coordinates.
    for (int h = 0; h < kHandleCount; ++h) {
        auto* handle = new QWidget(area_);
        handle->setObjectName(QString::fromUtf8(SizeHandleName(h)));
        handle->resize(kHandleSize, kHandleSize);
        handle->setAutoFillBackground(true);
        QPalette hp = handle->palette();
        hp.setColor(QPalette::Window, Qt::black);
        handle->setPalette(hp);
        handle->setMouseTracking(true);
        handle->setCursor(Qt::SizeAllCursor);
        handle->installEventFilter(this);
        handles_[h] = handle;
    }

    auto* position = Control<QGroupBox>("分组框1", this, {286, 13, 280, 99}, "位置");
    topEdit_ = Edit("编辑框顶", "顶(&T)", position, QRect(62, 18, 55, 22));
    leftEdit_ = Edit("编辑框左", "左(&L)", position, QRect(62, 48, 55, 22));
    UnitCombo("组合框2", position, 121, 18);
    UnitCombo("组合框3", position, 121, 48);
    centre_ = Control<QCheckBox>("选择框3", position, {144, 76, 76, 16}, "图像居中");
    Control<QCheckBox>("选择框4", position, {63, 76, 84, 16}, "图像居左上");

    auto* size = Control<QGroupBox>("分组框2", this, {286, 121, 280, 135}, "缩放后的打印尺寸");
    scaleEdit_ = Edit("编辑框缩放", "缩放(&S)", size, QRect(64, 20, 178, 20));
    heightEdit_ = Edit("编辑框高度", "高度(&H)", size, QRect(64, 48, 72, 22));
    widthEdit_ = Edit("编辑框宽度", "宽度(&W)", size, QRect(64, 80, 72, 22));
    UnitCombo("组合框5", size, 139, 48);
    UnitCombo("组合框4", size, 139, 79);
    Control<QCheckBox>("选择框2", size, {67, 106, 76, 16}, "等比缩放");
    fit_ = Control<QCheckBox>("选择框1", size, {144, 106, 120, 16}, "缩放以适合介质");

    auto* paper = Control<QGroupBox>("分组框3", this, {286, 265, 280, 86}, "纸张");
    paperSize_ = Control<QComboBox>("组合框1", paper, {63, 20, 208, 22});
    paperSize_->addItems({QStringLiteral("A4纸"), QStringLiteral("A3纸"), QStringLiteral("A5纸")});
    Control<QLabel>("", paper, {8, 23, 50, 16}, "大小(&Z)")->setBuddy(paperSize_);
    Control<QLabel>("", paper, {8, 48, 50, 16}, "方向(&S)");
    portrait_ = Control<QRadioButton>("单选框1", paper, {72, 45, 78, 20}, "纵向(&O)");
    // Portrait starts checked, matching the portrait outline left visible and the landscape one
    // hidden.
    portrait_->setChecked(true);
    landscape_ = Control<QRadioButton>("单选框2", paper, {154, 46, 78, 20}, "横向(&A)");

    auto* print = Control<QPushButton>("按钮1", this, {592, 24, 96, 24}, "打印(&P)");
    auto* cancel = Control<QPushButton>("按钮2", this, {592, 67, 96, 24}, "取消");
    // Enter in a field belongs to the field, not to a default button.
    print->setAutoDefault(false);
    cancel->setAutoDefault(false);

    pictureWidthLabel_ = Control<QLabel>("标签3", this, {576, 120, 140, 16}, "画宽:");
    pictureHeightLabel_ = Control<QLabel>("标签4", this, {577, 137, 140, 16}, "画高:");
    portraitPicture_ = new OrientationPicture(false, this);
    portraitPicture_->setObjectName(QStringLiteral("图片框3"));
    portraitPicture_->setGeometry(574, 190, 136, 112);
    landscapePicture_ = new OrientationPicture(true, this);
    landscapePicture_->setObjectName(QStringLiteral("图片框2"));
    landscapePicture_->setGeometry(576, 187, 136, 112);
    landscapePicture_->hide();
    paperWidthLabel_ = Control<QLabel>("标签1", this, {576, 311, 140, 16}, "纸宽:");
    paperHeightLabel_ = Control<QLabel>("标签2", this, {577, 328, 140, 16}, "纸高:");

    // Return in any of the four position and size fields sends all five texts to the layout and
    // applies them as position and size.
    for (QLineEdit* edit : {topEdit_, leftEdit_, widthEdit_, heightEdit_})
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            ReadFields();
            layout_.ApplyFields();
            ShowLayout();
        });
    // Return in the scale field applies the scale instead of the other fields.
    connect(scaleEdit_, &QLineEdit::returnPressed, this, [this] {
        ReadFields();
        layout_.ApplyScale();
        ShowLayout();
    });
    // Only the layout's centring flag changes, with no ShowLayout; the arrow cursor replaces the
    // move cursor while centring is on.
    connect(centre_, &QCheckBox::clicked, this, [this](bool checked) {
        layout_.SetCentred(checked);
        picture_->setCursor(checked ? Qt::ArrowCursor : Qt::SizeAllCursor);
    });
    // Both buttons share one handler that reads landscape_ rather than which button sent the
    // click, so the state after the click decides.
    for (QRadioButton* radio : {portrait_, landscape_})
        connect(radio, &QRadioButton::clicked, this, [this] {
            const bool landscape = landscape_->isChecked();
            portraitPicture_->setVisible(!landscape);
            landscapePicture_->setVisible(landscape);
            layout_.SetLandscape(landscape);
            ShowLayout();
        });
    connect(print, &QPushButton::clicked, this, &PrintLayoutWindow::Print);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the five edit texts unparsed into layout_.fields; the Apply handlers and Print run this
// first so the layout sees what the user typed.
void PrintLayoutWindow::ReadFields() {
    layout_.fields.top = topEdit_->text().toStdString();
    layout_.fields.left = leftEdit_->text().toStdString();
    layout_.fields.width = widthEdit_->text().toStdString();
    layout_.fields.height = heightEdit_->text().toStdString();
    layout_.fields.scale = scaleEdit_->text().toStdString();
}

void PrintLayoutWindow::ShowLayout() {
    const PrintLayout::Fields& f = layout_.fields;
    // Overwrites what the user typed with the layout's texts, so ReadFields must come before any
    // layout call whose input should keep them.
    topEdit_->setText(Q(f.top));
    leftEdit_->setText(Q(f.left));
    widthEdit_->setText(Q(f.width));
    heightEdit_->setText(Q(f.height));
    scaleEdit_->setText(Q(f.scale));
    picture_->setGeometry(layout_.Preview());
    // The picture lies under its handles.
    picture_->lower();
    for (int h = 0; h < kHandleCount; ++h)
        handles_[h]->move(layout_.Handle(h).left, layout_.Handle(h).top);
    pictureWidthLabel_->setText(Q(layout_.pictureWidthLabel));
    pictureHeightLabel_->setText(Q(layout_.pictureHeightLabel));
    paperWidthLabel_->setText(Q(layout_.paperWidthLabel));
    paperHeightLabel_->setText(Q(layout_.paperHeightLabel));
}

// Maps a point from the picture's or a handle's coordinates into the area's, then clamps it to
// 0..width-1 and 0..height-1; in a 100-wide area x -7 becomes 0 and 130 becomes 99.
QPoint PrintLayoutWindow::AreaPoint(QWidget* widget, QPoint local) const {
    const QPoint p = widget == area_ ? local : widget->mapTo(area_, local);
    return QPoint(std::clamp(p.x(), 0, area_->width() - 1),
                  std::clamp(p.y(), 0, area_->height() - 1));
}

bool PrintLayoutWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    if (!widget || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                    type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint local = mouse->position().toPoint();
    // std::find gives end() for a widget that is not a handle, making handle equal kHandleCount;
    // isHandle relies on that.
    const int handle = int(std::find(handles_.begin(), handles_.end(), widget) - handles_.begin());
    const bool isHandle = handle < kHandleCount;
    const bool isPicture = widget == picture_;
    // For the area, picture and handles every mouse event is consumed by returning true; other
    // widgets' events go on unchanged.
    if (!isHandle && !isPicture && widget != area_) return QDialog::eventFilter(watched, event);

    if (type == QEvent::MouseButtonRelease) {
        dragged_ = nullptr;
        return true;
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (isPicture) QuarterTurn();
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        // Other buttons are swallowed without starting a drag.
        if (mouse->button() != Qt::LeftButton) return true;
        if (isHandle) {
            dragged_ = widget;
            // grabOffset_ keeps where inside the widget it was grabbed, so moving the widget to
            // the pointer minus this offset keeps that spot under the pointer.
            grabOffset_ = local;
        } else if (isPicture && layout_.PictureMovable()) {
            dragged_ = widget;
            grabOffset_ = local;
            layout_.PointerOverPreview();
            ShowLayout();
        }
        return true;
    }
    // Pointer moves: a drag first carries the widget along, then the move is reported as the
    // pointer being over it.
    if (dragged_ == widget && (mouse->buttons() & Qt::LeftButton)) {
        // Grabbed at (5, 4) inside a handle with the pointer at area point (120, 60), the handle's
        // corner goes to (115, 56); the clamp keeps the pointer point in the area, so the corner
        // can sit up to the grab offset past the left or top edge.
        widget->move(AreaPoint(widget, local) - grabOffset_);
    }
    if (isHandle) {
        // The layout gets the handle's position on every move over it, dragged or not; ShowLayout
        // then places all handles where the layout puts them.
        layout_.HandleMoved(handle, {widget->x(), widget->y()});
    } else if (isPicture) {
        layout_.PointerOverPreview(widget->pos());
    } else {
        layout_.PointerOverPreview();
    }
    ShowLayout();
    return true;
}

// Turns the layout and the preview together; quarterTurns_ runs 0 to 3 so Page() can pass the turn
// to printing, four turns coming back to 0.
void PrintLayoutWindow::QuarterTurn() {
    layout_.QuarterTurn();
    quarterTurns_ = (quarterTurns_ + 1) % 4;
    // RotatePicture draws the turned picture into pictureCanvas_ and returns that canvas's
    // picture, decoded again as BMP; printImage_ and content_ are not turned here.
    previewImage_ = QImage::fromData(RotatePicture(previewImage_, 90, pictureCanvas_), "BMP");
    picture_->setPixmap(QPixmap::fromImage(previewImage_));
    // Only the picture's rectangle is refreshed, not the fields, handles or labels.
    picture_->setGeometry(layout_.Preview());
}

void PrintLayoutWindow::Print() {
    ReadFields();
    const std::optional<QRect> rect = layout_.PrintRectangle();
    // With no rectangle from the layout nothing is printed and no message is shown here.
    if (!rect) return;
    // Only a Failed outcome shows a warning; any other outcome returns quietly.
    if (PrintOnPage(printDialog_, content_, *rect, Page()) == PrintOutcome::Failed)
        messages_.Show("打印", kPrintFailed, MessageButtons::Ok, MessageIcon::Warning);
}

PageChoice PrintLayoutWindow::Page() const {
    static const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5};
    PageChoice page;
    // kPapers follows the combo's A4, A3, A5 order; the clamp maps index -1, no choice, to A4.
    page.paper = kPapers[std::clamp(paperSize_->currentIndex(), 0, 2)];
    page.landscape = landscape_->isChecked();
    page.fitToPage = fit_->isChecked();
    page.centre = centre_->isChecked();
    page.quarterTurns = quarterTurns_;
    return page;
}

}  // namespace kandrel
