// The .docx writer: a minimal WordprocessingML package zipped with QuaZip.
#include "cutting/docx_report.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>
#include <numeric>

#include "document/safe_write.h"

namespace kandrel {

namespace {

// WordprocessingML main namespace, declared with the prefix "w" on the document element; every w:
// element and attribute below goes through it.
constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// The MIME type that OpenWithDesktop asks xdg-mime about, to learn whether any program is
// registered for Word documents.
constexpr const char* kDocxMimeType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

// Declares the package's parts: .rels and .xml files by extension, with overrides for the main
// document and styles parts. ContentTypes inserts a png default into this text when the report
// holds pictures.
const char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

// The package's root relationship, rId1, points at word/document.xml, which Save always writes.
const char kPackageRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Links the document to styles.xml as rId1; PictureRelationships appends the image relationships
// to this text.
const char kDocumentRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// A Song face for Chinese text and 10.5 points, as a new Chinese Word document starts.
const char kStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr>)"
    R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体" w:cs="Times New Roman"/>)"
    R"(<w:sz w:val="21"/><w:szCs w:val="21"/><w:lang w:val="en-US" w:eastAsia="zh-CN"/>)"
    R"(</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(</w:styles>)";

// XML 1.0 cannot carry most control characters; a cell text may hold anything.
QString XmlSafe(const std::string& text) {
    // Removes every code unit below 0x20 other than tab, LF and CR, plus U+FFFE and U+FFFF. For
    // example, "a\x01b" becomes "ab". Other characters pass through unchanged.
    QString out = QString::fromStdString(text);
    out.removeIf([](QChar c) {
        char16_t u = c.unicode();
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return out;
}

// Writes both w:sz and w:szCs in half-points, so 12 pt becomes "24". Zero or a negative size
// writes nothing, leaving the 10.5 pt (21 half-points) default from kStyles in force.
void WriteSize(QXmlStreamWriter& xml, int points) {
    if (points <= 0) return;
    const QString halfPoints = QString::number(points * 2);
    xml.writeStartElement(kWordNamespace, "sz");
    xml.writeAttribute(kWordNamespace, "val", halfPoints);
    xml.writeEndElement();
    xml.writeStartElement(kWordNamespace, "szCs");
    xml.writeAttribute(kWordNamespace, "val", halfPoints);
    xml.writeEndElement();
}

constexpr const char* kDrawingNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* kMainDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kPictureNamespace = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr const char* kRelationshipNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// English Metric Units per centimetre, the unit of DrawingML extents; a 15 cm picture is 5,400,000
// EMU wide.
constexpr long long kEmuPerCm = 360000;

// Adds one image relationship per picture, numbered from 1: rIdPicture1 targets
// media/picture1.png. WritePicture embeds "rIdPicture" plus index + 1, and Save stores the files
// under the same numbers, so all three must keep the same numbering.
QByteArray PictureRelationships(size_t pictures) {
    QByteArray out = kDocumentRelationships;
    QByteArray entries;
    for (size_t i = 1; i <= pictures; ++i)
        entries += QStringLiteral(R"(<Relationship Id="rIdPicture%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/picture%1.png"/>)")
                       .arg(i)
                       .toUtf8();
    // Splices the new entries just before the closing tag, so they follow the styles relationship.
    // With zero pictures, entries is empty and the text is unchanged.
    out.replace("</Relationships>", entries + "</Relationships>");
    return out;
}

// PNG parts need their own default content type. The png entry goes in ahead of the xml default,
// and only when there is at least one picture.
QByteArray ContentTypes(bool pictures) {
    QByteArray out = kContentTypes;
    if (pictures)
        out.replace("<Default Extension=\"xml\"",
                    "<Default Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"xml\"");
    return out;
}

}  // namespace

// Writes one named entry and reports success only if every byte was written and the archive shows
// no error after the entry is closed.
bool AddDocxEntry(QuaZip& zip, const QString& name, const QByteArray& bytes, bool compressed) {
    QuaZipFile file(&zip);
    QuaZipNewInfo info(name);
    // Without this the entries carry mode 000 and unzip makes files nobody can read.
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // A method of 0 stores the bytes unchanged; otherwise they are deflated. Pictures come in with
    // compressed set, so they are stored.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, compressed ? 0 : Z_DEFLATED))
        return false;
    bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.getZipError() == UNZ_OK;
}

DocxReport::DocxReport(std::string path, ReportOpener opener)
    : path_(std::move(path)), opener_(std::move(opener)) {
    // The list starts with one empty left-aligned paragraph, so paragraphs_.back() is always valid
    // for every editing call.
    paragraphs_.push_back({ParagraphAlignment::Left, 0, {}, {}});
}

void DocxReport::SetAlignment(ParagraphAlignment alignment) {
    // Alignment belongs to the whole current paragraph, including text already typed into it.
    paragraphs_.back().alignment = alignment;
}

void DocxReport::SetFontSize(int points) {
    // points_ sizes the text typed from now on. The paragraph mark takes the size only while the
    // paragraph has no runs yet.
    points_ = points;
    if (paragraphs_.back().runs.empty()) paragraphs_.back().markPoints = points;
}

void DocxReport::TypeText(const std::string& text) {
    std::vector<Run>& runs = paragraphs_.back().runs;
    // Consecutive text at the same size joins one run; a picture run always breaks the chain, so
    // text after a picture starts a new run.
    if (!runs.empty() && runs.back().points == points_ && runs.back().picture < 0)
        runs.back().text += text;
    else
        runs.push_back({text, points_});
}

void DocxReport::AddTable(const std::vector<std::vector<std::string>>& rows) {
    // An empty row list adds nothing, not even a paragraph break.
    if (rows.empty()) return;
    Paragraph& current = paragraphs_.back();
    // Text already in the current paragraph stays in a paragraph of its own. An empty current
    // paragraph is reused as the table block, and its alignment and mark size are ignored when
    // written.
    if (!current.runs.empty()) NewParagraph();
    paragraphs_.back().table = rows;
    // Opens the paragraph that typing continues in after the table.
    NewParagraph();
}

void DocxReport::AddPicture(const QByteArray& png, int pixelWidth, int pixelHeight,
                            double widthCm) {
    // Pictures with no pixel size are dropped, which also keeps the division below from dividing
    // by zero.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    // The height keeps the pixel aspect ratio in integer EMU. For example, 15 cm at 800×600 pixels
    // gives 5,400,000 × 600 / 800 = 4,050,000 EMU.
    const long long width = static_cast<long long>(widthCm * kEmuPerCm);
    pictures_.push_back({png, width, width * pixelHeight / pixelWidth});
    // The run records the picture's index in pictures_ and carries no text; Save writes it as a
    // drawing.
    paragraphs_.back().runs.push_back({{}, points_, static_cast<int>(pictures_.size()) - 1});
}

void DocxReport::WriteTable(QXmlStreamWriter& xml, const Paragraph& block) const {
    auto element = [&](const char* name, std::initializer_list<std::pair<const char*, QString>>
                                             attributes) {
        xml.writeStartElement(kWordNamespace, name);
        for (const auto& [key, value] : attributes) xml.writeAttribute(kWordNamespace, key, value);
        xml.writeEndElement();
    };
    // A full-width table (5000 fiftieths of a percent, that is 100%) with single black borders on
    // every edge and between all cells.
    xml.writeStartElement(kWordNamespace, "tbl");
    xml.writeStartElement(kWordNamespace, "tblPr");
    element("tblW", {{"w", "5000"}, {"type", "pct"}});
    xml.writeStartElement(kWordNamespace, "tblBorders");
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        element(side, {{"val", "single"}, {"sz", "4"}, {"space", "0"}, {"color", "000000"}});
    xml.writeEndElement();  // tblBorders
    xml.writeEndElement();  // tblPr
    // Short columns get what their longest text needs at 10 pt, so numbers never break inside;
    // the widest column takes the rest of the text width (8306 twips) and wraps.
    constexpr int kTextWidth = 8306, kCellMargins = 240;
    // The column count comes from the first row. Cells beyond it in longer rows get no width of
    // their own here.
    const size_t columns = block.table.front().size();
    std::vector<int> widths(columns, kCellMargins);
    for (const std::vector<std::string>& row : block.table)
        for (size_t c = 0; c < columns && c < row.size(); ++c) {
            int twips = kCellMargins;
            // Each character is estimated at 120 twips below U+2E80 and at 210 from there up,
            // covering CJK and wider scripts. Any one column is capped at the full text width.
            for (QChar ch : QString::fromStdString(row[c])) twips += ch.unicode() < 0x2E80 ? 120 : 210;
            widths[c] = std::max(widths[c], std::min(twips, kTextWidth));
        }
    const size_t widest = std::max_element(widths.begin(), widths.end()) - widths.begin();
    // Example with three columns: "Length" is 240 + 6×120 = 960, "12" is 480, and 20 CJK
    // characters give 240 + 20×210 = 4440. The widest column, the third, then gets 8306 − 1440 =
    // 6866 twips.
    const int others = std::accumulate(widths.begin(), widths.end(), 0) - widths[widest];
    // The widest column never drops below a quarter of the text width (2076 twips), even when the
    // other columns already use it all. The first of equally wide columns is the one chosen.
    widths[widest] = std::max(kTextWidth - others, kTextWidth / 4);
    xml.writeStartElement(kWordNamespace, "tblGrid");
    for (int width : widths) element("gridCol", {{"w", QString::number(width)}});
    xml.writeEndElement();  // tblGrid
    for (size_t r = 0; r < block.table.size(); ++r) {
        xml.writeStartElement(kWordNamespace, "tr");
        for (const std::string& cell : block.table[r]) {
            xml.writeStartElement(kWordNamespace, "tc");
            xml.writeStartElement(kWordNamespace, "p");
            xml.writeStartElement(kWordNamespace, "r");
            xml.writeStartElement(kWordNamespace, "rPr");
            // The first row is the header and is set in bold; all cells are 10 pt.
            if (r == 0) element("b", {});
            WriteSize(xml, 10);
            xml.writeEndElement();  // rPr
            xml.writeStartElement(kWordNamespace, "t");
            // Preserving spaces keeps leading and trailing blanks of a cell.
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            xml.writeCharacters(XmlSafe(cell));
            xml.writeEndElement();  // t
            xml.writeEndElement();  // r
            xml.writeEndElement();  // p
            xml.writeEndElement();  // tc
        }
        xml.writeEndElement();  // tr
    }
    xml.writeEndElement();  // tbl
}

void DocxReport::WritePicture(QXmlStreamWriter& xml, int index) const {
    const Picture& picture = pictures_[index];
    // Numbering from 1 matches both the relationship id and the media file name made for this
    // picture, and gives each drawing a distinct docPr id.
    const QString id = QString::number(index + 1);
    const QString cx = QString::number(picture.widthEmu), cy = QString::number(picture.heightEmu);
    xml.writeStartElement(kWordNamespace, "drawing");
    xml.writeStartElement(kDrawingNamespace, "inline");
    // The inline picture sits in the line with no added distance from the surrounding text.
    for (const char* side : {"distT", "distB", "distL", "distR"}) xml.writeAttribute(side, "0");
    xml.writeStartElement(kDrawingNamespace, "extent");
    xml.writeAttribute("cx", cx);
    xml.writeAttribute("cy", cy);
    xml.writeEndElement();
    xml.writeStartElement(kDrawingNamespace, "docPr");
    xml.writeAttribute("id", id);
    xml.writeAttribute("name", QStringLiteral("切割图") + id);
    xml.writeEndElement();
    xml.writeStartElement(kMainDrawingNamespace, "graphic");
    xml.writeStartElement(kMainDrawingNamespace, "graphicData");
    xml.writeAttribute("uri", kPictureNamespace);
    xml.writeStartElement(kPictureNamespace, "pic");
    xml.writeStartElement(kPictureNamespace, "nvPicPr");
    xml.writeStartElement(kPictureNamespace, "cNvPr");
    xml.writeAttribute("id", id);
    xml.writeAttribute("name", QStringLiteral("picture%1.png").arg(id));
    xml.writeEndElement();
    xml.writeEmptyElement(kPictureNamespace, "cNvPicPr");
    xml.writeEndElement();  // nvPicPr
    xml.writeStartElement(kPictureNamespace, "blipFill");
    xml.writeStartElement(kMainDrawingNamespace, "blip");
    // Points the picture at its image relationship in document.xml.rels.
    xml.writeAttribute(kRelationshipNamespace, "embed", QStringLiteral("rIdPicture") + id);
    xml.writeEndElement();
    xml.writeStartElement(kMainDrawingNamespace, "stretch");
    xml.writeEmptyElement(kMainDrawingNamespace, "fillRect");
    xml.writeEndElement();
    xml.writeEndElement();  // blipFill
    xml.writeStartElement(kPictureNamespace, "spPr");
    xml.writeStartElement(kMainDrawingNamespace, "xfrm");
    xml.writeEmptyElement(kMainDrawingNamespace, "off");
    xml.writeAttribute("x", "0");
    xml.writeAttribute("y", "0");
    xml.writeEmptyElement(kMainDrawingNamespace, "ext");
    xml.writeAttribute("cx", cx);
    xml.writeAttribute("cy", cy);
    xml.writeEndElement();  // xfrm
    xml.writeStartElement(kMainDrawingNamespace, "prstGeom");
    xml.writeAttribute("prst", "rect");
    xml.writeEmptyElement(kMainDrawingNamespace, "avLst");
    xml.writeEndElement();
    xml.writeEndElement();  // spPr
    xml.writeEndElement();  // pic
    xml.writeEndElement();  // graphicData
    xml.writeEndElement();  // graphic
    xml.writeEndElement();  // inline
    xml.writeEndElement();  // drawing
}

void DocxReport::NewParagraph() {
    paragraphs_.push_back({paragraphs_.back().alignment, points_, {}, {}});
}

bool DocxReport::Save(const std::string& path, std::string* reason) const {
    auto fail = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    QByteArray document;
    QXmlStreamWriter xml(&document);
    // The document part is built in memory first, so a failure here leaves nothing on disk.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeNamespace(kWordNamespace, QStringLiteral("w"));
    xml.writeStartElement(kWordNamespace, "document");
    xml.writeStartElement(kWordNamespace, "body");
    // The drawing namespaces are declared on the body only when a picture will use them.
    if (!pictures_.empty()) {
        xml.writeNamespace(kDrawingNamespace, QStringLiteral("wp"));
        xml.writeNamespace(kMainDrawingNamespace, QStringLiteral("a"));
        xml.writeNamespace(kPictureNamespace, QStringLiteral("pic"));
        xml.writeNamespace(kRelationshipNamespace, QStringLiteral("r"));
    }
    for (const Paragraph& paragraph : paragraphs_) {
        // A table block becomes a w:tbl directly in the body rather than a paragraph.
        if (!paragraph.table.empty()) {
            WriteTable(xml, paragraph);
            continue;
        }
        xml.writeStartElement(kWordNamespace, "p");
        xml.writeStartElement(kWordNamespace, "pPr");
        xml.writeStartElement(kWordNamespace, "jc");
        // Only Centre maps to "center"; every other alignment is written as left.
        xml.writeAttribute(kWordNamespace, "val",
                           paragraph.alignment == ParagraphAlignment::Centre ? "center" : "left");
        xml.writeEndElement();
        // The run properties inside pPr size the paragraph mark, which sets the height of an empty
        // paragraph.
        xml.writeStartElement(kWordNamespace, "rPr");
        WriteSize(xml, paragraph.markPoints);
        xml.writeEndElement();
        xml.writeEndElement();  // pPr
        for (const Run& run : paragraph.runs) {
            xml.writeStartElement(kWordNamespace, "r");
            xml.writeStartElement(kWordNamespace, "rPr");
            WriteSize(xml, run.points);
            xml.writeEndElement();
            // A picture run holds the drawing in place of a w:t text element.
            if (run.picture >= 0) {
                WritePicture(xml, run.picture);
                xml.writeEndElement();  // r
                continue;
            }
            xml.writeStartElement(kWordNamespace, "t");
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            xml.writeCharacters(XmlSafe(run.text));
            xml.writeEndElement();
            xml.writeEndElement();  // r
        }
        xml.writeEndElement();  // p
    }
    // A4 with the margins of a new Chinese Word document.
    xml.writeStartElement(kWordNamespace, "sectPr");
    xml.writeStartElement(kWordNamespace, "pgSz");
    // Sizes and margins are in twips, 1440 to the inch. The text width is 11906 − 1800 − 1800 =
    // 8306, the kTextWidth used by WriteTable.
    xml.writeAttribute(kWordNamespace, "w", "11906");
    xml.writeAttribute(kWordNamespace, "h", "16838");
    xml.writeEndElement();
    xml.writeStartElement(kWordNamespace, "pgMar");
    for (auto [side, twips] : {std::pair{"top", "1440"},
                               {"right", "1800"},
                               {"bottom", "1440"},
                               {"left", "1800"},
                               {"header", "851"},
                               {"footer", "992"},
                               {"gutter", "0"}})
        xml.writeAttribute(kWordNamespace, side, twips);
    xml.writeEndElement();
    xml.writeEndElement();  // sectPr
    xml.writeEndElement();  // body
    xml.writeEndElement();  // document
    xml.writeEndDocument();
    if (xml.hasError()) return fail("无法生成 Word 文档。");

    // The zip is written into this byte array. The scope ends the buffer and archive before the
    // bytes are handed to the file writer.
    QByteArray package;
    {
        QBuffer buffer(&package);
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate)) return fail("无法生成 Word 文档。");
        // The entries are added in order and the chain stops at the first failure; the content
        // types entry comes first in the archive.
        bool complete =
            AddDocxEntry(zip, "[Content_Types].xml", ContentTypes(!pictures_.empty())) &&
            AddDocxEntry(zip, "_rels/.rels", kPackageRelationships) &&
            AddDocxEntry(zip, "word/_rels/document.xml.rels", PictureRelationships(pictures_.size())) &&
            AddDocxEntry(zip, "word/styles.xml", kStyles) &&
            AddDocxEntry(zip, "word/document.xml", document);
        // Pictures are numbered from 1, matching PictureRelationships and WritePicture.
        for (size_t i = 0; complete && i < pictures_.size(); ++i)
            complete = AddDocxEntry(zip, QStringLiteral("word/media/picture%1.png").arg(i + 1),
                                pictures_[i].png, true);
        // The archive is closed before its error state is read, so a failure while finishing it
        // also counts.
        zip.close();
        if (!complete || zip.getZipError() != UNZ_OK) return fail("无法生成 Word 文档。");
    }
    const WriteOutcome outcome =
        WriteFileSafely(path, std::string_view(package.constData(), package.size()));
    // reason takes the writer's text whether or not the write succeeded.
    if (reason) *reason = outcome.reason;
    return outcome.written;
}

