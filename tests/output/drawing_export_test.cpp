// The whole drawing out of the program: the paper renderer against the screen, the page
// layout and its scale, PDF, PNG, SVG and DXF read back by independent readers, and the
// window-less converter.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cmath>
#include <algorithm>
#include <functional>

#include "batch/convert.h"
#include "document/drawing_file.h"
#include "document/unit_properties.h"
#include "output/drawing_dxf.h"
#include "output/drawing_export.h"
#include "render/drawing_renderer.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

// Two units in millimetres: a 1500 x 1000 window split by a mullion into a casement and a
// sliding pane, an 800 x 800 window split by a transom, a text, a line and a rectangle.
EntityTable SampleDrawing() {
    EntityTable t;
    // Unit 1's frame, 1000..2500 by 500..1500: the 1500 x 1000 window.
    t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 1);
    t.FillReferenceRowIfEmpty(1000, 2500);
    // The mullion at x 1750 splits unit 1 into two panes 750 wide, filled by the next two rows.
    t.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);
    t.AppendEntity(EntityType::ApexLeft, 1000, 500, 1750, 1500, 1);
    t.AppendEntity(EntityType::SlidingPair, 1750, 500, 2500, 1500, 1);
    // Unit 2's frame is 800 x 800; the transom at y 900 splits it into two parts 400 high, the
    // upper one filled by ApexTop.
    t.AppendEntity(EntityType::Frame, 3000, 500, 3800, 1300, 2);
    t.AppendEntity(EntityType::Transom, 3000, 900, 3800, 900, 2);
    t.AppendEntity(EntityType::ApexTop, 3000, 500, 3800, 900, 2);
    t.AppendText(1000, 2300, "客厅窗 W1", 0, 10);
    // The free line and rectangle belong to no unit (no unit number is passed).
    t.AppendFreeShape(EntityType::FreeLine, 3000, 2500, 3800, 2500);
    t.AppendFreeShape(EntityType::FreeRectangle, 3000, 2600, 3800, 2900);
    return t;
}
// Overall height 1000 and width 1500 of unit 1, its 750 chain, unit 2's 800 overall and its 400
// chain.
const std::vector<std::string> kSampleLabels = {"1000", "1500", "750", "800", "400"};

QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same name is reused by each call, so a later write replaces an earlier file.
QString WriteTemp(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(PaperRenderer, AtScreenScaleDrawsTheScreensPixelsWithoutNoticeOrSelection) {
    EntityTable table = SampleDrawing();
    ASSERT_TRUE(WriteUnitProperties(table, 1, {"C12", "", "", 1, "", "", ""}));  // its 编号
    DrawingState state;
    // All marks start at zero, so nothing is selected for the first comparison.
    state.selectionMarks.assign(table.RowCount() - 1, 0);
    ImageCanvas screen(500, 400);
    Repaint(table, state, screen);

    QImage paper(500, 400, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        // The painter ends when this scope closes, so the image is complete before its pixels are
        // read.
        QPainter painter(&paper);
        PaperCanvas canvas(&painter, paper.width(), paper.height(), 0);
        RenderDrawing(table, state.view, false, canvas);
    }
    // The notice is written over the bottom 50 rows; everything above is the drawing.
    int differing = 0;
    // Only rows 0..339 are compared; rows 340..399 hold the screen's notice and must stay white on
    // paper, so the paper draws no notice there.
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 500; ++x)
            differing += paper.pixel(x, y) != screen.Image().pixel(x, y);
    EXPECT_EQ(differing, 0);
    for (int y = 340; y < 400; ++y)
        for (int x = 0; x < 500; ++x)
            ASSERT_EQ(paper.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    // A selected row is magenta on the screen only: the paper takes no selection.
    state.selectionMarks[0] = 1;
    Repaint(table, state, screen);
    int magenta = 0;
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 500; ++x) magenta += screen.ReadPixel(x, y) == kSelectionColor;
    EXPECT_GT(magenta, 100);
}

