// Dimensions: the labels and placements of the overall and chain dimensions, the pixels their
// geometry fixes, and the grouped pass against a plain per-number scan of the table.
#include "render/dimensions.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>

#include "document/number_text.h"
#include "document/ordered_text_map.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

constexpr std::int32_t kBlue = 0xFF0000;
constexpr std::int32_t kWhite = 0xFFFFFF;

// The pass exactly as the drawing rules word it: for every number up to the greatest UnitNo,
// scan the whole table for the box (twice) and for each chain; Text rows belong to no unit.
// Kept only to check the real pass against. Where a unit's two groups stand (moved off other
// units) is taken from the real pass, whose placement the tests below check on their own.
void ReferenceAnnotate(const EntityTable& t, const DrawingState& state, Canvas& canvas) {
    const int n = t.RowCount();
    const ViewTransform& v = state.view;
    const double s = v.ViewScale();
    const bool digits = state.dimensionMode == kDigitDimensions;
    auto isText = [&](int i) { return t.Read(i, kTypeCode) == "17"; };
    double greatest = 0;
    for (int i = 1; i < n; ++i)
        if (!isText(i)) greatest = std::max(greatest, t.ReadReal(i, kUnitNo));
    const int last = TruncToInt(greatest);
    auto box = [&](int u, double& xmin, double& ymin, double& xmax, double& ymax) {
        xmin = ymin = xmax = ymax = 0;
        bool first = true;
        for (int i = 1; i < n; ++i) {
            if (t.Read(i, kUnitNo) != FormatInt(u) || isText(i)) continue;
            double x1 = t.ReadReal(i, kX1), y1 = t.ReadReal(i, kY1);
            double x2 = t.ReadReal(i, kX2), y2 = t.ReadReal(i, kY2);
            if (first) {
                xmin = x1, ymin = y1, xmax = x2, ymax = y2;
                first = false;
                continue;
            }
            if (RealLess(x1, xmin)) xmin = x1;
            if (RealLess(x2, xmin)) xmin = x2;
            if (RealLess(y1, ymin)) ymin = y1;
            if (RealLess(y2, ymin)) ymin = y2;
            if (RealGreater(x1, xmax)) xmax = x1;
            if (RealGreater(x2, xmax)) xmax = x2;
            if (RealGreater(y1, ymax)) ymax = y1;
            if (RealGreater(y2, ymax)) ymax = y2;
        }
        return !first;
    };
    auto mm = [&](double a, double b) {
        return FormatReal(10 * RoundHalfAway(b / 10, 3) - 10 * RoundHalfAway(a / 10, 3));
    };
    auto X = [&](double x) { return v.ScreenX(x); };
    auto Y = [&](double y) { return v.ScreenY(y); };
    const std::vector<Dimension> placed = ComputeDimensions(t, v, !digits);
    LabelRoom room;  // each unit's labels kept apart, as the real pass keeps them
    for (int u = 1; u <= last; ++u) {
        room.Clear();
        double xmin, ymin, xmax, ymax;
        // A number no row carries has no dimensions (the old pixel box of such a unit lay on
        // the axes, where nothing is drawn).
        if (!box(u, xmin, ymin, xmax, ymax)) continue;
        const auto overall = std::find_if(placed.begin(), placed.end(),
                                          [&](const Dimension& d) { return d.unit == u; });
        if (overall == placed.end()) continue;
        const double hx = overall->x1, hSide = overall->offset / (60 / s);
        const double wy = (overall + 1)->y1, wSide = (overall + 1)->offset / (60 / s);
        DrawDimension(canvas, hx, Y(ymin) - 3, hx, Y(ymax) + 3, hSide * 60 / s,
                      digits ? mm(ymin, ymax) : "H", &room);
        DrawDimension(canvas, X(xmin) - 3, wy, X(xmax) + 3, wy, wSide * 60 / s,
                      digits ? mm(xmin, xmax) : "W", &room);

        box(u, xmin, ymin, xmax, ymax);
        OrderedTextMap ys;
        for (int i = 1; i < n; ++i) {
            if (RealLess(t.ReadReal(i, kTypeCode), 3) && t.Read(i, kUnitNo) == FormatInt(u)) {
                ys.Add(std::string(t.Read(i, kY1)), "");
                ys.Add(std::string(t.Read(i, kY2)), "");
            }
        }
        std::vector<double> y;
        for (const std::string& k : ys.Keys()) y.push_back(ReadReal(k));
        std::sort(y.begin(), y.end());
        const int ky = static_cast<int>(y.size());
        if (ky >= 3) {
            for (int i = 1; i <= ky - 1; ++i) {
                double from = i == 1 ? Y(y[0]) - 3 : Y(y[i - 1]);
                double to = i == ky - 1 ? Y(y[ky - 1]) + 3 : Y(y[i]);
                DrawDimension(canvas, hx, from, hx, to, hSide * 30 / s,
                              digits ? mm(y[i - 1], y[i]) : "H" + FormatInt(i), &room);
            }
        }
        OrderedTextMap xs;
        for (int i = 1; i < n; ++i) {
            if (t.ReadInt(i, kTypeCode) <= 2 && t.Read(i, kUnitNo) == FormatInt(u)) {
                xs.Add(std::string(t.Read(i, kX1)), "");
                xs.Add(std::string(t.Read(i, kX2)), "");
            }
        }
        std::vector<double> x;
        for (const std::string& k : xs.Keys()) x.push_back(ReadReal(k));
        std::sort(x.begin(), x.end());
        const int kx = static_cast<int>(x.size());
        if (kx >= 3) {
            for (int i = 1; i <= kx - 1; ++i) {
                double from = i == 1 ? X(x[0]) - 3 : X(x[i - 1]);
                double to = i == kx - 1 ? X(x[kx - 1]) + 3 : X(x[i]);
                DrawDimension(canvas, from, wy, to, wy, wSide * 30 / s,
                              digits ? mm(x[i - 1], x[i]) : "W" + FormatInt(i), &room);
            }
        }
    }
}

