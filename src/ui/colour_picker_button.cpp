/*
 * Keeps a colour in the drawing's integer form, paints it as a framed swatch over the normal
 * button face, and opens the colour dialog on a click. SetColour only repaints, while PickColour
 * also emits colourPicked.
 */
#include "ui/colour_picker_button.h"

#include <QColorDialog>
#include <QPainter>

#include "render/image_canvas.h"

namespace kandrel {

ColourPickerButton::ColourPickerButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &ColourPickerButton::ChooseWithDialog);
}

void ColourPickerButton::SetColour(std::int32_t colour) {
    colour_ = colour;
    update();
}

void ColourPickerButton::PickColour(std::int32_t colour) {
    SetColour(colour);
    emit colourPicked(colour);
}

void ColourPickerButton::ChooseWithDialog() {
    const QColor chosen = QColorDialog::getColor(ImageCanvas::ToQColor(colour_), this);
    // A cancelled dialog returns an invalid colour, which leaves everything unchanged.
    if (chosen.isValid()) PickColour(ImageCanvas::FromQRgb(chosen.rgb()));
}

void ColourPickerButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter p(this);
    const QRect swatch = rect().adjusted(4, 4, -5, -5);
    p.fillRect(swatch, ImageCanvas::ToQColor(colour_));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(swatch);
}

}  // namespace kandrel
