// The cutting report as a Word document (.docx) on disk, opened with the desktop's handler for
// such files: the stand-in for typing the report into a new document of a running word processor.
#pragma once

#include <QByteArray>
#include <functional>
#include <string>
#include <vector>

#include "cutting/report_document.h"

class QString;
class QXmlStreamWriter;
class QuaZip;

namespace kandrel {

// One file of a .docx package, readable by all (0644) when unpacked.
// compressed: the bytes are deflated already (pictures), so the entry stores them as they are.
bool AddDocxEntry(QuaZip& zip, const QString& name, const QByteArray& bytes,
                  bool compressed = false);

// Opens a saved report for the user; false when nothing could.
using ReportOpener = std::function<bool(const std::string& path)>;

class DocxReport : public ReportDocument {
  public:
    DocxReport(std::string path, ReportOpener opener);

    void SetAlignment(ParagraphAlignment alignment) override;
    void SetFontSize(int points) override;
    void TypeText(const std::string& text) override;
    void NewParagraph() override;
    // A table of plain cells (the first row a header) as a block of its own; typing goes on in
    // a new paragraph after it.
    void AddTable(const std::vector<std::vector<std::string>>& rows);
    // A PNG picture at the insertion point, widthCm wide, in proportion.
    void AddPicture(const QByteArray& png, int pixelWidth, int pixelHeight, double widthCm);

    // Saves to the path, then opens it.
    std::string Finish() override;

    // Writes the whole file or nothing: the package is built in memory and written through the
    // safe writer. On failure *reason (when given) says why.
    bool Save(const std::string& path, std::string* reason = nullptr) const;

  private:
    struct Run {
        std::string text;
        int points;        // 0: the document's default size
        int picture = -1;  // index into pictures_, or -1 for text
    };
    struct Paragraph {
        ParagraphAlignment alignment;
        int markPoints;
        std::vector<Run> runs;
        std::vector<std::vector<std::string>> table;  // non-empty: this block is a table
    };
    struct Picture {
        QByteArray png;
        long long widthEmu, heightEmu;
    };
    void WriteTable(QXmlStreamWriter& xml, const Paragraph& block) const;
    void WritePicture(QXmlStreamWriter& xml, int index) const;

    std::string path_;
    ReportOpener opener_;
    std::vector<Paragraph> paragraphs_;
    std::vector<Picture> pictures_;
    int points_ = 0;
};

// Each report gets a new file, named by the time it was made, in the given folder.
class DocxReportBackend : public ReportBackend {
  public:
    DocxReportBackend(std::string directory, ReportOpener opener);
    std::unique_ptr<ReportDocument> NewDocument() override;

  private:
    std::string directory_;
    ReportOpener opener_;
};

// The user's documents folder when there is one, else the temporary folder.
std::string DefaultReportDirectory();

// "<directory>/切割下料表-20240131-142501.docx", with "-2", "-3", ... when the name is taken.
std::string NewReportPath(const std::string& directory);

// The desktop's handler for Word documents; false when there is none or it cannot start.
bool OpenWithDesktop(const std::string& path);

}  // namespace kandrel