struct Drawing {
    EntityTable table;
    DrawingState state;
    std::vector<Dimension> Dims() const {
        return ComputeDimensions(table, state.view, IsLetterMode(state));
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const Dimension& d : Dims()) labels.push_back(d.label);
        return labels;
    }
};

// A frame 1500 x 1000 mm at (1000, 500): 150 x 100 pixels at (100, 50) at scale 1.
Drawing OneFrame() {
    Drawing d;
    d.table.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 1);
    d.table.FillReferenceRowIfEmpty(1000, 2500);
    return d;
}

using Labels = std::vector<std::string>;

TEST(Dimensions, SingleFrameGetsItsOverallHeightAndWidth) {
    Drawing d = OneFrame();
    std::vector<Dimension> dims = d.Dims();
    ASSERT_EQ(dims.size(), 2u);  // two distinct coordinates per axis: no chain
    EXPECT_EQ(dims[0], (Dimension{250, 47, 250, 153, 60, "1000", 50, 150, 1}));
    EXPECT_EQ(dims[1], (Dimension{97, 150, 253, 150, 60, "1500", 100, 250, 1}));

    ImageCanvas canvas(600, 400);
    Repaint(d.table, d.state, canvas);
    struct Pixel {
        int x, y;
        std::int32_t colour;
    };
    const Pixel pixels[] = {
        // Height, dimension line at x = 250 + 60.
        {280, 47, kBlue},   // upper extension line, from x + 5 to the dimension line
        {280, 153, kBlue},  // lower extension line
        {310, 70, kBlue},   // dimension line
        {313, 57, kBlue},   // arrow barbs 10 down and 3 either side of the tip (310, 47)
        {307, 57, kBlue},
        {313, 143, kBlue},  // and 10 up from the tip (310, 153)
        {307, 143, kBlue},
        {254, 47, kWhite},  // the extension line starts 5 right of the point, leaving a gap
        // Width, dimension line at y = 150 + 60.
        {97, 180, kBlue},  // extension lines from y + 5 down to the dimension line
        {253, 180, kBlue},
        {97, 154, kWhite},
        {130, 210, kBlue},
        {107, 213, kBlue},  // arrow barbs 10 right of the tip (97, 210)
        {107, 207, kBlue},
        {243, 213, kBlue},  // and 10 left of the tip (253, 210)
        {243, 207, kBlue},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(canvas.ReadPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // The label sits on opaque white at ((97 + 253) / 2 - 8, 210 - 6) over the dimension line,
    // written in black.
    bool black = false;
    for (int x = 167; x < 190; ++x) {
        EXPECT_NE(canvas.ReadPixel(x, 210), kBlue) << x;
        for (int y = 204; y < 216; ++y) black |= canvas.ReadPixel(x, y) == 0;
    }
    EXPECT_TRUE(black);
}

TEST(Dimensions, MullionMakesAWidthChainReachingTheFrameEdges) {
    Drawing d = OneFrame();
    d.table.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);
    std::vector<Dimension> dims = d.Dims();
    ASSERT_EQ(dims.size(), 4u);  // no height chain: the mullion adds no y text
    EXPECT_EQ(dims[2], (Dimension{97, 150, 175, 150, 30, "750", 100, 175, 1}));
    EXPECT_EQ(dims[3], (Dimension{175, 150, 253, 150, 30, "750", 175, 250, 1}));

    ImageCanvas canvas(600, 400);
    Repaint(d.table, d.state, canvas);
    // Chain line at y = 180 with arrows at 97, both sides of 175, and 253.
    for (auto [x, y] : {std::pair{107, 183},
                        {107, 177},
                        {165, 183},
                        {165, 177},
                        {185, 183},
                        {185, 177},
                        {243, 183},
                        {243, 177},
                        {175, 170},
                        {120, 180}})
        EXPECT_EQ(canvas.ReadPixel(x, y), kBlue) << x << "," << y;
}

TEST(Dimensions, LetterModeNamesEveryDimension) {
    Drawing d = OneFrame();
    d.table.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);
    d.table.AppendEntity(EntityType::Transom, 1000, 900, 1750, 900, 1);
    d.state.dimensionMode = kLetterDimensions;
    EXPECT_EQ(d.Labels(), (Labels{"H", "W", "H1", "H2", "W1", "W2"}));
    d.state.dimensionMode = "anything else";
    EXPECT_TRUE(IsLetterMode(d.state));
    d.state.dimensionMode = kDigitDimensions;
    EXPECT_EQ(d.Labels(), (Labels{"1000", "1500", "400", "600", "750", "750"}));
}

