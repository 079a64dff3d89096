/*
 * Streams a QPainter's drawing as SVG text to a ByteSink without holding the whole document.
 * SvgStreamDevice is the paint device a QPainter opens: it reports a fixed 96 dpi size through
 * metric and hands out its one SvgStreamEngine. The engine writes the header in begin, records
 * pen, brush, transform, font and opacity in updateState, and before each element Open starts a
 * new <g> carrying that state when it changed; end closes the group and the svg element. Text
 * gathers in out_ and Flush sends it in pieces of at least 64 KiB and the rest at end; after a
 * failed sink call all further output is dropped and Failed reports it.
 */
#include "output/svg_stream.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <charconv>
#include <cmath>
#include <string>

namespace kandrel {

namespace {

// Millimetres are pixels * 25.4 / 96, so a 960-pixel width is 254 mm.
constexpr double kDpi = 96;

void AppendNumber(std::string& out, double value) {
    // Infinite or NaN values are written as 0.
    if (!std::isfinite(value)) value = 0;
    if (std::abs(value) < 1e-9) value = 0;  // no "-0" or "1e-12" for what is nothing
    char buffer[32];
    // General format with 8 significant digits: 1/3 becomes 0.33333333 and 1e20 becomes 1e+20,
    // which fit the 32-byte buffer.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
    out.append(buffer, r.ptr);
}

// Writes #rrggbb in lower-case hex without alpha; red 255, green 128, blue 0 gives #ff8000.
void AppendColour(std::string& out, const QColor& c) {
    static const char digits[] = "0123456789abcdef";
    out += '#';
    for (int part : {c.red(), c.green(), c.blue()}) {
        out += digits[part >> 4];
        out += digits[part & 15];
    }
}

// Text for an attribute or an element: markup escaped, and the characters XML cannot hold left
// out, so that no text in a drawing can break the file.
void AppendEscaped(std::string& out, const QString& text) {
    // Walking code points keeps characters above U+FFFF whole; surrogate-range values, U+FFFE,
    // U+FFFF and control characters other than tab, newline and return are skipped.
    for (const char32_t c : text.toStdU32String()) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
                    (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
                    break;
                // Each kept code point is re-encoded as UTF-8.
                out += QString::fromUcs4(&c, 1).toStdString();
        }
    }
}

}  // namespace

class SvgStreamEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter not to emulate any feature through other calls.
    SvgStreamEngine(QSize size, QString title, const ByteSink& sink)
        : QPaintEngine(QPaintEngine::AllFeatures), size_(size), title_(std::move(title)),
          sink_(sink) {}

    bool Failed() const { return failed_; }

    bool begin(QPaintDevice*) override {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
        // Width and height in millimetres at 96 dpi, with a viewBox in device pixels so drawing
        // coordinates need no scaling.
        AppendNumber(out_, size_.width() * 25.4 / kDpi);
        out_ += "mm\" height=\"";
        AppendNumber(out_, size_.height() * 25.4 / kDpi);
        out_ += "mm\" viewBox=\"0 0 " + std::to_string(size_.width()) + ' ' +
                std::to_string(size_.height()) +
                "\" xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\">\n<title>";
        AppendEscaped(out_, title_);
        out_ += "</title>\n<desc>Kandrel_CAD</desc>\n";
        // Sends nothing yet unless 64 KiB have gathered.
        return Flush();
    }

    bool end() override {
        if (inGroup_) out_ += "</g>\n";
        inGroup_ = false;
        out_ += "</svg>\n";
        // Sends all that remains; its result is what QPainter::end reports.
        return Flush(true);
    }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen) pen_ = state.pen();
        if (dirty & DirtyBrush) brush_ = state.brush();
        if (dirty & DirtyTransform) transform_ = state.transform();
        if (dirty & DirtyFont) font_ = state.font();
        if (dirty & DirtyOpacity) opacity_ = state.opacity();
        // Any of the five changes marks the group stale, so several changes between two draws cost
        // one new group.
        if (dirty & (DirtyPen | DirtyBrush | DirtyTransform | DirtyFont | DirtyOpacity))
            groupDirty_ = true;
    }

    void drawPath(const QPainterPath& path) override {
        Open();
        out_ += "<path fill-rule=\"";
        out_ += path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
        out_ += "\" d=\"";
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            // The curve's second and third points follow as data elements separated by spaces, so
            // a cubic segment reads C x1 y1 x2 y2 x3 y3.
            switch (e.type) {
                case QPainterPath::MoveToElement: out_ += 'M'; break;
                case QPainterPath::LineToElement: out_ += 'L'; break;
                case QPainterPath::CurveToElement: out_ += 'C'; break;
                case QPainterPath::CurveToDataElement: out_ += ' '; break;
            }
            Point(e.x, e.y);
        }
        out_ += "\"/>\n";
        Flush();
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        Open();
        // Polylines are never filled; polygons carry their fill rule.
        if (mode == PolylineMode) {
            out_ += "<polyline fill=\"none\" points=\"";
        } else {
            out_ += "<polygon fill-rule=\"";
            out_ += mode == OddEvenMode ? "evenodd" : "nonzero";
            out_ += "\" points=\"";
        }
        for (int i = 0; i < count; ++i) {
            if (i) out_ += ' ';
            // Points are written as x,y pairs separated by spaces.
            Point(points[i].x(), points[i].y(), ',');
        }
        out_ += "\"/>\n";
        Flush();
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << points[i];
        drawPolygon(polygon.constData(), count, mode);
    }

    void drawLines(const QLineF* lines, int count) override {
        Open();
        for (int i = 0; i < count; ++i) {
            out_ += "<line";
            Attribute("x1", lines[i].x1());
            Attribute("y1", lines[i].y1());
            Attribute("x2", lines[i].x2());
            Attribute("y2", lines[i].y2());
            out_ += "/>\n";
        }
        Flush();
    }

    void drawRects(const QRectF* rects, int count) override {
        Open();
        for (int i = 0; i < count; ++i) {
            out_ += "<rect";
            // normalized turns a negative width or height positive from the opposite corner, as
            // SVG does not allow negative sizes.
            Box(rects[i].normalized());
            out_ += "/>\n";
        }
        Flush();
    }

    void drawEllipse(const QRectF& r) override {
        Open();
        out_ += "<ellipse";
        Attribute("cx", r.center().x());
        Attribute("cy", r.center().y());
        Attribute("rx", r.width() / 2);
        Attribute("ry", r.height() / 2);
        out_ += "/>\n";
        Flush();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Open();
        const QFont font = item.font();
        // A pixel size is used as is; a point size is converted at 96 dpi, so 12 pt becomes 16.
        const double size =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDpi / 72.0;
        // The text is filled with the pen colour and has no stroke, overriding the group's fill
        // and stroke.
        out_ += "<text xml:space=\"preserve\" stroke=\"none\" fill=\"";
        AppendColour(out_, pen_.color());
        out_ += "\" font-family=\"";
        AppendEscaped(out_, font.family());
        out_ += "\" font-size=\"";
        AppendNumber(out_, size);
        // Each optional attribute begins by closing the previous value's quote.
        if (font.bold()) out_ += "\" font-weight=\"bold";
        if (font.italic()) out_ += "\" font-style=\"italic";
        out_ += '"';
        Attribute("x", p.x());
        Attribute("y", p.y());
        out_ += '>';
        AppendEscaped(out_, item.text());
        out_ += "</text>\n";
        Flush();
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Only the source part is encoded as PNG in memory; if that fails the image is left out.
        if (!pixmap.copy(source.toAlignedRect()).save(&buffer, "PNG")) return;
        Open();
        // Stretches the image to fill r exactly, as drawPixmap does.
        out_ += "<image preserveAspectRatio=\"none\"";
        Box(r);
        out_ += " xlink:href=\"data:image/png;base64,";
        out_ += png.toBase64().toStdString();
        out_ += "\"/>\n";
        Flush();
    }

    Type type() const override { return QPaintEngine::User; }

