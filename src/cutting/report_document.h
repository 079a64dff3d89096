// The word-processor operations the cutting report is typed with, and the backend that
// makes a new report document. Production writes a .docx; tests record the calls.
#pragma once

#include <memory>
#include <string>

namespace kandrel {

enum class ParagraphAlignment { Left = 0, Centre = 1 };

// A new document with an insertion point at its end. Alignment applies to the paragraph at
// the insertion point and to the paragraphs started after it; the font size to the text
// typed after it.
class ReportDocument {
  public:
    virtual ~ReportDocument() = default;
    virtual void SetAlignment(ParagraphAlignment alignment) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void TypeText(const std::string& text) = 0;
    virtual void NewParagraph() = 0;
    // The report is complete: hand it to the user. Returns the message to show when that
    // failed, empty when it worked.
    virtual std::string Finish() = 0;
};

class ReportBackend {
  public:
    virtual ~ReportBackend() = default;
    // nullptr when no document can be made.
    virtual std::unique_ptr<ReportDocument> NewDocument() = 0;
};

// Shown when the report cannot be made or shown.
inline constexpr const char* kNoWordProcessorMessage =
    "系统没有检测到安装Microsoft Office Word。请正确安装后再使用！";
// What opens the saved report where there is no Word.
inline constexpr const char* kDocxReaders = "可以用 LibreOffice Writer 或其他能读 .docx 的程序打开它。";

}  // namespace kandrel
