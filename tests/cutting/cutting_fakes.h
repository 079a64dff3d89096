// Recording fakes for the cutting tests (message boxes, the report document) and a cut list
// builder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cutting/cut_list.h"
#include "cutting/report_document.h"
#include "ui/ports.h"

namespace kandrel::testing {

struct ShownMessage {
    std::string title, text;
    MessageIcon icon;
};

class FakeMessages : public MessagePort {
  public:
    MessageAnswer Show(const std::string& title, const std::string& text, MessageButtons,
                       MessageIcon icon) override {
        shown.push_back({title, text, icon});
        return MessageAnswer::Ok;
    }
    std::vector<ShownMessage> shown;
};

// Records every call as one line of text: "centre", "size 25", "type ...", "paragraph".
class RecordingDocument : public ReportDocument {
  public:
    explicit RecordingDocument(std::vector<std::string>* calls, std::string failure = {})
        : calls_(calls), failure_(std::move(failure)) {}
    void SetAlignment(ParagraphAlignment alignment) override {
        calls_->push_back(alignment == ParagraphAlignment::Centre ? "centre" : "left");
    }
    void SetFontSize(int points) override { calls_->push_back("size " + std::to_string(points)); }
    void TypeText(const std::string& text) override { calls_->push_back("type " + text); }
    void NewParagraph() override { calls_->push_back("paragraph"); }
    std::string Finish() override {
        calls_->push_back("finish");
        return failure_;
    }

  private:
    std::vector<std::string>* calls_;
    std::string failure_;
};

class RecordingBackend : public ReportBackend {
  public:
    std::unique_ptr<ReportDocument> NewDocument() override {
        ++documents;
        if (!available) return nullptr;
        return std::make_unique<RecordingDocument>(&calls, finishFailure);
    }
    bool available = true;
    std::string finishFailure;
    int documents = 0;
    std::vector<std::string> calls;
};

// A cut list of (length, quantity) rows as they would stand in the grid, unchecked.
inline CutList ListOf(const std::vector<std::pair<std::string, std::string>>& rows) {
    CutList list;
    for (const auto& [length, quantity] : rows) {
        int row = list.RowCount();
        list.AppendRow(std::to_string(row));
        list.SetCell(row, kLengthColumn, length);
        list.SetCell(row, kQuantityColumn, quantity);
    }
    return list;
}

}  // namespace kandrel::testing