TEST(Dimensions, LabelsKeepTheMillimetresWhileOffsetsFollowTheView) {
    Drawing d = OneFrame();
    d.state.view.mmPerPixel = 20;  // 2 drawing units per pixel: the frame is 75 x 50 pixels
    ImageCanvas canvas(600, 400);
    Repaint(d.table, d.state, canvas);
    std::vector<Dimension> dims = d.Dims();
    EXPECT_EQ(dims[0], (Dimension{125, 22, 125, 78, 30, "1000", 25, 75, 1}));
    EXPECT_EQ(dims[1], (Dimension{47, 75, 128, 75, 30, "1500", 50, 125, 1}));
    EXPECT_EQ(canvas.ReadPixel(155, 35), kBlue);  // the height line is 30 pixels out

    d.table.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);
    EXPECT_EQ(d.Dims()[2].offset, 15);
    EXPECT_EQ(d.Dims()[2].label, "750");
}

TEST(Dimensions, UnitsAreTheRowsNamingTheirNumberExactly) {
    struct Case {
        const char* name;
        void (*build)(EntityTable&);
        Labels labels;
    };
    const Case cases[] = {
        {"a Text row reading 2 leaves unit 2 as its frame is",
         [](EntityTable& t) {
             t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 2);
             t.AppendText(3000, 2000, "2", 0, 10);
         },
         {"1000", "1500"}},
        {"a label 1 below a window does not stretch it",
         [](EntityTable& t) {
             t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1700, 1);
             t.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1700, 1);
             t.AppendText(1200, 2100, "1", 0, 10);
         },
         {"1200", "1500", "750", "750"}},
        {"a text alone makes no unit",
         [](EntityTable& t) { t.AppendText(1200, 2100, "1", 0, 10); },
         {}},
        {"a reversed frame gives a negative width",
         [](EntityTable& t) { t.AppendEntity(EntityType::Frame, 2500, 500, 1000, 1500, 1); },
         {"1000", "-1500"}},
        {"texts that only read as a number belong to no unit",
         [](EntityTable& t) {
             for (const char* unit : {"03", "3.0", " 3", "３", "+3"}) {
                 int row = t.AppendEntity(EntityType::Frame, 0, 0, 5000, 5000, 1);
                 t.Write(row, kUnitNo, unit);
             }
             t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 3);
         },
         {"1000", "1500"}},
        {"a text row reading 100000 adds nothing",
         [](EntityTable& t) {
             t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 1);
             t.AppendText(3000, 2000, "100000", 0, 10);
         },
         {"1000", "1500"}},
        {"coordinates equal in value but not in text make a zero segment",
         [](EntityTable& t) {
             t.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 1);
             int row = t.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);
             t.Write(row, kX2, "1750.0");
         },
         {"1000", "1500", "750", "0", "750"}},
    };
    for (const Case& c : cases) {
        Drawing d;
        c.build(d.table);
        EXPECT_EQ(d.Labels(), c.labels) << c.name;
    }
}

