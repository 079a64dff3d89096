// The print layout window's state without widgets: the preview rectangle in the preview area,
// its eight size handles, the centimetre fields with their remembered values, the scale field
// and the labels. The window copies field texts in before a step and shows the result after.
#pragma once

#include <QRect>
#include <array>
#include <optional>
#include <string>

#include "ui/ports.h"

namespace kandrel {

// The preview area (BW x BH pixels) stands for a printable area of 20 x 27.6 cm.
inline constexpr int kPreviewAreaWidth = 251;
inline constexpr int kPreviewAreaHeight = 335;
inline constexpr double kPrintableWidthCm = 20.0;
inline constexpr double kPrintableHeightCm = 27.6;
// Typed or scaled sizes and positions stay within ten printable areas.
inline constexpr double kMaxWidthCm = 10 * kPrintableWidthCm;
inline constexpr double kMaxHeightCm = 10 * kPrintableHeightCm;

enum SizeHandle : int {
    kHandleTopLeft,
    kHandleTop,
    kHandleTopRight,
    kHandleLeft,
    kHandleRight,
    kHandleBottomLeft,
    kHandleBottom,
    kHandleBottomRight,
    kHandleCount
};
// "画板左上", "画板上", ...
const char* SizeHandleName(int handle);
inline constexpr int kHandleSize = 6;

struct HandlePosition {
    int left = 0, top = 0;
    bool operator==(const HandlePosition&) const = default;
};

// Messages of the window.
inline constexpr const char* kNotANumber = "输入的不是数值.";
inline constexpr const char* kConfirmTitle = "请确认";
inline constexpr const char* kNegativeSize = "宽度和高度不能为负数。";
inline constexpr const char* kValueTooLarge =
    "数值太大：左边距和宽度不能超过200厘米，顶边距和高度不能超过276厘米。";
inline constexpr const char* kScaleTooLarge = "缩放比例太大：图片不能超过打印区域的十倍。";
inline constexpr const char* kNothingToPrint = "宽度和高度必须大于0，才能打印。";

class PrintLayout {
public:
    explicit PrintLayout(MessagePort& messages) : messages_(messages) {}

    // The edit texts and the labels; the window shows these.
    struct Fields {
        std::string top = "0", left = "0", width = "10", height = "13.8", scale;
    } fields;
    std::string paperWidthLabel = "纸宽:", paperHeightLabel = "纸高:";
    std::string pictureWidthLabel = "画宽:", pictureHeightLabel = "画高:";

    // Window created: the picture's size in pixels (0.1 mm each).
    void Open(int pictureWidth, int pictureHeight);

    QRect Preview() const { return QRect(left_, top_, width_, height_); }
    HandlePosition Handle(int handle) const { return handles_[handle]; }
    long long ReferenceWidth() const { return referenceWidth_; }
    long long ReferenceHeight() const { return referenceHeight_; }
    const std::string& Remembered(int field) const { return remembered_[field]; }

    // The pointer moved over a handle that a drag left at `at`.
    void HandleMoved(int handle, HandlePosition at);
    // The pointer moved over the preview or its area; `picture` is where a drag put it.
    void PointerOverPreview(QPoint picture);
    void PointerOverPreview() { PointerOverPreview(QPoint(left_, top_)); }
    // Enter in one of the four centimetre fields / in the scale field.
    void ApplyFields();
    void ApplyScale();
    // Double click: the preview's width and height swap; handles and fields wait for the
    // next pointer movement.
    void QuarterTurn() { std::swap(width_, height_); }

    // "图像居中": checked locks the picture.
    void SetCentred(bool checked) { centreTag_ = checked ? "0" : "8"; }
    bool PictureMovable() const { return centreTag_ != "0"; }
    void SetLandscape(bool landscape);

    // The print rectangle from the four fields, in tenths of a millimetre; nullopt after a
    // message when the fields cannot give one.
    std::optional<QRect> PrintRectangle();

    enum Field { kTop, kLeft, kWidth, kHeight };

private:
    void PlaceHandles();
    void RefreshFields();
    void SetPictureLabels();
    // nullptr when the values may be applied.
    const char* CheckValues(double left, double top, double width, double height) const;

    MessagePort& messages_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    int left_ = 3, top_ = 3, width_ = 104, height_ = 80;
    long long referenceWidth_ = 0, referenceHeight_ = 0;
    // Where the form puts them.
    std::array<HandlePosition, kHandleCount> handles_{
        {{0, 0}, {51, 0}, {104, 0}, {0, 39}, {104, 39}, {0, 80}, {51, 80}, {104, 80}}};
    std::array<std::string, 4> remembered_;
    std::string scaleTag_;
    std::string centreTag_;
};

}  // namespace kandrel