TEST(PaperLayout, GeometryFollowsTheScaleWhileSymbolsAndLabelsKeepTheirPaperSize) {
    const EntityTable table = SampleDrawing();
    const DrawingToExport drawing{table, false, "样图"};
    // The two units span 1000..3800 mm = 2800 mm and the overall height dimensions stand 600 mm
    // beside them, the first unit's on its left (the second unit is in the way on its right):
    // 4000 mm take 400 mm at 1:10 and 200 mm at 1:20, while the arrows and labels keep their
    // size on paper.
    const QSizeF at10 = PaperDrawing(drawing, 10).SizeMm();
    const QSizeF at20 = PaperDrawing(drawing, 20).SizeMm();
    // The fixed-size arrows and labels cancel in the difference, leaving 400 − 200 = 200 mm of
    // scaled geometry, within 0.6 mm.
    EXPECT_NEAR(at10.width() - at20.width(), 200.0, 0.6);
}

TEST(PaperLayout, FitPicksTheSmallestWholeScaleThatFits) {
    const EntityTable table = SampleDrawing();
    const DrawingToExport drawing{table, false, ""};
    // Options are paper, landscape, scale and dpi; scale 0 asks for the fitted scale.
    for (const ExportOptions& o : {ExportOptions{PaperSize::A4, false, 0, 200},
                                   ExportOptions{PaperSize::A3, true, 0, 200}}) {
        const QSizeF area = DrawingAreaMm(o).size();
        const int n = FitScale(drawing, area);
        // At least 2, so scale n − 1 below is still a valid scale.
        ASSERT_GE(n, 2);
        const QSizeF fits = PaperDrawing(drawing, n).SizeMm();
        EXPECT_LE(fits.width(), area.width());
        EXPECT_LE(fits.height(), area.height());
        const QSizeF larger = PaperDrawing(drawing, n - 1).SizeMm();
        // The next larger scale (n − 1) must overflow in at least one direction, so n is the
        // smallest that fits.
        EXPECT_TRUE(larger.width() > area.width() || larger.height() > area.height()) << n;
    }
    // Nothing to fit: 1:1.
    EntityTable empty;
    EXPECT_EQ(FitScale({empty, false, ""}, DrawingAreaMm({}).size()), 1);
}