// Drawings that exercise every rule of the pass: gaps in the unit numbers, Text rows whose
// words are unit numbers, texts that only look like numbers, reversed boxes, seams, equal values in
// different texts, fractional coordinates and a scale other than 1.
std::vector<Drawing> VariedDrawings() {
    std::vector<Drawing> all;
    {
        Drawing d = OneFrame();
        d.table.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);
        d.table.AppendEntity(EntityType::Transom, 1000, 900, 1750, 900, 1);
        d.table.AppendEntity(EntityType::ApexLeft, 1000, 500, 1750, 900, 1);
        all.push_back(std::move(d));
    }
    {
        Drawing d;
        d.table.AppendEntity(EntityType::Frame, 200, 200, 1200, 2200, 1);
        d.table.AppendEntity(EntityType::Frame, 1600, 200, 3000, 1200, 3);
        d.table.AppendEntity(EntityType::VerticalSeam, 2300, 200, 2300, 1200, 3);
        d.table.AppendEntity(EntityType::Frame, 3305, 402.5, 4207.5, 1800, 7);
        d.table.AppendEntity(EntityType::HorizontalSeam, 3305, 999, 4207.5, 999, 7);
        d.table.AppendEntity(EntityType::Transom, 3305, 1400, 4207.5, 1400, 7);
        d.table.AppendText(2000, 3000, "5", 0, 10);
        d.table.AppendText(600, 2600, "3", 0, 10);
        d.table.AppendFreeShape(EntityType::FreeLine, 100, 3800, 5000, 3800);
        d.table.AppendEntity(EntityType::Frame, 4400, 200, 5200, 1200, 2);
        d.table.Write(d.table.RowCount() - 1, kUnitNo, "2.5");
        for (const char* unit : {"07", "7.0", " 7"}) {
            d.table.AppendEntity(EntityType::Frame, 50, 50, 5900, 3900, 1);
            d.table.Write(d.table.RowCount() - 1, kUnitNo, unit);
        }
        d.table.AppendEntity(EntityType::Frame, 5200, 2000, 4500, 1500, 9);  // reversed
        d.table.AppendEntity(EntityType::Mullion, 4850, 1500, 4850, 2000, 9);
        d.table.Write(d.table.RowCount() - 1, kX1, "4850.0");
        d.table.Write(d.table.RowCount() - 1, kY1, "-0");
        d.table.FillReferenceRowIfEmpty(200, 1200);
        d.state.view = {12, 7, -3};
        all.push_back(d);
        d.state.dimensionMode = kLetterDimensions;
        all.push_back(std::move(d));
    }
    {
        Drawing d = OneFrame();
        d.table.AppendText(3000, 2000, "100000", 0, 10);
        d.table.AppendText(100, 100, "-4", 0, 10);
        all.push_back(std::move(d));
    }
    return all;
}

