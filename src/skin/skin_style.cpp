// Painting of the skinned controls. Everything not painted here is Fusion driven by the palette.
#include "skin/skin_style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace kandrel {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// Sets the three text roles of one colour group together, so labels, edit text and button text
// never disagree; DrawMenuItem also uses it on a copied palette.
void SetTextColours(QPalette& palette, QPalette::ColorGroup group, const QColor& colour) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(group, role, colour);
    }
}

// A one-pixel outline along the inside of the rectangle, corners rounded by `radius`.
void DrawOutline(QPainter* painter, const QRect& rect, const QColor& colour, qreal radius) {
    // save and restore keep the antialiasing, pen and brush set here from leaking into the
    // caller's later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    // Insetting by half a pixel puts the one-pixel pen on pixel centres, so the line lands wholly
    // inside rect instead of straddling its edge.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}

}  // namespace

// Builds one palette from the scheme, the same for the Active, Inactive and Disabled groups, then
// overrides some Disabled roles. StartSkinEngine sets it on the application, and standardPalette
// and polish return it, so each of these paths yields the same colours.
QPalette SkinPalette(const SkinScheme& s) {
    const QColor background = ToQColor(s.background);
    const QColor light = ToQColor(s.LightBackground());
    QPalette p(background);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::Button, background);
        p.setColor(group, QPalette::Base, light);
        p.setColor(group, QPalette::AlternateBase, background);
        p.setColor(group, QPalette::ToolTipBase, ToQColor(s.menu[kMenuPopupBackground]));
        p.setColor(group, QPalette::ToolTipText, ToQColor(s.text));
        p.setColor(group, QPalette::Light, ToQColor(kWhite));
        p.setColor(group, QPalette::Midlight, light);
        p.setColor(group, QPalette::Mid, ToQColor(s.frame));
        // Dark is the plain average of background and unmixed frame, a shade between the window
        // colour and the strong border.
        p.setColor(group, QPalette::Dark, ToQColor(MixColours(s.background, s.framePure)));
        p.setColor(group, QPalette::Shadow, ToQColor(s.framePure));
        p.setColor(group, QPalette::Highlight, ToQColor(s.framePure));
        p.setColor(group, QPalette::HighlightedText, ToQColor(s.captionText));
        p.setColor(group, QPalette::BrightText, ToQColor(kWhite));
        p.setColor(group, QPalette::Link, ToQColor(s.accent));
        p.setColor(group, QPalette::LinkVisited, ToQColor(s.accent).darker(130));
        p.setColor(group, QPalette::PlaceholderText, ToQColor(s.DisabledText()));
        SetTextColours(p, group, ToQColor(s.text));
    }
    // This runs after the loop because the loop also writes normal text into the Disabled group;
    // here it is replaced with the grey disabled colour. Swapping the order would leave disabled
    // widgets in full text colour.
    SetTextColours(p, QPalette::Disabled, ToQColor(s.DisabledText()));
    p.setColor(QPalette::Disabled, QPalette::Highlight, ToQColor(s.frame));
    return p;
}

// Every element not handled below falls through to the Fusion style wrapped here; QProxyStyle
// takes ownership of that base style.
SkinStyle::SkinStyle(const SkinScheme& scheme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), scheme_(scheme) {}

QPalette SkinStyle::standardPalette() const { return SkinPalette(scheme_); }

