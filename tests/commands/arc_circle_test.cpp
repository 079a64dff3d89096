// 弧 by three points and 圆 by centre and radius: typed or clicked, drawn, kept through a save,
// written to DXF as ARC and CIRCLE, and left out of everything that counts units.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "commands/copy_mirror.h"
#include "commands/drawing_tools.h"
#include "document/arc_geometry.h"
#include "document/drawing_file.h"
#include "output/drawing_dxf.h"
#include "render/dimensions.h"
#include "support/fake_workbench_ports.h"
#include "support/ink.h"

namespace kandrel {
namespace {

using test::InkNear;

std::vector<std::string> Cells(const EntityTable& t, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < kEntityColumns; ++c) cells.emplace_back(t.Read(row, c));
    return cells;
}

TEST(ArcAndCircle, ThreeTypedPointsMakeOneArcRow) {
    test::WiredBench f;
    f.Type("a\n");
    EXPECT_EQ(f.commandBox.text, kArcStartQuestion);
    EXPECT_EQ(f.state.pendingCommand, pending::kArc);
    // Left, top, right on the screen (y grows downward): a half circle turning clockwise.
    f.Type("0,500\n500,0\n@500,500\n");
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(Cells(f.table, 1),
              (std::vector<std::string>{"", "35", "0", "500", "1000", "500", "", "", "", "", "-1"}));
    const std::optional<ArcShape> arc = ArcFromBulge(0, 500, 1000, 500, -1);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->cx, 500, 1e-9);
    EXPECT_NEAR(arc->cy, 500, 1e-9);
    EXPECT_NEAR(arc->r, 500, 1e-9);
    EXPECT_NEAR(arc->startDeg, 180, 1e-9);
    EXPECT_NEAR(arc->sweepDeg, -180, 1e-9);
    EXPECT_NEAR(arc->Length(), 1570.796, 1e-3);  // 500·π

    EXPECT_TRUE(f.bench.History().Undo());
    EXPECT_EQ(f.table.RowCount(), 1);
}

TEST(ArcAndCircle, PointsOnOneLineAndBadRadiiAskAgain) {
    test::WiredBench f;
    f.Type("a\n0,0\n@100,0\n@100,0\n");
    EXPECT_EQ(f.commandBox.text, kArcEndQuestion);
    EXPECT_NE(f.commandLog.text.find("三点在同一直线上"), std::string::npos);
    f.Type("100,0\n");  // on the second point: no arc either
    EXPECT_EQ(f.commandBox.text, kArcEndQuestion);
    f.Type("xyz\n");
    EXPECT_EQ(f.commandBox.text, kArcEndQuestion);
    f.Type("200,100\n");
    ASSERT_EQ(f.table.RowCount(), 2);

    f.Type("c\n2000,500\n");
    EXPECT_EQ(f.commandBox.text, kCircleRadiusQuestion);
    for (const char* bad : {"abc\n", "-5\n", "0\n", "@0,0\n"}) {
        f.Type(bad);
        EXPECT_EQ(f.commandBox.text, kCircleRadiusQuestion) << bad;
    }
    EXPECT_EQ(f.table.RowCount(), 2);
    f.Type("300\n");
    ASSERT_EQ(f.table.RowCount(), 3);
    EXPECT_EQ(Cells(f.table, 2),
              (std::vector<std::string>{"", "36", "1700", "200", "2300", "800", "", "", "", "", ""}));
    // A point on the circle gives the radius.
    f.Type("c\n0,0\n@0,400\n");
    EXPECT_EQ(Cells(f.table, 3),
              (std::vector<std::string>{"", "36", "-400", "-400", "400", "400", "", "", "", "", ""}));
}