TEST(Dimensions, GroupedPassDrawsExactlyWhatTheScanPerNumberDraws) {
    for (Drawing& d : VariedDrawings()) {
        ImageCanvas grouped(600, 400), scanned(600, 400);
        AnnotateDimensions(d.table, d.state, grouped);
        ReferenceAnnotate(d.table, d.state, scanned);
        EXPECT_FALSE(grouped.Image() == ImageCanvas(600, 400).Image());
        EXPECT_TRUE(grouped.Image() == scanned.Image()) << d.state.dimensionMode;
    }
}

// Remembers where each label was written, and its real extent in the font.
class LabelRecorder : public ImageCanvas {
public:
    using ImageCanvas::ImageCanvas;
    struct Label {
        std::string text;
        int x, y, width, height;
    };
    std::vector<Label> labels;
    void SetWritePosition(double x, double y) override {
        at_ = {TruncToInt(x), TruncToInt(y)};
        ImageCanvas::SetWritePosition(x, y);
    }
    void WriteText(const std::string& text) override {
        labels.push_back({text, at_.first, at_.second, TextWidth(text), TextHeight()});
        ImageCanvas::WriteText(text);
    }

private:
    std::pair<int, int> at_;
};

// Two bars 3 pixels apart (a 30 mm seam at scale 1) between wide panes: the seam's label goes
// just past its second end; the wide panes keep the centred placement; no two labels overlap.
TEST(Dimensions, ShortSegmentLabelGoesPastItsEnd) {
    struct Case {
        bool mullions;  // mullions make a width chain, transoms a height chain
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        Drawing d;
        d.table.AppendEntity(EntityType::Frame, 500, 400, 3500, 3400, 1);
        d.table.FillReferenceRowIfEmpty(500, 3500);
        for (double at : {1500.0, 1530.0}) {
            if (c.mullions)
                d.table.AppendEntity(EntityType::Mullion, at, 400, at, 3400, 1);
            else
                d.table.AppendEntity(EntityType::Transom, 500, at + 400, 3500, at + 400, 1);
        }
        LabelRecorder canvas(600, 500);
        AnnotateDimensions(d.table, d.state, canvas);
        ASSERT_EQ(canvas.labels.size(), 5u);
        const LabelRecorder::Label& seam = canvas.labels[3];
        EXPECT_EQ(seam.text, "30");
        if (c.mullions) {
            EXPECT_EQ(seam.x, 153 + 2);
            // The wide pane before it keeps its place: centre less two pixels per character.
            EXPECT_EQ(canvas.labels[2].x, TruncToInt((47 + 150) / 2.0 - 8));
        } else {
            EXPECT_EQ(seam.y, 193 + 2);
            EXPECT_EQ(canvas.labels[2].y, TruncToInt((37 + 190) / 2.0 - 2));
        }
        for (std::size_t i = 2; i < canvas.labels.size(); ++i)
            for (std::size_t j = i + 1; j < canvas.labels.size(); ++j) {
                const auto& a = canvas.labels[i];
                const auto& b = canvas.labels[j];
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                                   a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << a.text << " / " << b.text;
            }
    }
}

