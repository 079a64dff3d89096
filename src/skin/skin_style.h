// The Qt style and palette that paint the program's controls in one colour scheme: push buttons
// with the face gradients, check marks in the accent colour, menus in the menu colours.
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

#include "skin/skin_scheme.h"

namespace kandrel {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Background for windows and buttons, the light mix for edit and list boxes, Text for texts,
// FaceBottom[3] for every disabled text.
QPalette SkinPalette(const SkinScheme& scheme);

class SkinStyle : public QProxyStyle {
    Q_OBJECT
  public:
    // Builds on Fusion, which the palette drives for everything not painted here.
    explicit SkinStyle(const SkinScheme& scheme);

    const SkinScheme& Scheme() const { return scheme_; }

    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

  private:
    void DrawPushButton(const QStyleOption* option, QPainter* painter) const;
    void DrawFace(QPainter* painter, const QRect& rect, int state) const;
    void DrawCheckBox(const QStyleOption* option, QPainter* painter) const;
    void DrawRadioButton(const QStyleOption* option, QPainter* painter) const;
    void DrawMenuHighlight(QPainter* painter, const QRect& rect) const;
    void DrawMenuBarItem(const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;
    void DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawToolButtonPanel(const QStyleOption* option, QPainter* painter) const;
    QColor C(Rgb c) const { return ToQColor(c); }

    SkinScheme scheme_;
};

}  // namespace kandrel
