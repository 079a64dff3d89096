#include "output/drawing_dxf.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <map>
#include <memory>
#include <vector>

#include "dl_dxf.h"
#include "document/number_text.h"
#include "output/drawing_picture.h"
#include "output/dxf_cad_automation.h"
#include "render/dimensions.h"
#include "render/fonts.h"
#include "render/repaint.h"
#include "render/unit_labels.h"

namespace kandrel {

namespace {

// The drawing is recorded as the screen shows it at scale 1 (10 mm a pixel), so the symbols'
// details, the arrows and the texts keep the size they have beside a unit on the screen; the
// geometry itself is the drawing's millimetres, exact.
constexpr double kDxfMmPerPixel = 10;
const ViewTransform kDxfView{kDxfMmPerPixel, 0, 0};

// The texts' style: its font file is SimSun; stroke-font readers such as LibreCAD pick their
// font by the style's name, and kst32b is the one of theirs that has the Chinese we write.
constexpr const char* kTextStyle = "kst32b";

// What the symbol routines draw, kept instead of painted.
class RecordingCanvas : public Canvas {
public:
    struct Line {
        double x1, y1, x2, y2;
        std::int32_t colour;
    };
    struct Rect {
        double x1, y1, x2, y2;
        std::int32_t colour;
    };
    struct Text {
        double x, y;
        std::string text;
        double emHeight;
        std::int32_t colour;
    };
    struct Arc {
        double cx, cy, r, startDeg, sweepDeg;
        std::int32_t colour;
    };
    std::vector<Line> lines;
    std::vector<Rect> rects;
    std::vector<Text> texts;
    std::vector<Arc> arcs;

    RecordingCanvas() { SetFont("宋体", 9); }

    int Width() const override { return 1 << 30; }
    int Height() const override { return 1 << 30; }
    void Clear() override {}
    void DrawLine(double x1, double y1, double x2, double y2) override {
        lines.push_back({x1, y1, x2, y2, penColour_});
    }
    void DrawRectangle(double x1, double y1, double x2, double y2) override {
        rects.push_back({x1, y1, x2, y2, penColour_});
    }
    void InvertRectangle(int, int, int, int) override {}
    void DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) override {
        arcs.push_back({cx, cy, r, startDeg, sweepDeg, penColour_});
    }
    bool MeasuresToScale() const override { return true; }
    void SetWritePosition(double x, double y) override {
        x_ = x;
        y_ = y;
    }
    // One TEXT per line, as the canvas lays the lines out.
    void WriteText(const std::string& text) override {
        QString all = QString::fromStdString(text);
        all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        double y = y_;
        for (const QString& line : all.split(QLatin1Char('\n'))) {
            if (!line.isEmpty())
                texts.push_back({x_, y, line.toStdString(), double(font_.pixelSize()), textColour_});
            y += lineStep_;
        }
    }
    void SetPenStyle(PenStyle style) override { style_ = style; }
    PenStyle CurrentPenStyle() const override { return style_; }
    void SetPenWidth(int) override {}
    void SetPenColor(std::int32_t colour) override { penColour_ = colour; }
    void SetBrushColor(std::int32_t) override {}
    void SetTextColor(std::int32_t colour) override { textColour_ = colour; }
    void SetTextBackground(std::int32_t) override {}
    void SetFont(const std::string& face, int points) override {
        if (face == face_ && points == points_) return;
        face_ = face;
        points_ = points;
        font_ = MakeFont(face, points);
        lineStep_ = QFontMetrics(font_).height() + 2;
    }
    std::int32_t ReadPixel(int, int) const override { return -1; }
    void SetPointerShape(PointerShape) override {}