std::string DocxReport::Finish() {
    // An empty return means the report was saved and opened. Otherwise the text, which includes
    // the path, is meant for the user.
    if (std::string reason; !Save(path_, &reason))
        return "切割下料表无法保存到“" + path_ + "”：" + reason;
    // A missing opener, or one that fails, still leaves the saved file, and the message names its
    // path.
    if (!opener_ || !opener_(path_))
        return std::string(kNoWordProcessorMessage) + "\r\n切割下料表已保存为：" + path_ +
               "\r\n" + kDocxReaders;
    return {};
}

DocxReportBackend::DocxReportBackend(std::string directory, ReportOpener opener)
    : directory_(std::move(directory)), opener_(std::move(opener)) {}

std::unique_ptr<ReportDocument> DocxReportBackend::NewDocument() {
    // Every call makes a new file name, so no two documents from one backend share a path.
    return std::make_unique<DocxReport>(NewReportPath(directory_), opener_);
}

std::string DefaultReportDirectory() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used only if it is named, exists as a directory and is writable;
    // otherwise the temporary folder is used.
    if (!documents.isEmpty() && QFileInfo(documents).isDir() && QFileInfo(documents).isWritable())
        return documents.toStdString();
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString();
}

std::string NewReportPath(const std::string& directory) {
    const QDir folder(QString::fromStdString(directory));
    // The timestamp has second resolution, so two reports made within the same second would clash
    // without the loop below.
    const QString stem = QStringLiteral("切割下料表-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(stem + QStringLiteral(".docx"));
    // When the plain name exists, this tries stem-2.docx, then stem-3.docx, and so on until it
    // finds a free name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(stem + QStringLiteral("-%1.docx").arg(n));
    return path.toStdString();
}

bool OpenWithDesktop(const std::string& path) {
    // The desktop starts its opener even when no program takes Word documents; ask first.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                              QString::fromLatin1(kDocxMimeType)});
        // Only a query that finishes within 5 seconds, succeeds and prints no handler stops the
        // open. If xdg-mime is absent, times out or fails, the desktop is tried anyway.
        if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit &&
            query.exitCode() == 0 && query.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace kandrel
