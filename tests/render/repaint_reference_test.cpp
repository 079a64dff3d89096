// A large drawing repainted with its dimensions, pixel for pixel against pictures stored from
// an earlier renderer: speeding up the canvas or the labels must not move a single pixel.
// scripts/repaint-reference writes the pictures anew (only on purpose, from a renderer
// trusted to be right).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cstdlib>

#include "document/entity_table.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

constexpr int kWidth = 2400, kHeight = 1400;

// 96 units of 16 rows each on a 12 x 8 grid: every symbol (two to a pane), bars and seams at
// fractional coordinates, texts of several sizes and lines, free shapes in their own colours;
// about 1,500 rows. Every chain segment is long enough for its label, and no text is a
// number, so the picture depends on nothing but drawing.
EntityTable LargeDrawing() {
    EntityTable t;
    static const EntityType kSymbols[] = {
        EntityType::ApexLeft,     EntityType::ApexRight,  EntityType::DiagonalMark,
        EntityType::ApexBottom,   EntityType::ApexTop,    EntityType::SlidingPair,
        EntityType::SlidingQuad,  EntityType::ApexBothSides};
    static const char* const kTexts[] = {"C1", "推拉窗 TLC-0918", "上亮\r\n固定", "M-1200",
                                         "门"};
    for (int u = 0; u < 96; ++u) {
        const double x = 20.5 + (u % 12) * 198.25, y = 15 + (u / 12) * 172.5;
        const double w = 160 + (u % 5) * 4, h = 112 + (u % 3) * 4;
        const int unit = u + 1;
        const int frame = t.AppendEntity(EntityType::Frame, x, y, x + w, y + h, unit);
        if (u == 0) t.FillReferenceRowIfEmpty(x, x + w);
        t.WriteInt(frame, kElementId, (u * 0x1F3D5B) & 0x7F7F7F);
        t.AppendEntity(EntityType::Mullion, x + w / 2, y, x + w / 2, y + h, unit);
        t.AppendEntity(EntityType::Transom, x, y + h / 2, x + w / 2, y + h / 2, unit);
        t.AppendEntity(EntityType::Transom, x + w / 2, y + h / 2, x + w, y + h / 2, unit);
        t.AppendEntity(EntityType::HorizontalSeam, x, y + h / 2, x + w / 4, y + h / 2, unit);
        t.AppendEntity(EntityType::VerticalSeam, x + w / 4, y + h / 2, x + w / 4, y + h, unit);
        for (int pane = 0; pane < 4; ++pane) {
            const double px = x + (pane % 2) * w / 2, py = y + (pane / 2) * h / 2;
            t.AppendEntity(kSymbols[(u + pane) % 8], px, py, px + w / 2, py + h / 2, unit);
            t.AppendEntity(kSymbols[(u + 3 * pane + 5) % 8], px + 2.5, py + 1.5, px + w / 2 - 2,
                           py + h / 2 - 1, unit);
        }
        const int line = t.AppendFreeShape(EntityType::FreeLine, x, y + h + 4, x + w, y + h + 9);
        t.WriteInt(line, kElementId, 0x00A000 + u);
        if (u % 3 == 0) t.AppendFreeShape(EntityType::FreeRectangle, x + 2, y + 2, x + 9, y + 8);
        t.AppendText(x + 3, y + h + 12, kTexts[u % 5], (u * 0x2B4C) & 0xFFFFFF, 6 + u % 4 * 1.5);
    }
    // Laid out above in pixels at scale 1; the drawing holds millimetres.
    for (int row = 0; row < t.RowCount(); ++row)
        for (int column = kX1; column <= kY2; ++column)
            if (!t.Read(row, column).empty()) t.WriteReal(row, column, 10 * t.ReadReal(row, column));
    return t;
}

QString FixturePath(const char* name) {
    const char* dir = std::getenv("KANDREL_FIXTURES");
    return QDir(dir ? dir : "tests/fixtures").filePath(QString("repaint/") + name);
}

QImage Render(bool letters, bool withSelection) {
    EntityTable t = LargeDrawing();
    DrawingState state;
    if (letters) state.dimensionMode = kLetterDimensions;
    if (withSelection) {
        state.selectionMarks.assign(t.RowCount() - 1, 0);
        for (size_t i = 0; i < state.selectionMarks.size(); i += 7) state.selectionMarks[i] = 1;
    }
    ImageCanvas canvas(kWidth, kHeight);
    Repaint(t, state, canvas);
    return canvas.Image().convertToFormat(QImage::Format_RGB32);
}

TEST(RepaintReference, ALargeDrawingRepaintsPixelForPixelAsStored) {
    struct Case {
        const char* file;
        bool letters, selection;
    };
    for (const Case& c : {Case{"digits.png", false, false}, Case{"letters_selected.png", true, true}}) {
        const QImage image = Render(c.letters, c.selection);
        if (std::getenv("KANDREL_WRITE_REFERENCE")) {
            QDir().mkpath(QFileInfo(FixturePath(c.file)).path());
            ASSERT_TRUE(image.save(FixturePath(c.file)));
            continue;
        }
        const QImage stored =
            QImage(FixturePath(c.file)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(stored.isNull()) << FixturePath(c.file).toStdString();
        ASSERT_EQ(stored.size(), image.size()) << c.file;
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((stored.pixel(x, y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF) &&
                    differing++ == 0)
                    firstX = x, firstY = y;
        if (differing > 0) image.save(QDir::temp().filePath(QString("actual_") + c.file));
        EXPECT_EQ(differing, 0) << c.file << ": first at " << firstX << "," << firstY
                                << "; the picture drawn is in the temporary folder";
    }
}

}  // namespace
}  // namespace kandrel