    void Reset() {
        lines.clear();
        rects.clear();
        texts.clear();
        arcs.clear();
    }

private:
    PenStyle style_ = PenStyle::Solid;
    std::int32_t penColour_ = 0, textColour_ = 0;
    std::string face_;
    int points_ = 0;
    QFont font_;
    int lineStep_ = 0;
    double x_ = 0, y_ = 0;
};

// dxflib's own writer flushes the file after every line; this one hands the sink a piece at a
// time and formats numbers without the process locale.
class StreamingDxfWriter : public DL_WriterA {
public:
    explicit StreamingDxfWriter(const ByteSink& sink)
        : DL_WriterA("/dev/null", DL_VERSION_2000), sink_(sink) {}
    void dxfReal(int gc, double value) const override {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        Group(gc, std::string_view(buffer, std::size_t(r.ptr - buffer)));
    }
    void dxfInt(int gc, int value) const override { Group(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override {
        char buffer[16];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, unsigned(value), 16);
        std::string hex(buffer, r.ptr);
        for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
        Group(gc, hex);
    }
    void dxfString(int gc, const char* value) const override { Group(gc, value); }
    void dxfString(int gc, const std::string& value) const override { Group(gc, value); }
    // False once the sink refused a piece.
    bool Flush() const {
        if (!failed_ && !bytes_.empty()) failed_ = !sink_(bytes_);
        bytes_.clear();
        return !failed_;
    }
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kPiece = 256 * 1024;
    void Group(int gc, std::string_view value) const {
        if (bytes_.size() >= kPiece) Flush();
        const std::string code = std::to_string(gc);
        bytes_.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
        bytes_ += code;
        bytes_ += '\n';
        bytes_ += value;
        bytes_ += '\n';
    }
    const ByteSink& sink_;
    mutable std::string bytes_;
    mutable bool failed_ = false;
};

const char* LayerOf(std::string_view code) {
    if (code == "0") return kLayerFrame;
    if (code == "1" || code == "2") return kLayerBar;
    if (code == "-1" || code == "-2") return kLayerSeam;
    if (code == "17") return kLayerText;
    if (code == "33" || code == "35" || code == "36") return kLayerLine;
    if (code == "34") return kLayerRectangle;
    return kLayerOpening;
}

// Layer colours in the CAD palette: black/white for the drawing, blue for dimensions as on
// the screen.
struct LayerEntry {
    const char* name;
    int colour;
};
const LayerEntry kLayers[] = {
    {kLayerFrame, 7},     {kLayerBar, 7},       {kLayerSeam, 8},
    {kLayerOpening, 7},   {kLayerLine, 7},      {kLayerRectangle, 7},
    {kLayerText, 7},      {kLayerDimension, 5},
};

// A layer's name in the file's code page, encoded once rather than for every entity.
const std::string& LayerName(const char* layer) {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
        for (const LayerEntry& l : kLayers) m[l.name] = DxfText(l.name);
        return m;
    }();
    return names.at(layer);
}

// Black means "by layer"; any other colour is kept as a true colour.
DL_Attributes Attributes(const char* layer, std::int32_t bgr) {
    const auto c = static_cast<std::uint32_t>(bgr) & 0xFFFFFFu;
    if (c == 0) return DL_Attributes(LayerName(layer), 256, -1, "BYLAYER", 1.0);
    const int rgb = int(((c & 0xFF) << 16) | (c & 0xFF00) | (c >> 16));
    return DL_Attributes(LayerName(layer), 256, rgb, -1, "BYLAYER");
}

// Recorded pixels (y down) to DXF millimetres (y up, the drawing's lower-left corner at the
// origin).
struct Place {
    double ox = 0, oy = 0;
    double X(double px) const { return kDxfView.ModelX(px) - ox; }
    double Y(double py) const { return oy - kDxfView.ModelY(py); }
    double Length(double px) const { return kDxfView.ModelLength(px); }
};

class Writer {
public:
    Writer(DL_Dxf& dxf, DL_WriterA& dw, const Place& place) : dxf_(dxf), dw_(dw), at_(place) {}

