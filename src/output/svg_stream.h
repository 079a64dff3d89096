// An SVG picture painted with QPainter and written as it is painted. QSvgGenerator holds the
// whole body in memory until the painter ends, many times the drawing for a large one; this
// device hands every element to a sink at once.
#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

#include "output/drawing_export.h"

namespace kandrel {

class SvgStreamEngine;

class SvgStreamDevice : public QPaintDevice {
public:
    // `size` in pixels of 1/96 inch; the view box is the same size.
    SvgStreamDevice(QSize size, QString title, const ByteSink& sink);
    ~SvgStreamDevice() override;

    QPaintEngine* paintEngine() const override;
    // False once the sink refused a piece.
    bool Failed() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    std::unique_ptr<SvgStreamEngine> engine_;
};

}  // namespace kandrel