private:
    // ` name="value"`
    void Attribute(const char* name, double value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        AppendNumber(out_, value);
        out_ += '"';
    }

    void Box(const QRectF& r) {
        Attribute("x", r.x());
        Attribute("y", r.y());
        Attribute("width", r.width());
        Attribute("height", r.height());
    }

    void Point(double x, double y, char between = ' ') {
        AppendNumber(out_, x);
        out_ += between;
        AppendNumber(out_, y);
    }

    // Pen widths in the group's own units: a cosmetic pen keeps its width on the device.
    double UserUnitsPerDevicePixel() const {
        // The square root of the determinant's size is the transform's mean scale; at scale 2 a
        // 1-pixel cosmetic pen becomes 0.5 user units. A singular transform gives 1.
        const double scale = std::sqrt(std::abs(transform_.determinant()));
        return scale > 0 ? 1 / scale : 1;
    }

    // Every element is written inside a group that carries the painter's state as it was.
    void Open() {
        // groupDirty_ starts true and inGroup_ false, so the first element opens a group.
        if (!groupDirty_ && inGroup_) return;
        if (inGroup_) out_ += "</g>\n";
        inGroup_ = true;
        groupDirty_ = false;
        out_ += "<g fill=\"";
        if (brush_.style() == Qt::NoBrush) {
            out_ += "none";
        } else {
            AppendColour(out_, brush_.color());
            if (brush_.color().alpha() != 255) {
                out_ += "\" fill-opacity=\"";
                AppendNumber(out_, brush_.color().alphaF());
            }
        }
        out_ += "\" stroke=\"";
        if (pen_.style() == Qt::NoPen) {
            out_ += "none";
        } else {
            AppendColour(out_, pen_.color());
            if (pen_.color().alpha() != 255) {
                out_ += "\" stroke-opacity=\"";
                AppendNumber(out_, pen_.color().alphaF());
            }
            // Cosmetic pens and zero-width hairlines get at least one device pixel, converted to
            // user units; other pens keep their width in user units.
            const double width =
                pen_.isCosmetic() || pen_.widthF() == 0
                    ? std::max(pen_.widthF(), 1.0) * UserUnitsPerDevicePixel()
                    : pen_.widthF();
            out_ += "\" stroke-width=\"";
            AppendNumber(out_, width);
            out_ += "\" stroke-linecap=\"";
            out_ += pen_.capStyle() == Qt::FlatCap     ? "butt"
                    : pen_.capStyle() == Qt::RoundCap ? "round"
                                                      : "square";
            out_ += "\" stroke-linejoin=\"";
            out_ += pen_.joinStyle() == Qt::RoundJoin   ? "round"
                    : pen_.joinStyle() == Qt::BevelJoin ? "bevel"
                                                        : "miter";
            if (pen_.style() != Qt::SolidLine) {
                out_ += "\" stroke-dasharray=\"";
                const QList<qreal> pattern = pen_.dashPattern();
                for (qsizetype i = 0; i < pattern.size(); ++i) {
                    if (i) out_ += ',';
                    // Qt's dash pattern is in pen widths, so each entry is multiplied by the
                    // stroke width: 4,2 at width 0.5 becomes 2,1.
                    AppendNumber(out_, pattern[i] * width);
                }
            }
        }
        if (opacity_ < 1) {
            out_ += "\" opacity=\"";
            AppendNumber(out_, opacity_);
        }
        if (!transform_.isIdentity()) {
            out_ += "\" transform=\"matrix(";
            // SVG's matrix(a b c d e f) takes Qt's m11 m12 m21 m22 dx dy in this order.
            for (double v : {transform_.m11(), transform_.m12(), transform_.m21(),
                             transform_.m22(), transform_.dx(), transform_.dy()}) {
                AppendNumber(out_, v);
                out_ += ' ';
            }
            // Replaces the trailing space with the closing bracket.
            out_.back() = ')';
        }
        out_ += "\">\n";
    }

    // Hands what is written to the sink in pieces large enough to keep its calls few.
    bool Flush(bool all = false) {
        // Once the sink has failed, output is dropped and every later Flush returns false.
        if (failed_) {
            out_.clear();
            return false;
        }
        if (all || out_.size() >= 64 * 1024) {
            // An empty buffer is not sent and counts as success.
            failed_ = !out_.empty() && !sink_(out_);
            out_.clear();
        }
        return !failed_;
    }

    QSize size_;
    QString title_;
    // Held by reference, so the sink must outlive the device.
    const ByteSink& sink_;
    std::string out_;
    bool failed_ = false;
    bool inGroup_ = false, groupDirty_ = true;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    QFont font_;
    double opacity_ = 1;
};

SvgStreamDevice::SvgStreamDevice(QSize size, QString title, const ByteSink& sink)
    : size_(size), engine_(std::make_unique<SvgStreamEngine>(size, std::move(title), sink)) {}

SvgStreamDevice::~SvgStreamDevice() = default;

QPaintEngine* SvgStreamDevice::paintEngine() const { return engine_.get(); }

bool SvgStreamDevice::Failed() const { return engine_->Failed(); }

int SvgStreamDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // A 1000-pixel width reports 265 mm after rounding 264.58.
        case PdmWidthMM: return qRound(size_.width() * 25.4 / kDpi);
        case PdmHeightMM: return qRound(size_.height() * 25.4 / kDpi);
        case PdmNumColors: return 0xffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return int(kDpi);
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
    }
}

}  // namespace kandrel