TEST(PdfExport, HoldsEveryLabelAndTextAsSearchableTextOnTheChosenPaper) {
    const EntityTable table = SampleDrawing();
    QTemporaryDir dir;
    struct Case {
        ExportOptions options;
        const char* size;  // pdfinfo's page size
        const char* paper;
    };
    for (const Case& c : {Case{{PaperSize::A4, false, 20, 200}, "595 x 842 pts (A4)", "A4 纵向"},
                          Case{{PaperSize::A3, true, 0, 200}, "1191 x 842 pts (A3)", "A3 横向"}}) {
        const ExportResult pdf = DrawingPdf({table, false, "样图一"}, c.options);
        ASSERT_TRUE(pdf.bytes) << pdf.error;
        const QString path = WriteTemp(dir, "out.pdf", *pdf.bytes);
        const QString text = RunTool("pdftotext", {path, "-"});
        for (const std::string& label : kSampleLabels)
            EXPECT_TRUE(text.contains(QString::fromStdString(label))) << label;
        for (const char* words : {"客厅窗 W1", "样图一", c.paper, "单位：毫米"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << text.toStdString();
        // A fixed scale is expected as given (1:20 for the A4 case); scale 0 is expected to print
        // the fitted scale, computed the same way the exporter would.
        const int scale = c.options.scale ? c.options.scale
                                          : FitScale({table, false, ""},
                                                     DrawingAreaMm(c.options).size());
        EXPECT_TRUE(text.contains(QStringLiteral("比例 1:%1").arg(scale)));
        const QString info = RunTool("pdfinfo", {path});
        EXPECT_TRUE(info.contains(QString::fromUtf8(c.size))) << info.toStdString();
        // Vector: no picture inside.
        EXPECT_EQ(RunTool("pdfimages", {"-list", path}).count('\n'), 2);
    }
}

TEST(PngExport, IsTheWholeDrawingAtTheResolutionOnWhiteAndSmoothed) {
    const EntityTable table = SampleDrawing();
    const DrawingToExport drawing{table, false, ""};
    ExportOptions o;
    o.scale = 20;
    // 254 dpi is 254 / 25.4 = 10 pixels per millimetre, 10000 per metre.
    o.dpi = 254;  // 10 pixels a millimetre
    const ExportResult png = DrawingPng(drawing, o);
    ASSERT_TRUE(png.bytes) << png.error;
    const QImage image = QImage::fromData(*png.bytes, "PNG");
    const QSizeF mm = PaperDrawing(drawing, 20).SizeMm();
    // A 5 mm margin on each side adds 10 mm, that is 100 pixels, to each dimension.
    EXPECT_NEAR(image.width(), (mm.width() + 10) * 10, 1.0);
    EXPECT_NEAR(image.height(), (mm.height() + 10) * 10, 1.0);
    EXPECT_EQ(image.dotsPerMeterX(), 10000);
    // The corner lies in the margin, so it must be white.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    bool grey = false, black = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            black |= g < 40;
            // Mid-grey pixels only arise from smoothed edges, since the drawing is black on white.
            grey |= g > 60 && g < 200;
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(grey);  // antialiased edges

    o.dpi = 2400;
    o.scale = 1;
    // At 1:1 and 2400 dpi (about 94.5 pixels a millimetre) a drawing at least 2800 mm wide would
    // need more than 264000 pixels across, so the export must refuse with an error instead of an
    // image.
    const ExportResult huge = DrawingPng(drawing, o);
    EXPECT_FALSE(huge.bytes);
    EXPECT_FALSE(huge.error.empty());
}

TEST(SvgExport, IsVectorWithTheLabels) {
    const EntityTable table = SampleDrawing();
    const ExportResult svg = DrawingSvg({table, false, ""}, ExportOptions{});
    ASSERT_TRUE(svg.bytes) << svg.error;
    const QString text = QString::fromUtf8(*svg.bytes);
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("1500"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("客厅窗")));
}

QImage RenderSvg(const QByteArray& svg, QSize size) {
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The picture is written as it is painted, so a large drawing never sits in memory as text.
// Qt's own SVG generator holds it all, but what both write has to look the same.
TEST(SvgExport, WrittenAsPaintedItLooksAsQtsGeneratorDrawsIt) {
    const EntityTable table = SampleDrawing();
    const DrawingToExport drawing{table, false, "样图"};
    const ExportResult streamed = DrawingSvg(drawing, ExportOptions{});
    ASSERT_TRUE(streamed.bytes) << streamed.error;

    const PaperDrawing paper(drawing, ChosenScale(drawing, ExportOptions{}));
    // 96 pixels per inch is about 3.78 pixels per millimetre.
    const double perMm = 96 / 25.4;
    // A 5 mm margin on each side, as the exporter lays out the page.
    const QSizeF mm = paper.SizeMm() + QSizeF(10, 10);
    const QSize px(int(std::ceil(mm.width() * perMm)), int(std::ceil(mm.height() * perMm)));
    QBuffer reference;
    reference.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&reference);
        svg.setResolution(96);
        svg.setSize(px);
        svg.setViewBox(QRect(QPoint(0, 0), px));
        QPainter painter(&svg);
        // Transforms apply in reverse of their listing to the drawing: its bounds move to the
        // origin, paper pixels become millimetres, the margin is added, then millimetres become
        // SVG pixels.
        painter.fillRect(QRect(QPoint(0, 0), px), Qt::white);
        painter.scale(perMm, perMm);
        painter.translate(5, 5);
        painter.scale(kPaperPixelMm, kPaperPixelMm);
        painter.translate(-paper.Bounds().topLeft());
        paper.Draw(painter);
    }
    // Both files are rendered at twice the page's pixel size, onto white.
    const QSize size = px * 2;
    const QImage ours = RenderSvg(*streamed.bytes, size), theirs = RenderSvg(reference.data(), size);
    long ink = 0, differ = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            // Ink is counted on the reference; a pixel differs only when some channel is off by
            // more than 96.
            ink += qGray(b) < 128;
            differ += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))}) > 96;
        }
    EXPECT_GT(ink, 2000);
    // At most 2 % of the reference's inked pixels may differ, so small antialiasing shifts pass.
    EXPECT_LT(differ, ink / 50) << "of " << ink << " inked pixels";
}

