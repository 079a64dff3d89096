/*
 * Keeps the print layout window's geometry in two scales: a preview rectangle in preview pixels,
 * where 251 x 335 stands for 20 x 27.6 cm, and centimetre text fields. Pointer and handle moves
 * change the pixel rectangle, then PlaceHandles and RefreshFields derive the handles and field
 * texts from it. Enter in the fields or the scale field works the other way. Open must run first,
 * because it sets the reference size that the scale percentages are measured against.
 * PrintRectangle turns the fields into tenths of a millimetre for printing.
 */
#include "output/print_layout.h"

#include <cmath>

#include "document/number_text.h"

namespace kandrel {

namespace {

constexpr double kBW = kPreviewAreaWidth;
constexpr double kBH = kPreviewAreaHeight;

// Two places, half away from zero, nudged up by 1e-12 as the fields always were.
double Round2(double v) { return RoundHalfAway(v + 1e-12, 2); }
std::string Cm(double v) { return FormatReal(Round2(v)); }

}  // namespace

const char* SizeHandleName(int handle) {
    static const char* const names[kHandleCount] = {"画板左上", "画板上",   "画板右上",
                                                    "画板左",   "画板右",   "画板左下",
                                                    "画板下",   "画板右下"};
    // A handle out of range gets an empty name instead of an index past the table.
    return handle >= 0 && handle < kHandleCount ? names[handle] : "";
}

void PrintLayout::Open(int pictureWidth, int pictureHeight) {
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    // These first texts come straight from the pixel size and are replaced below by values
    // recomputed from the preview rectangle.
    fields.height = Cm(pictureHeight * 0.01);
    fields.width = Cm(pictureWidth * 0.01);
    // The picture at its natural size, 0.1 mm a pixel, mapped onto the printable area.
    left_ = 2;
    top_ = 2;
    // A 2000 x 2760 pixel picture gives 2760/27.6*335*0.01 = 335 high and 2000/20*251*0.01 = 251
    // wide, the whole preview area; fractions are truncated.
    height_ = TruncToInt(pictureHeight / kPrintableHeightCm * kBH * 0.01);
    width_ = TruncToInt(pictureWidth / kPrintableWidthCm * kBW * 0.01);
    fields.height = Cm(height_ / kBH * kPrintableHeightCm);
    fields.width = Cm(width_ / kBW * kPrintableWidthCm);
    PlaceHandles();
    // The reference is the natural size in preview pixels, so right after opening the scale field
    // reads 100 for both sides.
    referenceWidth_ = width_;
    referenceHeight_ = height_;
    RefreshFields();
    paperWidthLabel = "纸宽 = 210 毫米";
    paperHeightLabel = "纸高 = 297 毫米";
    SetPictureLabels();
    // remembered_ holds the last accepted field texts, which are restored when a typed value is
    // rejected.
    remembered_ = {fields.top, fields.left, fields.width, fields.height};
}

void PrintLayout::SetPictureLabels() {
    pictureWidthLabel = "图宽 = " + FormatReal(pictureWidth_ * 0.1);
    pictureHeightLabel = "图高 = " + FormatReal(pictureHeight_ * 0.1);
}

void PrintLayout::PlaceHandles() {
    const int L = left_, T = top_, W = width_, H = height_;
    // Corner handles sit 2 pixels outside the left or top edge and 4 inside the right or bottom
    // edge; middle handles sit 3 pixels before the midpoint. With L=2 and W=251, the top-right
    // handle is at 249 and the top handle at trunc(125.5+2-3) = 124.
    const int midX = TruncToInt(W / 2.0 + L - 3);
    const int midY = TruncToInt(H / 2.0 + T - 3);
    handles_[kHandleTopLeft] = {L - 2, T - 2};
    handles_[kHandleTop] = {midX, T - 2};
    handles_[kHandleTopRight] = {L + W - 4, T - 2};
    handles_[kHandleLeft] = {L - 2, midY};
    handles_[kHandleRight] = {L + W - 4, midY};
    handles_[kHandleBottomLeft] = {L - 2, H + T - 4};
    handles_[kHandleBottom] = {midX, H + T - 4};
    handles_[kHandleBottomRight] = {L + W - 4, H + T - 4};
}

void PrintLayout::RefreshFields() {
    // The fields are the pixel rectangle scaled back: 251 pixels wide is 251/251*20 = 20 cm.
    fields.height = Cm(height_ / kBH * kPrintableHeightCm);
    fields.width = Cm(width_ / kBW * kPrintableWidthCm);
    fields.top = Cm(top_ / kBH * kPrintableHeightCm);
    fields.left = Cm(left_ / kBW * kPrintableWidthCm);
    // A picture only a few pixels across truncates to a zero reference; it is reported and set to
    // 100, so the percentages below never divide by zero.
    if (referenceWidth_ == 0) {
        messages_.Show("", "比例宽有问题!" + FormatInt(referenceWidth_), MessageButtons::Ok,
                       MessageIcon::None);
        referenceWidth_ = 100;
    }
    if (referenceHeight_ == 0) {
        messages_.Show("", "比例高有问题!" + FormatInt(referenceHeight_), MessageButtons::Ok,
                       MessageIcon::None);
        referenceHeight_ = 100;
    }
    // Keeps the rectangle at least one pixel each way.
    if (width_ == 0) {
        messages_.Show("", "画板中央.宽度", MessageButtons::Ok, MessageIcon::None);
        width_ = 1;
    }
    if (height_ == 0) {
        messages_.Show("", "画板中央.高度", MessageButtons::Ok, MessageIcon::None);
        height_ = 1;
    }
    // Shows the current size as percentages of the reference: 125 of 251 pixels wide is 49.8.
    fields.scale = "宽:" + Cm(double(width_) / referenceWidth_ * 100) + "%    高:" +
                   Cm(double(height_) / referenceHeight_ * 100) + "%";
}

void PrintLayout::HandleMoved(int handle, HandlePosition at) {
    if (handle < 0 || handle >= kHandleCount) return;
    auto& h = handles_;
    // The handle is stored before the guards, so a rejected drag leaves it where it was dropped
    // until the next PlaceHandles.
    h[handle] = at;
    const HandlePosition me = at;
    int L = left_, T = top_, W = width_, H = height_;
    switch (handle) {
        case kHandleTopLeft:
            // Each case first checks that the dragged handle has not crossed the opposite handle,
            // then rebuilds the edges by undoing the 2 and 4 pixel handle offsets. Top-left
            // dropped at (10, 20), with bottom-right at (249, 331), gives T=22, L=12,
            // H=331-22+4=313 and W=249-12+4=241.
            if (!(h[kHandleBottom].top >= me.top && h[kHandleRight].left >= me.left)) return;
            h[kHandleBottomLeft].left = me.left;
            h[kHandleTopRight].top = me.top;
            T = me.top + 2;
            L = me.left + 2;
            H = h[kHandleBottomRight].top - T + 4;
            W = h[kHandleBottomRight].left - L + 4;
            break;
        case kHandleTop:
            if (!(h[kHandleBottom].top >= me.top)) return;
            T = me.top + 2;
            H = h[kHandleBottomRight].top - T + 4;
            W = h[kHandleBottomRight].left - L + 4;
            break;
        case kHandleTopRight:
            if (!(me.left >= h[kHandleLeft].left && h[kHandleBottom].top >= me.top)) return;
            h[kHandleBottomRight].left = me.left;
            T = me.top + 2;
            H = h[kHandleBottomRight].top - T + 4;
            W = me.left - L + 4;
            break;
        case kHandleLeft:
            if (!(h[kHandleRight].left >= me.left)) return;
            L = me.left + 2;
            W = h[kHandleBottomRight].left - L + 4;
            break;
        case kHandleRight:
            if (!(me.left >= h[kHandleLeft].left)) return;
            W = me.left - L + 4;
            break;
        case kHandleBottomLeft:
            if (!(h[kHandleRight].left >= me.left && me.top >= h[kHandleTop].top)) return;
            T = h[kHandleTopLeft].top + 2;
            L = me.left + 2;
            H = me.top - T + 4;
            W = h[kHandleBottomRight].left - L + 4;
            break;
        case kHandleBottom:
            if (!(me.top >= h[kHandleTop].top)) return;
            T = h[kHandleTop].top + 2;
            H = me.top - T + 4;
            break;
        // The top-left corner stays fixed; only the size follows the handle.
        case kHandleBottomRight:
            if (!(me.left >= h[kHandleLeft].left && me.top >= h[kHandleTop].top)) return;
            H = me.top - T + 4;
            W = me.left - L + 4;
            break;
    }
    // Handles left behind by an earlier failed guard could otherwise turn the picture
    // inside out.
    if (W < 1 || H < 1) return;
    // Only a move that passes its guard and keeps a positive size is committed; then the handles
    // and fields are all redrawn from the rectangle.
    left_ = L;
    top_ = T;
    width_ = W;
    height_ = H;
    PlaceHandles();
    RefreshFields();
}

// Dragging moves the preview without resizing it. The overload with no argument keeps the corner
// and only refreshes the handles and fields, as needed after QuarterTurn.
void PrintLayout::PointerOverPreview(QPoint picture) {
    left_ = picture.x();
    top_ = picture.y();
    PlaceHandles();
    RefreshFields();
}

const char* PrintLayout::CheckValues(double left, double top, double width,
                                     double height) const {
    for (double v : {left, top, width, height})
        if (!std::isfinite(v)) return kValueTooLarge;
    if (width < 0 || height < 0) return kNegativeSize;
    // Positions may be negative down to the limit, while sizes only go up to it: left and width up
    // to 200 cm, top and height up to 276 cm.
    if (std::fabs(left) > kMaxWidthCm || width > kMaxWidthCm || std::fabs(top) > kMaxHeightCm ||
        height > kMaxHeightCm)
        return kValueTooLarge;
    return nullptr;
}

void PrintLayout::ApplyFields() {
    const double top = ReadReal(fields.top), left = ReadReal(fields.left);
    const double width = ReadReal(fields.width), height = ReadReal(fields.height);
    // A rejected value restores all four fields, not just the bad one, and leaves the rectangle
    // unchanged.
    if (const char* problem = CheckValues(left, top, width, height)) {
        messages_.Show("打印", problem, MessageButtons::Ok, MessageIcon::Warning);
        fields.top = remembered_[kTop];
        fields.left = remembered_[kLeft];
        fields.width = remembered_[kWidth];
        fields.height = remembered_[kHeight];
        return;
    }
    // The typed texts become the remembered ones before conversion, so the loop below can restore
    // them.
    remembered_ = {fields.top, fields.left, fields.width, fields.height};
    // Centimetres become preview pixels, truncated: 10 cm wide is trunc(10/20*251) = 125, which
    // reads back as 9.96 cm.
    left_ = TruncToInt(left / kPrintableWidthCm * kBW);
    top_ = TruncToInt(top / kPrintableHeightCm * kBH);
    width_ = TruncToInt(width / kPrintableWidthCm * kBW);
    height_ = TruncToInt(height / kPrintableHeightCm * kBH);
    PlaceHandles();
    RefreshFields();
    // A recomputed value less than half a centimetre below the typed one (or above it) shows
    // the typed text again.
    std::string* shown[4] = {&fields.top, &fields.left, &fields.width, &fields.height};
    // Here 9.96 is 0.04 below 10, so the field shows 10 again.
    for (int f = 0; f < 4; ++f)
        if (ReadReal(remembered_[f]) - ReadReal(*shown[f]) < 0.5) *shown[f] = remembered_[f];
}

void PrintLayout::ApplyScale() {
    const double v = ReadReal(fields.scale);
    // Only values RealGreater than 1 pass; the rest get the not-a-number message.
    if (!RealGreater(v, 1)) {
        messages_.Show("", kNotANumber, MessageButtons::Ok, MessageIcon::None);
        return;
    }
    // scaleTag_ keeps the larger current percentage for the confirmation message.
    const double pw = Round2(double(width_) / referenceWidth_ * 100);
    const double ph = Round2(double(height_) / referenceHeight_ * 100);
    const double largest = RealGreater(pw, ph) ? pw : ph;
    scaleTag_ = FormatReal(largest);
    // The new size is a percentage of the reference, not of the current size: 50 with a 251 x 335
    // reference gives 125.5 x 167.5, truncated to 125 x 167.
    const double newHeight = v * referenceHeight_ * 0.01;
    const double newWidth = v * referenceWidth_ * 0.01;
    // The limit in pixels is ten preview areas: 2510 wide or 3350 high.
    if (!std::isfinite(v) || newWidth > kMaxWidthCm / kPrintableWidthCm * kBW ||
        newHeight > kMaxHeightCm / kPrintableHeightCm * kBH) {
        messages_.Show("打印", kScaleTooLarge, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Going above the larger current percentage needs a Yes; shrinking or staying the same goes
    // ahead without asking.
    if (RealGreater(v, largest) &&
        messages_.Show(kConfirmTitle,
                       "最好介于数值" + scaleTag_ + "之间.\r\n是否确认强制执行?",
                       MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return;
    height_ = TruncToInt(newHeight);
    width_ = TruncToInt(newWidth);
    PlaceHandles();
    RefreshFields();
}

void PrintLayout::SetLandscape(bool landscape) {
    // Only the labels change; the rectangle and fields keep their values.
    paperWidthLabel = landscape ? "纸宽 = 297 毫米" : "纸宽 = 210 毫米";
    paperHeightLabel = landscape ? "纸高 = 210 毫米" : "纸高 = 297 毫米";
    SetPictureLabels();
}

std::optional<QRect> PrintLayout::PrintRectangle() {
    const double a = ReadReal(fields.left), b = ReadReal(fields.top);
    const double c = ReadReal(fields.width), d = ReadReal(fields.height);
    const char* problem = CheckValues(a, b, c, d);
    // A size that truncates to no tenths, such as 0.005 cm, cannot be printed.
    if (!problem && (TruncToInt(c * 100) <= 0 || TruncToInt(d * 100) <= 0))
        problem = kNothingToPrint;
    if (problem) {
        messages_.Show("打印", problem, MessageButtons::Ok, MessageIcon::Warning);
        return std::nullopt;
    }
    // Centimetres times 100 are tenths of a millimetre: 10 cm gives 1000.
    return QRect(TruncToInt(a * 100), TruncToInt(b * 100), TruncToInt(c * 100),
                 TruncToInt(d * 100));
}

}  // namespace kandrel