TEST(ArcAndCircle, ClicksAnswerThePointsAndTheArcIsDrawn) {
    test::WiredBench f;
    RegisterDrawingToolActions(f.bench);
    f.bench.actions.Trigger(tool_action::kArc);
    EXPECT_EQ(f.commandBox.text, kArcStartQuestion);
    // The default view: 10 mm a pixel from the origin.
    f.Click(10, 50);
    f.Click(50, 10);
    f.Click(90, 50);
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(Cells(f.table, 1),
              (std::vector<std::string>{"", "35", "100", "500", "900", "500", "", "", "", "", "-1"}));
    f.bench.Repaint();
    // Centre (50, 50), radius 40 pixels: its top is drawn, the bottom half is not.
    EXPECT_TRUE(InkNear(f.canvas, 50, 10));
    EXPECT_TRUE(InkNear(f.canvas, 10, 50));
    EXPECT_FALSE(InkNear(f.canvas, 50, 90));

    f.bench.actions.Trigger(tool_action::kCircle);
    f.Click(200, 100);
    f.Click(230, 100);
    ASSERT_EQ(f.table.RowCount(), 3);
    EXPECT_EQ(Cells(f.table, 2),
              (std::vector<std::string>{"", "36", "1700", "700", "2300", "1300", "", "", "", "", ""}));
    f.bench.Repaint();
    EXPECT_TRUE(InkNear(f.canvas, 200, 130));
    EXPECT_TRUE(InkNear(f.canvas, 170, 100));
    EXPECT_FALSE(InkNear(f.canvas, 200, 100));
}

// A unit with an arc and a circle beside it.
EntityTable Sample() {
    EntityTable t;
    t.Reset();
    t.AppendEntity(EntityType::Frame, 0, 0, 1500, 1200, 1);
    t.FillReferenceRowIfEmpty(0, 1500);
    t.AppendEntity(EntityType::Mullion, 700, 0, 700, 1200, 1);
    t.AppendFreeArc(0, 2000, 1000, 2000, -1);
    t.AppendFreeCircle(2500, 600, 300);
    return t;
}

TEST(ArcAndCircle, SavedAndReopenedAsDrawnAndLeftOutOfTheUnits) {
    const EntityTable t = Sample();
    EntityTable back;
    ViewTransform view;
    ASSERT_EQ(LoadDrawingFromBytes(back, view, DrawingToBytes(t, ViewTransform{5, 0, 0})), 1);
    ASSERT_EQ(back.RowCount(), t.RowCount());
    for (int r = 1; r < t.RowCount(); ++r)
        for (int c = kX1; c <= kArcBulge; ++c)
            EXPECT_DOUBLE_EQ(back.ReadReal(r, c), t.ReadReal(r, c)) << r << "," << c;
    EXPECT_EQ(back.Read(3, kTypeCode), "35");

    // A reader that knows the frame and bars alone dimensions the unit the same.
    EntityTable unitOnly = t;
    unitOnly.DeleteRow(4);
    unitOnly.DeleteRow(3);
    EXPECT_EQ(ComputeDimensions(t, ViewTransform{}, false, true),
              ComputeDimensions(unitOnly, ViewTransform{}, false, true));
}

