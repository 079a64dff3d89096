// The drawing picture cut out of the canvas, its BMP bytes and the bitmap export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>

#include "output/bitmap_export.h"
#include "output/save_file.h"
#include "output/drawing_picture.h"
#include "render/repaint.h"
#include "document/safe_write.h"
#include "support/fake_ports.h"
#include "support/file_size_limit.h"

namespace kandrel {
namespace {

// Assembles four bytes starting at at as a little-endian unsigned value by walking from the
// highest byte down and shifting each earlier result left by 8. For example, bytes 36 00 00 00
// give 54. There is no bounds check, so at + 3 must lie inside b.
std::uint32_t Le32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
// The same as Le32 for two bytes, low byte first; for example, bytes 18 00 give 24.
std::uint16_t Le16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The pixel (x, y) of a BMP read straight from the bytes, as 0x00BBGGRR.
std::int32_t BmpPixel(const QByteArray& b, int x, int y) {
    // Width is read from offset 18 and height from offset 22 of the information header, the layout
    // the header test below pins down.
    const int width = static_cast<int>(Le32(b, 18));
    const int height = static_cast<int>(Le32(b, 22));
    // Each row holds 3 bytes per pixel, padded up to a multiple of 4; a width of 5 gives 15 bytes,
    // rounded to 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    // Offset 10 holds the start of the pixel data, and rows are stored bottom-up, so picture row y
    // is stored row height - 1 - y. For a 5 x 3 image, y = 0 lands at 54 + 2 * 16 = 86.
    const int at = static_cast<int>(Le32(b, 10)) + (height - 1 - y) * stride + x * 3;
    const auto blue = static_cast<unsigned char>(b[at]);
    const auto green = static_cast<unsigned char>(b[at + 1]);
    const auto red = static_cast<unsigned char>(b[at + 2]);
    // Bytes are stored blue, green, red; recombining them with red in the low byte gives the same
    // 0x00BBGGRR form the canvas colours use, so a pen of 0x0000FF reads back as 0x0000FF.
    return red | (green << 8) | (blue << 16);
}

// The copy starts at (-2, -1), so block (x, y) is canvas (x - 2, y - 1), and every pixel outside
// the 40 x 30 canvas must come back white.
TEST(CanvasCopy, CopiesPlainlyAndFillsOutsideWithWhite) {
    ImageCanvas canvas(40, 30);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(0x123456);
    canvas.DrawLine(0, 0, 10, 0);
    const PixelBlock block = canvas.CopyRectangle(-2, -1, 8, 5);
    ASSERT_EQ(block.width, 8);
    ASSERT_EQ(block.height, 5);
    EXPECT_EQ(block.At(0, 0), 0xFFFFFF);  // (-2, -1): outside
    EXPECT_EQ(block.At(2, 1), 0x123456);  // (0, 0)
    EXPECT_EQ(block.At(7, 1), 0x123456);  // (5, 0)
    EXPECT_EQ(block.At(2, 2), 0xFFFFFF);
    // The generic copy over ReadPixel gives the same block.
    const PixelBlock generic = canvas.Canvas::CopyRectangle(-2, -1, 8, 5);
    // The ImageCanvas override and the base Canvas copy must agree pixel for pixel on the same
    // rectangle, including the white outside.
    EXPECT_EQ(generic.pixels, block.pixels);

    ImageCanvas target(6, 3);
    // The block is drawn back at the same offset, so block (2, 1) lands on target (0, 0); the
    // parts outside the 6 x 3 target are dropped.
    target.DrawPixels(block, -2, -1);  // (0, 0) of the source lands on (0, 0)
    EXPECT_EQ(target.ReadPixel(0, 0), 0x123456);
    // Target (5, 0) is block (7, 1), which is canvas (5, 0) on the drawn line.
    EXPECT_EQ(target.ReadPixel(5, 0), 0x123456);
    // Target (0, 1) is block (2, 2), canvas (0, 1), below the line and still white.
    EXPECT_EQ(target.ReadPixel(0, 1), 0xFFFFFF);
}

TEST(DrawingPicture, EmptyDrawingGivesTheMarginOnly) {
    EntityTable table;
    // RenderDrawingPicture resizes the picture canvas to the picture it builds, which is why its
    // width and height are checked afterwards.
    ImageCanvas drawing(200, 150), picture(kPictureCanvasInitialSize, kPictureCanvasInitialSize);
    drawing.SetPenWidth(1);
    drawing.DrawLine(0, 0, 0, 0);  // canvas pixel (0, 0) lands at (6, 6)
    const auto bytes = RenderDrawingPicture(table, ViewTransform{}, drawing, picture);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(picture.Width(), 100);
    EXPECT_EQ(picture.Height(), 90);
    const QImage image = QImage::fromData(*bytes, "BMP");
    ASSERT_EQ(image.size(), QSize(100, 90));
    // The one-pixel dot drawn with the default pen reads back as 0, black.
    EXPECT_EQ(BmpPixel(*bytes, 6, 6), 0);
    EXPECT_EQ(BmpPixel(*bytes, 5, 5), 0xFFFFFF);  // outside the canvas: white
}

// The same frame is entered once with each pair of corners first; both passes must produce a
// byte-identical BMP.
TEST(DrawingPicture, FrameIsCutWithItsMarginsWhicheverCornerComesFirst) {
    QByteArray pictures[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
        EntityTable table;
        ImageCanvas drawing(600, 400), picture(24, 24);
        if (reversed)
            table.AppendEntity(EntityType::Frame, 3000, 2000, 1000, 500, 1);
        else
            table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
        // The frame's symbol alone: the dimensions of a reversed frame read differently.
        DrawEntityRow(table, 1, ViewTransform{}, drawing);
        // Mark the corner so the copy offset shows exactly.
        drawing.SetPenWidth(1);
        drawing.SetPenColor(0x00FF00);
        // A one-pixel dot at canvas (100, 50) is expected at picture (6, 6), so the cut starts at
        // canvas (94, 44).
        drawing.DrawLine(100, 50, 100, 50);
        const auto bytes = RenderDrawingPicture(table, ViewTransform{}, drawing, picture);
        ASSERT_TRUE(bytes);
        const QImage image = QImage::fromData(*bytes, "BMP");
        // A 2000 x 1500 frame gives a 300 x 240 picture, the same pattern as the 100 x 90 picture
        // of the empty drawing: span / 10 + 100 across and span / 10 + 90 down.
        ASSERT_EQ(image.size(), QSize(300, 240));
        EXPECT_EQ(BmpPixel(*bytes, 6, 6), 0x00FF00);
        // Outer outline of the frame at x = 97 -> picture x 3; the row 120 -> 76.
        EXPECT_EQ(BmpPixel(*bytes, 3, 76), drawing.ReadPixel(97, 120));
        EXPECT_NE(BmpPixel(*bytes, 3, 76), 0xFFFFFF);
        pictures[reversed] = *bytes;
    }
    // The two passes are compared only after both have run.
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(DrawingPicture, BmpHeaderIs24BitBottomUpWithPaddedRows) {
    // Three rows of 16 bytes give 48 bytes of pixel data after the 54-byte header: a 14-byte file
    // header followed by the 40-byte information header.
    ImageCanvas canvas(5, 3);  // 15 bytes a row, padded to 16
    canvas.SetPenWidth(1);
    canvas.SetPenColor(0x0000FF);  // red, top-left
    canvas.DrawLine(0, 0, 0, 0);
    const QByteArray b = CanvasPicture(canvas.Image());
    ASSERT_EQ(b.size(), 54 + 16 * 3);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(b, 2), 54u + 48u);  // file size
    EXPECT_EQ(Le16(b, 6), 0);
    EXPECT_EQ(Le16(b, 8), 0);
    EXPECT_EQ(Le32(b, 10), 54u);  // pixel data offset
    EXPECT_EQ(Le32(b, 14), 40u);  // information header size
    EXPECT_EQ(Le32(b, 18), 5u);
    EXPECT_EQ(Le32(b, 22), 3u);  // positive: bottom-up
    EXPECT_EQ(Le16(b, 26), 1);   // planes
    EXPECT_EQ(Le16(b, 28), 24);  // bits per pixel
    EXPECT_EQ(Le32(b, 30), 0u);  // no compression
    // The top row is stored last: its first pixel is blue 0, green 0, red 255.
    EXPECT_EQ(static_cast<unsigned char>(b[54 + 32 + 0]), 0);
    EXPECT_EQ(static_cast<unsigned char>(b[54 + 32 + 2]), 255);
    // The first stored row is the canvas's bottom row; its byte 2 is the red of an undrawn white
    // pixel.
    EXPECT_EQ(static_cast<unsigned char>(b[54 + 2]), 255);  // bottom row: white
}

TEST(DrawingPicture, AbsurdExtentIsRefusedWithoutTouchingThePictureCanvas) {
    const struct {
        const char* x2;
        const char* y2;
    } cases[] = {{"200000", "100"}, {"50000", "60000"}, {"1e300", "100"}, {"100", "-1e308"}};
    for (const auto& c : cases) {
        EntityTable table;
        ImageCanvas drawing(100, 100), picture(24, 24);
        // The entity is appended with zero coordinates and then its end point is overwritten with
        // the case's text.
        const int row = table.AppendEntity(EntityType::FreeLine, 0, 0, 0, 0, 0);
        table.Write(row, kX2, c.x2);
        table.Write(row, kY2, c.y2);
        EXPECT_FALSE(RenderDrawingPicture(table, ViewTransform{}, drawing, picture)) << c.x2 << "," << c.y2;
        EXPECT_EQ(picture.Width(), 24);
    }
    // Larger than the canvas but buildable: the size the rule gives.
    EntityTable table;
    ImageCanvas drawing(100, 100), picture(24, 24);
    table.AppendEntity(EntityType::FreeLine, -500, -400, 29000, 19600, 0);
    const auto bytes = RenderDrawingPicture(table, ViewTransform{}, drawing, picture);
    ASSERT_TRUE(bytes);
    // The x span 29500 gives 29500 / 10 + 100 = 3050, and the y span 20000 gives 20000 / 10 + 90 =
    // 2090.
    EXPECT_EQ(QImage::fromData(*bytes, "BMP").size(), QSize(3050, 2090));
}

// Adds a 24 x 24 picture canvas and a temporary directory, removed with the fixture, to the bench
// fixture's table, bench, fake dialogs and messages.
struct ExportFixture : test::BenchFixture {
    ImageCanvas picture{24, 24};
    QTemporaryDir dir;
};

TEST(ExportBitmap, AsksWithTheFilterAndWritesThePicture) {
    ExportFixture f;
    f.table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    f.table.FillReferenceRowIfEmpty(100, 300);
    f.bench.Repaint();
    // The non-ASCII file name checks that the path survives the trip through std::string.
    const std::string path = f.dir.filePath("出图.bmp").toStdString();
    {
        QFile old(QString::fromStdString(path));  // an older, longer file is replaced whole
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // A 1,000,000-byte file is written first, so a shorter export that left its tail in place
        // would fail the byte comparison below.
        old.write(QByteArray(1'000'000, 'x'));
    }
    f.fileDialog.answers.push_back(path);
    ExportBitmap(f.bench, f.picture);
    ASSERT_EQ(f.fileDialog.requests.size(), 1u);
    EXPECT_EQ(f.fileDialog.requests[0].mode, FileDialogRequest::Save);
    EXPECT_EQ(f.fileDialog.requests[0].filter, "图片（*.bmp）|*.bmp");
    EXPECT_EQ(f.fileDialog.requests[0].defaultExtension, "bmp");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must hold exactly the BMP of the picture canvas that ExportBitmap resized.
    EXPECT_EQ(bytes, CanvasPicture(f.picture.Image()));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path)));
    EXPECT_EQ(image.size(), QSize(300, 240));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(ExportBitmap, CancelWritesNothingAndBadPathsAreReported) {
    ExportFixture f;
    // A nullopt answer is the fake dialog's cancel.
    f.fileDialog.answers.push_back(std::nullopt);
    ExportBitmap(f.bench, f.picture);
    EXPECT_EQ(f.picture.Width(), 24);  // no picture built
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(QDir(f.dir.path()).isEmpty());

    // The folder does not exist, so the write fails with ENOENT and the user sees the matching
    // message.
    const std::string bad = f.dir.filePath("没有这个文件夹/图.bmp").toStdString();
    f.fileDialog.answers.push_back(bad);
    ExportBitmap(f.bench, f.picture);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, CannotWriteMessage(bad, WriteFailureReason(ENOENT)));

    // An x extent of 1e12 is refused as too large before any file is created.
    f.table.AppendEntity(EntityType::FreeLine, 0, 0, 1e12, 5, 0);
    f.fileDialog.answers.push_back(f.dir.filePath("big.bmp").toStdString());
    ExportBitmap(f.bench, f.picture);
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_EQ(f.messages.shown[1].text, kPictureTooLarge);
    EXPECT_FALSE(QFile::exists(f.dir.filePath("big.bmp")));
}

// A disk that fills up halfway: the older picture of that name stays whole and the user hears
// that the new one was not written.
TEST(ExportBitmap, AFullDiskKeepsTheOlderPictureAndSaysSo) {
    ExportFixture f;
    f.table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    f.table.FillReferenceRowIfEmpty(100, 300);
    f.bench.Repaint();
    const QString path = f.dir.filePath("出图.bmp");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older picture");
    }
    f.fileDialog.answers.push_back(path.toStdString());
    {
        // The size limit makes writes past 8192 bytes fail with EFBIG while this scope lasts; the
        // 300 x 240 BMP is larger than that.
        test::FileSizeLimit fullDisk(8192);
        ASSERT_TRUE(fullDisk.Active());
        ExportBitmap(f.bench, f.picture);
    }
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text,
              CannotWriteMessage(path.toStdString(), WriteFailureReason(EFBIG)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("an older picture"));
    // Hidden files are listed too, so any partial file left beside the original would show up
    // here.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"出图.bmp"});
}

}  // namespace
}  // namespace kandrel