// Replaces the incoming palette wholesale with the scheme palette rather than adjusting it.
void SkinStyle::polish(QPalette& palette) { palette = SkinPalette(scheme_); }

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    switch (metric) {
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            return 1;  // a pressed button's label moves one pixel down and right
        case PM_MenuPanelWidth:
            return 1;  // room for the popup's frame in menu colour 0
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// Paints push buttons, check and radio indicators, menu panels and frames, tool button panels and
// group box frames itself. Every other primitive goes to Fusion, as does the focus rect of
// anything but a push button.
void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_PanelButtonCommand:
            DrawPushButton(option, painter);
            return;
        case PE_FrameDefaultButton:
            return;  // part of the push button
        case PE_FrameFocusRect:
            if (qobject_cast<const QPushButton*>(widget)) return;  // part of the push button
            break;
        case PE_IndicatorCheckBox:
            DrawCheckBox(option, painter);
            return;
        case PE_IndicatorRadioButton:
            DrawRadioButton(option, painter);
            return;
        case PE_PanelMenuBar:
            painter->fillRect(option->rect, C(scheme_.menu[kMenuBarBackground]));
            return;
        case PE_PanelMenu:
            painter->fillRect(option->rect, C(scheme_.menu[kMenuPopupBackground]));
            return;
        case PE_FrameMenu:
            painter->save();
            painter->setPen(C(scheme_.menu[kMenuFrame]));
            painter->setBrush(Qt::NoBrush);
            // Shrinking by one on the right and bottom keeps the one-pixel rectangle inside rect,
            // matching the one-pixel panel width that pixelMetric reports.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        case PE_PanelButtonTool:
            DrawToolButtonPanel(option, painter);
            return;
        case PE_FrameGroupBox:
            DrawOutline(painter, option->rect, C(scheme_.buttonBorder), 2);
            return;
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    switch (element) {
        case CE_MenuBarEmptyArea:
            painter->fillRect(option->rect, C(scheme_.menu[kMenuBarBackground]));
            return;
        case CE_MenuBarItem:
            DrawMenuBarItem(option, painter, widget);
            return;
        case CE_MenuEmptyArea:
            painter->fillRect(option->rect, C(scheme_.menu[kMenuPopupBackground]));
            return;
        case CE_MenuItem:
            DrawMenuItem(option, painter, widget);
            return;
        // Header sections use the push-button face: sunken picks the pressed face, hover the hover
        // face, otherwise the normal face (0). Only the right and bottom edges get a border, so
        // neighbouring sections share one dividing line.
        case CE_HeaderSection: {
            const bool sunken = option->state & State_Sunken;
            const bool hover = option->state & State_MouseOver;
            DrawFace(painter, option->rect, sunken ? kFacePressedFocus : hover ? kFaceHover : 0);
            painter->save();
            painter->setPen(C(scheme_.buttonBorder));
            const QRect& r = option->rect;
            painter->drawLine(r.topRight(), r.bottomRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->restore();
            return;
        }
        default:
            break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Upper half FaceTop[k] down to the mix by the upper factor, lower half the mix by the lower
// factor down to FaceBottom[k].
void SkinStyle::DrawFace(QPainter* painter, const QRect& rect, int k) const {
    // A 21-pixel-high rect gives half = 10, so the upper gradient covers 10 rows and the lower one
    // 11. The two halves meet at the mixed colour, which a factor below 1 makes darker than both
    // ends.
    const Rgb top = scheme_.faceTop[k];
    const Rgb bottom = scheme_.faceBottom[k];
    const int half = rect.height() / 2;
    const QRect upper(rect.left(), rect.top(), rect.width(), half);
    const QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    QLinearGradient g1(upper.topLeft(), upper.bottomLeft());
    g1.setColorAt(0, C(top));
    g1.setColorAt(1, C(MixColours(bottom, top, scheme_.buttonUpperFactor)));
    painter->fillRect(upper, g1);
    QLinearGradient g2(lower.topLeft(), lower.bottomLeft());
    g2.setColorAt(0, C(MixColours(bottom, top, scheme_.buttonLowerFactor)));
    g2.setColorAt(1, C(bottom));
    painter->fillRect(lower, g2);
}

void SkinStyle::DrawPushButton(const QStyleOption* option, QPainter* painter) const {
    const auto state = option->state;
    const bool enabled = state & State_Enabled;
    const bool pressed = state & (State_Sunken | State_On);
    const bool focus = state & State_HasFocus;
    // Disabled wins over everything. A press shows the pressed face only while the button has
    // focus, and the hover face otherwise; an unpressed button shows hover or normal.
    const int k = !enabled                    ? kFaceDisabled
                  : pressed                   ? (focus ? kFacePressedFocus : kFaceHover)
                  : (state & State_MouseOver) ? kFaceHover
                                              : kFaceNormal;
    const QRect r = option->rect;
    // Filling with the window colour first clears what lies outside the corners of the rounded
    // outline.
    painter->fillRect(r, C(scheme_.background));
    DrawFace(painter, r.adjusted(1, 1, -1, -1), k);
    DrawOutline(painter, r, C(enabled ? scheme_.buttonBorder : scheme_.DisabledText()), 2);
    // Disabled buttons get neither the default-button marks nor the focus ring.
    if (!enabled) return;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && (button->features & QStyleOptionButton::DefaultButton)) {
        painter->save();
        painter->setPen(C(scheme_.frame));
        // The default button gets an extra line inside its bottom and right edges in the lightened
        // frame, doubling the border on those sides.
        painter->drawLine(r.left() + 2, r.bottom() - 1, r.right() - 2, r.bottom() - 1);
        painter->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 2);
        painter->restore();
    }
    // The focus ring is a second rounded outline three pixels inside the border.
    if (focus) DrawOutline(painter, r.adjusted(3, 3, -3, -3), C(scheme_.frame), 2);
}

void SkinStyle::DrawCheckBox(const QStyleOption* option, QPainter* painter) const {
    const bool enabled = option->state & State_Enabled;
    const Rgb box = enabled ? scheme_.frame : scheme_.DisabledText();
    const QColor mark = C(enabled ? scheme_.accent : scheme_.DisabledText());
    const QRect r = option->rect;
    painter->save();
    painter->fillRect(r, C(enabled ? scheme_.LightBackground() : scheme_.background));
    painter->setBrush(Qt::NoBrush);
    // The outer border is drawn in the box colour and the one just inside it in the average of
    // background and box colour.
    painter->setPen(C(box));
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->setPen(C(MixColours(scheme_.background, box)));
    painter->drawRect(r.adjusted(1, 1, -2, -2));
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (option->state & State_On) {
        // The tick's pen width scales with the box and never drops below 2: a 13-pixel box gives
        // 13 / 6 = 2.17, a 24-pixel box gives 4.
        QPen pen(mark, qMax(2.0, r.width() / 6.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        const QRectF f = QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5);
        // The tick has three points inside a rect inset by 2.5 pixels: the middle of the left
        // edge, 38 percent across on the bottom, then the top right corner.
        const QPointF tick[] = {{f.left(), f.center().y()},
                                {f.left() + f.width() * 0.38, f.bottom()},
                                {f.right(), f.top()}};
        painter->drawPolyline(tick, 3);
    } else if (option->state & State_NoChange) {
        // The partial state is a horizontal bar inset 4 pixels at the sides. For a 13-pixel box,
        // 13 / 2 - 1 = 5 comes off top and bottom, leaving a bar 3 pixels high.
        painter->fillRect(r.adjusted(4, r.height() / 2 - 1, -4, -(r.height() / 2 - 1)), mark);
    }
    painter->restore();
}

// Uses the same layering as the check box: a filled outer ring, an inner ring in the average of
// background and ring colour, then a dot when checked.
void SkinStyle::DrawRadioButton(const QStyleOption* option, QPainter* painter) const {
    const bool enabled = option->state & State_Enabled;
    const Rgb ring = enabled ? scheme_.frame : scheme_.DisabledText();
    const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(C(enabled ? scheme_.LightBackground() : scheme_.background));
    painter->setPen(C(ring));
    painter->drawEllipse(r);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(C(MixColours(scheme_.background, ring)));
    painter->drawEllipse(r.adjusted(1, 1, -1, -1));
    if (option->state & State_On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(C(enabled ? scheme_.accent : scheme_.DisabledText()));
        // Insetting by a quarter of the width on each side makes the dot half the ring's diameter.
        const qreal d = r.width() / 4;
        painter->drawEllipse(r.adjusted(d, d, -d, -d));
    }
    painter->restore();
}

// Mode 1 paints a vertical gradient from entry 11 to entry 12 at the middle and back to 11. Any
// other mode fills with their average and frames it with square corners in the average of frame
// and background.
void SkinStyle::DrawMenuHighlight(QPainter* painter, const QRect& rect) const {
    const Rgb from = scheme_.menu[kMenuHighlightFrom];
    const Rgb to = scheme_.menu[kMenuHighlightTo];
    if (scheme_.menuHighlightMode == 1) {
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, C(from));
        g.setColorAt(0.5, C(to));
        g.setColorAt(1, C(from));
        painter->fillRect(rect, g);
        return;
    }
    painter->fillRect(rect, C(MixColours(from, to)));
    DrawOutline(painter, rect, C(MixColours(scheme_.frame, scheme_.background)), 0);
}

void SkinStyle::DrawMenuBarItem(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item) return;
    const bool enabled = option->state & State_Enabled;
    // The item lights up when selected or held down, but never while disabled.
    const bool lit = enabled && (option->state & (State_Selected | State_Sunken));
    painter->fillRect(option->rect, C(scheme_.menu[kMenuBarBackground]));
    if (lit) DrawMenuHighlight(painter, option->rect);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    // When the style hint turns underlines off, TextHideMnemonic still consumes the marker
    // character but draws no underline.
    if (!styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
    // Disabled items get grey text, a lit item gets the highlight text colour, and any other item
    // gets the normal menu text.
    const Rgb text = !enabled ? scheme_.menu[kMenuGreyText]
                     : lit    ? scheme_.menu[kMenuHighlightText]
                              : scheme_.menu[kMenuText];
    painter->save();
    painter->setPen(C(text));
    painter->drawText(option->rect, flags, item->text);
    painter->restore();
}

// Background, highlight and separators are painted here; Fusion lays out the check, icon, text,
// shortcut and arrow in the menu colours.
void SkinStyle::DrawMenuItem(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item) return;
    painter->fillRect(option->rect, C(scheme_.menu[kMenuPopupBackground]));
    // A separator is a single line in entry 9 across the vertical middle, inset 4 pixels at each
    // end, and nothing else.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const QRect& r = option->rect;
        const int y = r.center().y();
        painter->save();
        painter->setPen(C(scheme_.menu[kMenuSeparator]));
        painter->drawLine(r.left() + 4, y, r.right() - 4, y);
        painter->restore();
        return;
    }
    const bool lit = (option->state & State_Selected) && (option->state & State_Enabled);
    if (lit) DrawMenuHighlight(painter, option->rect);
    QStyleOptionMenuItem copy = *item;
    // Fusion gets a copy with Selected cleared, so it draws no highlight of its own over the one
    // painted above; the caller's option stays untouched.
    copy.state &= ~State_Selected;
    const QColor text = C(lit ? scheme_.menu[kMenuHighlightText] : scheme_.menu[kMenuText]);
    // Fusion colours the item's text from these palette roles, so setting them here is what gives
    // its text the menu colours, including highlight text on a lit item.
    SetTextColours(copy.palette, QPalette::Active, text);
    SetTextColours(copy.palette, QPalette::Inactive, text);
    SetTextColours(copy.palette, QPalette::Disabled, C(scheme_.menu[kMenuGreyText]));
    copy.palette.setColor(QPalette::Window, C(scheme_.menu[kMenuPopupBackground]));
    QProxyStyle::drawControl(CE_MenuItem, &copy, painter, widget);
}

// A press shows the pressed face. Hover shows the flat highlight colour where the scheme has one
// (skins 1, 4 and 5) and the hover face otherwise. Every painted case ends with the outline.
void SkinStyle::DrawToolButtonPanel(const QStyleOption* option, QPainter* painter) const {
    const auto state = option->state;
    const bool enabled = state & State_Enabled;
    const bool down = state & (State_Sunken | State_On);
    const bool hover = enabled && (state & State_MouseOver);
    if ((state & State_AutoRaise) && !down && !hover) return;  // flat until touched
    const QRect r = option->rect;
    if (down) {
        DrawFace(painter, r, kFacePressedFocus);
    } else if (hover && scheme_.highlight) {
        painter->fillRect(r, C(*scheme_.highlight));
    } else {
        DrawFace(painter, r, !enabled ? kFaceDisabled : hover ? kFaceHover : kFaceNormal);
    }
    DrawOutline(painter, r, C(enabled ? scheme_.buttonBorder : scheme_.DisabledText()), 2);
}

}  // namespace kandrel