// A window with a mullion, a transom and a casement: the picture is saved in the temporary
// folder (dimensions_demo.png) so it can be looked at.
TEST(Dimensions, WindowWithBarsShowsItsChainsOnScreen) {
    Drawing d;
    d.table.AppendEntity(EntityType::Frame, 1000, 600, 4000, 3000, 1);
    d.table.FillReferenceRowIfEmpty(1000, 4000);
    d.table.AppendEntity(EntityType::Mullion, 2500, 600, 2500, 3000, 1);
    d.table.AppendEntity(EntityType::Transom, 1000, 1400, 2500, 1400, 1);
    d.table.AppendEntity(EntityType::ApexLeft, 2500, 600, 4000, 3000, 1);
    d.table.AppendEntity(EntityType::SlidingPair, 1000, 1400, 2500, 3000, 1);
    ImageCanvas canvas(600, 460);
    Repaint(d.table, d.state, canvas);
    canvas.Image().save(QDir::temp().filePath(QStringLiteral("dimensions_demo.png")));
    EXPECT_EQ(d.Labels(), (Labels{"2400", "3000", "800", "1600", "1500", "1500"}));
    // Overall height 60 right of the frame, its chain 30 right; widths likewise below.
    EXPECT_EQ(canvas.ReadPixel(460, 100), kBlue);
    EXPECT_EQ(canvas.ReadPixel(430, 75), kBlue);
    EXPECT_EQ(canvas.ReadPixel(150, 360), kBlue);
    EXPECT_EQ(canvas.ReadPixel(150, 330), kBlue);
    // The chain's inner arrows meet at the transom (y 140) and the mullion (x 250).
    EXPECT_EQ(canvas.ReadPixel(433, 130), kBlue);
    EXPECT_EQ(canvas.ReadPixel(433, 150), kBlue);
    EXPECT_EQ(canvas.ReadPixel(240, 333), kBlue);
    EXPECT_EQ(canvas.ReadPixel(260, 333), kBlue);
}

}  // namespace
}  // namespace kandrel