// A drawing's vector outputs are many times its size: they reach the file in pieces while they
// are made, never whole in memory.
TEST(VectorOutputs, ReachTheFileInPiecesWhileTheyAreMade) {
    EntityTable table;
    for (int i = 0; i < 3000; ++i) {
        // 60 columns by 50 rows on a 2000 mm pitch, each unit a 1200 x 1500 frame split by a
        // mullion.
        const double x = (i % 60) * 2000.0, y = (i / 60) * 2000.0;
        table.AppendEntity(EntityType::Frame, x, y, x + 1200, y + 1500, i + 1);
        table.FillReferenceRowIfEmpty(x, x + 1200);
        table.AppendEntity(EntityType::Mullion, x + 600, y, x + 600, y + 1500, i + 1);
    }
    const DrawingToExport drawing{table, false, "大图"};
    const ExportOptions options;
    const std::function<std::string(const ByteSink&)> outputs[] = {
        [&](const ByteSink& sink) { return DrawingDxf(drawing, sink); },
        [&](const ByteSink& sink) { return DrawingSvg(drawing, options, sink); },
    };
    for (const auto& output : outputs) {
        std::size_t pieces = 0, largest = 0, total = 0;
        // A sink returning true accepts the piece and lets the output continue.
        const std::string error = output([&](std::string_view piece) {
            ++pieces;
            largest = std::max(largest, piece.size());
            total += piece.size();
            return true;
        });
        EXPECT_EQ(error, "");
        // More than 4 MiB in total, yet no piece over 1 MiB, so the output never passes through as
        // one buffer.
        EXPECT_GT(total, 4u << 20);
        EXPECT_GT(pieces, 10u);
        EXPECT_LE(largest, 1u << 20);
        // A sink that refuses stops the output with a reason.
        int calls = 0;
        // The sink accepts calls 1 and 2 and refuses call 3, and the output must then return a
        // non-empty reason.
        EXPECT_NE(output([&](std::string_view) { return ++calls < 3; }), "");
    }
}

// Qt's generator writes a text's control characters as they are, which no XML reader accepts.
TEST(SvgExport, NoTextInTheDrawingBreaksTheFile) {
    EntityTable table = SampleDrawing();
    // XML special characters plus the control characters 0x01 and 0x1f; the title adds 0x02.
    table.AppendText(1000, 2700, "A<B & \"C\" \x01\x1f >", 0, 10);
    const ExportResult svg = DrawingSvg({table, false, "样图 <1> & \x02"}, ExportOptions{});
    ASSERT_TRUE(svg.bytes) << svg.error;
    QXmlStreamReader xml(*svg.bytes);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            texts << xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The control characters are dropped while the special characters come back as text, leaving
    // the two spaces that surrounded them.
    EXPECT_TRUE(texts.contains(QString::fromUtf8("A<B & \"C\"  >"))) << texts.join('|').toStdString();
    EXPECT_TRUE(QSvgRenderer(*svg.bytes).isValid());
}