    void Shapes(const RecordingCanvas& rec, const char* layer) {
        for (const auto& l : rec.lines)
            dxf_.writeLine(dw_,
                           DL_LineData(at_.X(l.x1), at_.Y(l.y1), 0, at_.X(l.x2), at_.Y(l.y2), 0),
                           Attributes(layer, l.colour));
        for (const auto& r : rec.rects) {
            dxf_.writePolyline(dw_, DL_PolylineData(4, 0, 0, 1), Attributes(layer, r.colour));
            const double corners[4][2] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
            for (const auto& c : corners)
                dxf_.writeVertex(dw_, DL_VertexData(at_.X(c[0]), at_.Y(c[1]), 0, 0));
            dxf_.writePolylineEnd(dw_);
        }
        // ARC runs counter-clockwise in the file's y-up frame, as the picture shows it.
        for (const auto& a : rec.arcs) {
            if (std::fabs(a.sweepDeg) >= 360) {
                dxf_.writeCircle(dw_, DL_CircleData(at_.X(a.cx), at_.Y(a.cy), 0, at_.Length(a.r)),
                                 Attributes(layer, a.colour));
                continue;
            }
            const double from = a.sweepDeg >= 0 ? a.startDeg : a.startDeg + a.sweepDeg;
            dxf_.writeArc(dw_,
                          DL_ArcData(at_.X(a.cx), at_.Y(a.cy), 0, at_.Length(a.r), from,
                                     from + std::fabs(a.sweepDeg)),
                          Attributes(layer, a.colour));
        }
        for (const auto& t : rec.texts) {
            // Top-left aligned as the canvas writes; the TEXT height is the capital height.
            const double x = at_.X(t.x), y = at_.Y(t.y);
            dxf_.writeText(dw_,
                           DL_TextData(x, y, 0, x, y, 0, at_.Length(t.emHeight * 0.7), 1.0, 0, 0, 3,
                                       DxfText(t.text), kTextStyle, 0.0),
                           Attributes(layer, t.colour));
        }
    }

private:
    DL_Dxf& dxf_;
    DL_WriterA& dw_;
    Place at_;
};

void WriteDimension(DL_WriterA& dw, const Dimension& d, const std::string& block,
                    bool letterMode, const Place& at) {
    const bool vertical = std::fabs(d.y2 - d.y1) > kRealTolerance;
    double fx, fy, sx, sy, lx, ly;
    if (vertical) {
        fx = d.x1, fy = d.measuredFrom, sx = d.x2, sy = d.measuredTo;
        lx = d.x2 + d.offset, ly = d.measuredTo;
    } else {
        fx = d.measuredFrom, fy = d.y1, sx = d.measuredTo, sy = d.y2;
        lx = d.measuredTo, ly = d.y2 + d.offset;
    }
    const double tx = vertical ? lx : (fx + sx) / 2, ty = vertical ? (fy + sy) / 2 : ly;
    dw.entity("DIMENSION");
    dw.dxfString(100, "AcDbEntity");
    dw.entityAttributes(Attributes(kLayerDimension, 0));
    dw.dxfString(100, "AcDbDimension");
    dw.dxfString(2, block);
    dw.coord(10, at.X(lx), at.Y(ly), 0);
    dw.coord(11, at.X(tx), at.Y(ty), 0);
    dw.dxfInt(70, 0 | 32 | 128);  // rotated, own block, text placed by us
    // Letters replace the measurement; digits are the measurement itself, so the CAD program
    // keeps them in step with the points.
    // A label that says more than the length (an arched head's radius) is written out too.
    const bool plain = d.label.find_first_not_of("0123456789.-") == std::string::npos;
    dw.dxfString(1, letterMode || !plain ? d.label : "");
    dw.dxfString(3, "Standard");
    dw.dxfString(100, "AcDbAlignedDimension");
    dw.coord(13, at.X(fx), at.Y(fy), 0);
    dw.coord(14, at.X(sx), at.Y(sy), 0);
    dw.dxfReal(50, vertical ? 90.0 : 0.0);
    dw.dxfString(100, "AcDbRotatedDimension");
}

}  // namespace