TEST(ArcAndCircle, DxfHasTheArcAndTheCircleWithTheirRadii) {
    const ExportResult dxf = DrawingDxf({Sample(), false, ""});
    ASSERT_TRUE(dxf.bytes) << dxf.error;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arc.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*dxf.bytes);
    file.close();
    QProcess p;
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    p.start(python, {QDir(qEnvironmentVariable("KANDREL_SOURCE_DIR"))
                                            .filePath(QStringLiteral("tests/output/read_drawing_dxf.py")),
                                        path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(read["audit_errors"].toInt(), 0);
    const QJsonArray arcs = read["arcs"].toArray(), circles = read["circles"].toArray();
    ASSERT_EQ(arcs.size(), 1);
    ASSERT_EQ(circles.size(), 1);
    const QJsonObject arc = arcs[0].toObject(), circle = circles[0].toObject();
    EXPECT_EQ(arc["layer"].toString(), "直线");
    EXPECT_NEAR(arc["radius"].toDouble(), 500, 1e-6);
    // The upper half in the file's y-up frame: from 0° round to 180°. The drawing's lower-left
    // corner is the file's origin: left edge x 0, the arc's ends 2000 mm below the top at 0.
    EXPECT_NEAR(arc["start"].toDouble(), 0, 1e-6);
    EXPECT_NEAR(arc["end"].toDouble(), 180, 1e-6);
    EXPECT_NEAR(arc["center"].toArray()[0].toDouble(), 500, 1e-6);
    EXPECT_NEAR(arc["center"].toArray()[1].toDouble(), 0, 1e-6);
    EXPECT_NEAR(circle["radius"].toDouble(), 300, 1e-6);
    EXPECT_NEAR(circle["center"].toArray()[0].toDouble(), 2500, 1e-6);
    EXPECT_NEAR(circle["center"].toArray()[1].toDouble(), 1400, 1e-6);
}

TEST(ArcAndCircle, AMirroredArcBulgesTheOtherWay) {
    EntityTable t = Sample();
    // The half circle over (0,2000)-(1000,2000), mirrored about x = 2000 and about y = 1000.
    MirrorRow(t, 3, true, 2000);
    EXPECT_EQ(Cells(t, 3),
              (std::vector<std::string>{"", "35", "4000", "2000", "3000", "2000", "", "", "", "", "1"}));
    const ArcBox box = BoundsOf(*ArcFromBulge(4000, 2000, 3000, 2000, 1));
    EXPECT_NEAR(box.top, 1500, 1e-9);  // still above its ends
    MirrorRow(t, 3, false, 1000);
    const ArcBox flipped = BoundsOf(*ArcFromBulge(t.ReadReal(3, kX1), t.ReadReal(3, kY1),
                                                  t.ReadReal(3, kX2), t.ReadReal(3, kY2),
                                                  t.ReadReal(3, kArcBulge)));
    EXPECT_NEAR(flipped.top, 0, 1e-9);  // now below its ends at y 0
    EXPECT_NEAR(flipped.bottom, 500, 1e-9);
    MirrorRow(t, 4, true, 2000);  // the circle's square stays a square
    EXPECT_EQ(Cells(t, 4),
              (std::vector<std::string>{"", "36", "1200", "300", "1800", "900", "", "", "", "", ""}));
}

TEST(ArcAndCircle, BulgeAndBoundsAgreeWithWorkedCases) {
    // A quarter circle of radius 100 about (0, 0) from (100, 0) to (0, -100) (up on the screen):
    // counter-clockwise as seen, bulge tan(22.5°).
    const std::optional<double> b =
        BulgeThrough(100, 0, 100 / std::numbers::sqrt2, -100 / std::numbers::sqrt2, 0, -100);
    ASSERT_TRUE(b);
    EXPECT_NEAR(*b, std::tan(std::numbers::pi / 8), 1e-12);
    const ArcShape a = *ArcFromBulge(100, 0, 0, -100, *b);
    EXPECT_NEAR(a.r, 100, 1e-9);
    EXPECT_NEAR(a.sweepDeg, 90, 1e-9);
    const ArcBox box = BoundsOf(a);
    EXPECT_NEAR(box.left, 0, 1e-9);
    EXPECT_NEAR(box.top, -100, 1e-9);
    EXPECT_NEAR(box.right, 100, 1e-9);
    EXPECT_NEAR(box.bottom, 0, 1e-9);
    // Three quarters the other way round pass the left and bottom quarter points too.
    const ArcBox big = BoundsOf(*ArcFromBulge(100, 0, 0, -100, -std::tan(3 * std::numbers::pi / 8)));
    EXPECT_NEAR(big.left, -100, 1e-9);
    EXPECT_NEAR(big.bottom, 100, 1e-9);
    EXPECT_FALSE(ArcFromBulge(0, 0, 0, 0, 1));
    EXPECT_FALSE(ArcFromBulge(0, 0, 10, 0, 0));
    EXPECT_FALSE(BulgeThrough(0, 0, 5, 5, 10, 10));
}

}  // namespace
}  // namespace kandrel