QJsonObject ReadDrawingDxf(const QString& path) {
    const QString script = QDir(qEnvironmentVariable("KANDREL_SOURCE_DIR"))
                               .filePath("tests/output/read_drawing_dxf.py");
    QProcess p;
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    p.start(python, {script, path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(DxfExport, EveryRowOnItsLayerInMillimetresWithRealDimensions) {
    const EntityTable table = SampleDrawing();
    QTemporaryDir dir;
    const ExportResult dxf = DrawingDxf({table, false, ""});
    ASSERT_TRUE(dxf.bytes) << dxf.error;
    const QJsonObject read = ReadDrawingDxf(WriteTemp(dir, "图.dxf", *dxf.bytes));
    EXPECT_EQ(read["audit_errors"].toInt(), 0);
    // 4 is the DXF unit code for millimetres.
    EXPECT_EQ(read["units"].toInt(), 4);
    // Texts and dimension labels in proportion to the drawing as on the screen at scale 1 (a
    // 9-point label is 12 pixels of 10 mm), and a style naming a font that holds Chinese.
    EXPECT_EQ(read["dimension_text"].toDouble(), 90);
    // The text style must map to a font file that covers Chinese.
    EXPECT_EQ(read["fonts"].toObject()["kst32b"].toString(), "simsun.ttf");
    for (const QJsonValue t : read["texts"].toArray()) {
        EXPECT_EQ(t.toObject()["style"].toString(), "kst32b");
        EXPECT_GT(t.toObject()["height"].toDouble(), 50);
    }
    const QJsonObject counts = read["counts"].toObject();
    const std::vector<std::pair<const char*, int>> expected = {
        {"外框/LWPOLYLINE", 4},      // two outlines per frame
        {"梃/LINE", 4},              // two lines per bar
        {"开启符号/LWPOLYLINE", 4},  // sash outlines: casement, two sliding panels, top-hung
        {"开启符号/LINE", 2 + 7 + 2},  // apex lines, overlap line and arrows, apex lines
        {"文字/TEXT", 1},
        {"直线/LINE", 1},
        {"矩形/LWPOLYLINE", 1},
        {"尺寸/DIMENSION", 8},  // two units: overall height and width, one chain each
    };
    int total = 0;
    // Sums the expected counts so the check below also rules out any layer and type not listed.
    for (const auto& [key, n] : expected) {
        EXPECT_EQ(counts[QString::fromUtf8(key)].toInt(), n) << key;
        total += n;
    }
    int all = 0;
    for (const QJsonValue v : counts) all += v.toInt();
    EXPECT_EQ(all, total);

    // The first frame's outer outline: exactly its 1500 x 1000 mm box, the drawing's
    // lower-left corner at the origin (the rectangle reaches 2400 mm below the frame's top).
    const QJsonArray outline = read["polylines"].toArray()[0].toObject()["points"].toArray();
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const QJsonValue p : outline) {
        minX = std::min(minX, p[0].toDouble());
        maxX = std::max(maxX, p[0].toDouble());
        minY = std::min(minY, p[1].toDouble());
        maxY = std::max(maxY, p[1].toDouble());
    }
    EXPECT_NEAR(minX, 0, 1e-9);
    EXPECT_NEAR(maxX, 1500, 1e-9);
    EXPECT_NEAR(maxY - minY, 1000, 1e-9);
    // Y is turned upward and the drawing's lowest point, the rectangle's 2900, goes to 0, so the
    // frame's top at 500 lands at 2900 − 500 = 2400.
    EXPECT_NEAR(maxY, 2400, 1e-9);

    // Each dimension measures what its label says, so a CAD program recomputes the same.
    std::vector<std::string> measured;
    for (const QJsonValue d : read["dimensions"].toArray()) {
        const QJsonObject o = d.toObject();
        const std::string label = o["block_texts"].toArray()[0].toString().toStdString();
        // The stored measurement must equal the label's value, and the empty text override below
        // leaves a CAD program to draw the measurement itself.
        EXPECT_NEAR(o["measurement"].toDouble(), QString::fromStdString(label).toDouble(), 1e-6)
            << label;
        EXPECT_EQ(o["text"].toString(), "");
        measured.push_back(label);
    }
    // Unit 1's height, width and two 750 chain parts, then unit 2's height, width and two 400
    // chain parts.
    EXPECT_EQ(measured, (std::vector<std::string>{"1000", "1500", "750", "750", "800", "800",
                                                  "400", "400"}));
    const QJsonArray texts = read["texts"].toArray();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].toObject()["text"].toString(), QString::fromUtf8("客厅窗 W1"));
}

TEST(DxfExport, LetterLabelsReplaceTheMeasurement) {
    const EntityTable table = SampleDrawing();
    QTemporaryDir dir;
    // The true flag asks for letter labels, which must appear as text overrides on the dimensions.
    const ExportResult dxf = DrawingDxf({table, true, ""});
    ASSERT_TRUE(dxf.bytes);
    const QJsonArray dims = ReadDrawingDxf(WriteTemp(dir, "a.dxf", *dxf.bytes))["dimensions"]
                                .toArray();
    ASSERT_EQ(dims.size(), 8);
    EXPECT_EQ(dims[0].toObject()["text"].toString(), "H");
    EXPECT_EQ(dims[3].toObject()["text"].toString(), "W2");
}