namespace kandrel {
namespace {

// The extension and dimension lines a dimension draws, as (x1, y1, x2, y2).
std::vector<std::array<double, 4>> DrawnLines(const Dimension& d) {
    const double gap = d.offset < 0 ? -5 : 5;
    if (std::fabs(d.y2 - d.y1) > kRealTolerance) {
        const double p = d.x1 + d.offset;
        return {{d.x1 + gap, d.y1, p, d.y1}, {d.x2 + gap, d.y2, p, d.y2}, {p, d.y1, p, d.y2}};
    }
    const double p = d.y1 + d.offset;
    return {{d.x1, d.y1 + gap, d.x1, p}, {d.x2, d.y2 + gap, d.x2, p}, {d.x1, p, d.x2, p}};
}

// Whether an upright or level line enters the inside of the box.
bool Crosses(const std::array<double, 4>& l, double x0, double y0, double x1, double y1) {
    const double lx0 = std::min(l[0], l[2]), lx1 = std::max(l[0], l[2]);
    const double ly0 = std::min(l[1], l[3]), ly1 = std::max(l[1], l[3]);
    if (lx0 == lx1) return x0 < lx0 && lx0 < x1 && ly0 < y1 && ly1 > y0;
    return y0 < ly0 && ly0 < y1 && lx0 < x1 && lx1 > x0;
}

struct Placed {
    double heightsAt, heightsOffset, widthsAt, widthsOffset;
};

TEST(Dimensions, NeighbouringUnitsKeepTheirDimensionsOffEachOther) {
    // Frames in millimetres (unit = index + 1), a pixel is 10 mm; the first unit's placement.
    const struct Case {
        const char* name;
        std::vector<std::array<double, 4>> frames;
        Placed first;  // pixels
        std::size_t unit = 0;  // whose placement `first` is (0-based)
    } cases[] = {
        {"far apart: right and below as always",
         {{1000, 500, 2500, 1500}, {8000, 500, 9500, 1500}}, {250, 60, 150, 60}},
        {"a neighbour on the right: heights on the left",
         {{1000, 500, 2500, 1500}, {2800, 500, 3800, 1500}}, {100, -60, 150, 60}},
        {"the right one keeps its own place",
         {{1000, 500, 2500, 1500}, {2800, 500, 3800, 1500}}, {380, 60, 150, 60}, 1},
        {"a copy left in place on the right: still the left",
         {{1000, 500, 2500, 1500}, {2800, 500, 3800, 1500}, {2800, 500, 3800, 1500}},
         {100, -60, 150, 60}},
        {"and the copy does not push its original away",
         {{1000, 500, 2500, 1500}, {2800, 500, 3800, 1500}, {2800, 500, 3800, 1500}},
         {380, 60, 150, 60}, 2},
        {"a unit below: widths above",
         {{1000, 500, 2500, 1500}, {1000, 1800, 2500, 2800}}, {250, 60, 50, -60}},
        {"between two: closer, in the gap on the right",
         {{1000, 500, 2500, 1500}, {2800, 500, 4300, 1500}, {4600, 500, 6100, 1500}},
         {430, 60.0 * 24 / 90, 150, 60}, 1},
        {"touching on both sides: out past the right one",
         {{1000, 500, 2500, 1500}, {2500, 500, 4000, 1500}, {4000, 500, 5500, 1500}},
         {553, 60, 150, 60}, 1},
    };
    for (const Case& c : cases) {
        for (bool toScale : {false, true}) {
            Drawing d;
            for (std::size_t i = 0; i < c.frames.size(); ++i) {
                const auto& f = c.frames[i];
                d.table.AppendEntity(EntityType::Frame, f[0], f[1], f[2], f[3], int(i) + 1);
            }
            d.table.AppendEntity(EntityType::Mullion, 1750, 500, 1750, 1500, 1);  // a chain too
            d.table.FillReferenceRowIfEmpty(1000, 2500);
            const std::vector<Dimension> dims =
                ComputeDimensions(d.table, d.state.view, false, toScale);
            if (!toScale) {
                const auto overall = std::find_if(dims.begin(), dims.end(), [&](const Dimension& x) {
                    return x.unit == static_cast<long long>(c.unit) + 1;
                });
                ASSERT_NE(overall, dims.end()) << c.name;
                EXPECT_NEAR(overall->x1, c.first.heightsAt, 1e-9) << c.name;
                EXPECT_NEAR(overall->offset, c.first.heightsOffset, 1e-9) << c.name;
                EXPECT_NEAR((overall + 1)->y1, c.first.widthsAt, 1e-9) << c.name;
                EXPECT_NEAR((overall + 1)->offset, c.first.widthsOffset, 1e-9) << c.name;
            }
            // On the screen and on paper alike, no line of one unit enters another unit.
            for (const Dimension& dim : dims)
                for (std::size_t i = 0; i < c.frames.size(); ++i) {
                    if (dim.unit == static_cast<long long>(i) + 1) continue;
                    const ViewTransform& v = d.state.view;
                    const auto& f = c.frames[i];
                    for (const auto& line : DrawnLines(dim))
                        EXPECT_FALSE(Crosses(line, v.ScreenX(f[0]), v.ScreenY(f[1]),
                                             v.ScreenX(f[2]), v.ScreenY(f[3])))
                            << c.name << (toScale ? " on paper" : "") << ": " << dim.label
                            << " of unit " << dim.unit << " enters unit " << i + 1;
                }
        }
    }
}

TEST(Dimensions, DimensionsMovedOntoAnAxisAreStillDrawn) {
    // A unit at the drawing's origin with a neighbour on its right and one below: its heights
    // stand on x = 0 and its widths on y = 0, as in a file or on paper, where the view is the
    // millimetres themselves.
    Drawing d;
    d.table.AppendEntity(EntityType::Frame, 0, 0, 1500, 1200, 1);
    d.table.AppendEntity(EntityType::Frame, 1800, 0, 2800, 1200, 2);
    d.table.AppendEntity(EntityType::Frame, 0, 1500, 1500, 2400, 3);
    d.table.FillReferenceRowIfEmpty(0, 1500);
    d.state.view = {10, 0, 0};
    LabelRecorder canvas(400, 300);
    const std::vector<Dimension> dims = ComputeDimensions(d.table, d.state.view, false);
    ASSERT_EQ(dims[0].x1, 0);
    ASSERT_LT(dims[0].offset, 0);
    ASSERT_EQ(dims[1].y1, 0);
    ASSERT_LT(dims[1].offset, 0);
    DrawDimensions(canvas, dims);
    std::vector<std::string> written;
    for (const auto& l : canvas.labels) written.push_back(l.text);
    EXPECT_EQ(written, (std::vector<std::string>{"1200", "1500", "1200", "1000", "900", "1500"}));
}

}  // namespace
}  // namespace kandrel