ExportResult DrawingDxf(const DrawingToExport& drawing) {
    return Collect([&](const ByteSink& sink) { return DrawingDxf(drawing, sink); });
}

std::string DrawingDxf(const DrawingToExport& drawing, const ByteSink& sink) {
    const EntityTable& table = drawing.table;
    const DrawingExtent extent = ComputeDrawingExtent(table);
    const Place place{extent.minX, extent.maxY};
    const std::vector<Dimension> dimensions =
        table.RowCount() > 1 ? ComputeDimensions(table, kDxfView, drawing.letterMode, true)
                             : std::vector<Dimension>{};
    // Dimensions of units without rows draw nothing, as on the screen.
    std::vector<const Dimension*> drawn;
    RecordingCanvas rec;
    for (const Dimension& d : dimensions) {
        rec.Reset();
        DrawDimension(rec, d.x1, d.y1, d.x2, d.y2, d.offset, d.label);
        if (!rec.lines.empty()) drawn.push_back(&d);
    }
    auto blockName = [](std::size_t i) { return "*D" + std::to_string(i + 1); };

    StreamingDxfWriter writer(sink);
    DL_WriterA* const dw = &writer;
    {
        DL_Dxf dxf;
        // Arrow 10, extension lines from 5 beyond the points, label 9 high with a gap of 1: the
        // screen's pixel sizes at scale 1, in the style and in the header, where some readers
        // take them from.
        const DxfDimensionSizes sizes{place.Length(10), place.Length(5), place.Length(9),
                                      place.Length(1)};
        WriteDxfPreamble(dxf, *dw, &sizes);
        dw->tableLayers(int(std::size(kLayers)) + 1);
        dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
        for (const LayerEntry& l : kLayers)
            dxf.writeLayer(*dw, DL_LayerData(DxfText(l.name), 0),
                           DL_Attributes("", l.colour, 0, "CONTINUOUS", 1.0));
        dw->tableEnd();
        WriteDxfStandardTables(dxf, *dw, kTextStyle);
        dxf.writeDimStyle(*dw, sizes.arrow, 0, sizes.extension, sizes.gap, sizes.text);
        dxf.writeBlockRecord(*dw);
        for (std::size_t i = 0; i < drawn.size(); ++i) dxf.writeBlockRecord(*dw, blockName(i));
        dw->tableEnd();
        dw->sectionEnd();

        WriteDxfSpaceBlocks(dxf, *dw);
        Writer shapes(dxf, *dw, place);
        LabelRoom room;  // each unit's labels apart, as on paper
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Dimension& d = *drawn[i];
            if (i == 0 || d.unit != drawn[i - 1]->unit) room.Clear();
            dxf.writeBlock(*dw, DL_BlockData(blockName(i), 1, 0.0, 0.0, 0.0));
            rec.Reset();
            DrawDimension(rec, d.x1, d.y1, d.x2, d.y2, d.offset, d.label, &room);
            shapes.Shapes(rec, kLayerDimension);
            dxf.writeEndBlock(*dw, blockName(i));
        }
        dw->sectionEnd();

        dw->sectionEntities();
        const std::vector<CurvedFrame> curved = CurvedFramesOf(table);
        for (int i = 1; i < table.RowCount() && !writer.Failed(); ++i) {
            rec.Reset();
            rec.SetPenColor(table.ReadInt(i, kElementId));
            DrawEntityRow(table, i, kDxfView, rec, &curved);
            shapes.Shapes(rec, LayerOf(table.Read(i, kTypeCode)));
        }
        rec.Reset();
        DrawUnitLabels(table, kDxfView, rec);
        shapes.Shapes(rec, kLayerText);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            WriteDimension(*dw, *drawn[i], blockName(i), drawing.letterMode, place);
        dw->sectionEnd();
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
        dw->dxfEOF();
    }
    return writer.Flush() ? std::string() : std::string("无法写完 DXF");
}

}  // namespace kandrel