TEST(Convert, ParsesItsArguments) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        ConvertFormat format;
        PaperSize paper;
        bool landscape;
        int scale, dpi;
    };
    // Defaults are A4 portrait, scale 0 (fit) and 200 dpi; the extension's case is ignored and
    // options may precede the file names. Refused: a missing or extra file name, an unknown
    // extension or paper, a scale not "1:n" with n above 0, a missing or malformed dpi, and an
    // unknown option.
    const Case cases[] = {
        {{"a.kdb", "b.pdf"}, true, ConvertFormat::Pdf, PaperSize::A4, false, 0, 200},
        {{"a.kdb", "B.DXF"}, true, ConvertFormat::Dxf, PaperSize::A4, false, 0, 200},
        {{"a.kdb", "b.png", "--dpi", "300", "--scale", "1:50"}, true, ConvertFormat::Png,
         PaperSize::A4, false, 50, 300},
        {{"--paper", "a3", "--landscape", "a.kdb", "b.svg", "--scale", "fit"}, true,
         ConvertFormat::Svg, PaperSize::A3, true, 0, 200},
        {{"a.kdb"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "c.pdf"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.doc"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "--paper", "A5"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "--scale", "20"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "--scale", "1:0"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "--dpi"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "--dpi", "9x"}, false, {}, {}, false, 0, 0},
        {{"a.kdb", "b.pdf", "--colour"}, false, {}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseConvertArguments(c.args);
        const auto* r = std::get_if<ConvertRequest>(&parsed);
        // The last argument names the failing case.
        ASSERT_EQ(r != nullptr, c.ok) << c.args.back();
        if (!r) {
            // Every refusal carries a non-empty message.
            EXPECT_FALSE(std::get<std::string>(parsed).empty());
            continue;
        }
        EXPECT_EQ(r->format, c.format);
        EXPECT_EQ(r->options.paper, c.paper);
        EXPECT_EQ(r->options.landscape, c.landscape);
        EXPECT_EQ(r->options.scale, c.scale);
        EXPECT_EQ(r->options.dpi, c.dpi);
    }
}

TEST(Convert, TheProgramWritesWholeOutputsOrNoneWithoutADisplay) {
    // The converter is expected one level above the test binary's folder.
    const QString program = QCoreApplication::applicationDirPath() + "/../kandrel-convert";
    ASSERT_TRUE(QFile::exists(program));
    QTemporaryDir dir;
    const QString kdb = dir.filePath("样图.kdb");
    ASSERT_TRUE(WriteDrawingFile(SampleDrawing(), ViewTransform{}, kdb.toStdString()).written);
    const QString damaged = WriteTemp(dir, "damaged.kdb", QByteArray("EGRD damaged"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display variables left, the converter must run without a window system.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    // Reuses one process object, so standard error is read from the run just finished.
    auto run = [&](const QStringList& args) {
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    };
    for (const char* out : {"样图.pdf", "样图.dxf", "样图.png", "样图.svg"}) {
        // Each format exits with kConvertOk and writes more than 100 bytes.
        EXPECT_EQ(run({kdb, dir.filePath(out)}), kConvertOk) << out << p.readAllStandardError().toStdString();
        EXPECT_GT(QFileInfo(dir.filePath(out)).size(), 100) << out;
    }

    // A damaged drawing: one line on stderr, a non-zero code, and the older output untouched.
    const QByteArray before = [&] {
        QFile f(dir.filePath("样图.pdf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The damaged input must not replace the earlier PDF written above.
    EXPECT_EQ(run({damaged, dir.filePath("样图.pdf")}), kConvertBadDrawing);
    const QString error = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(error.contains("damaged.kdb"));
    QFile again(dir.filePath("样图.pdf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);

    // A path in a missing folder gives kConvertCannotWrite and creates no file; an unknown
    // extension gives kConvertUsageError.
    EXPECT_EQ(run({kdb, dir.filePath("no/such/folder/out.pdf")}), kConvertCannotWrite);
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/out.pdf")));
    EXPECT_EQ(run({kdb, dir.filePath("out.doc")}), kConvertUsageError);
    // No stray output, temporary or backup file may remain in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.doc", "*.tmp", "*~"}).size(), 0);
}

}  // namespace
}  // namespace kandrel
