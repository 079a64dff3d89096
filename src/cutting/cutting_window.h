// The cutting window "线材优化": the cut list, the stock, kerf and piece boxes and the buttons
// of the two plans. Modal; each opening starts afresh.
#pragma once

#include <QDialog>
#include <memory>

#include "cutting/cut_list.h"
#include "cutting/cut_list_model.h"
#include "cutting/cutting_report.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kandrel {

class CuttingWindow : public QDialog {
    Q_OBJECT
  public:
    // Without ports the window shows real message boxes and writes the report as a .docx in
    // the user's documents folder.
    explicit CuttingWindow(QWidget* parent = nullptr, MessagePort* messages = nullptr,
                           ReportBackend* reports = nullptr);
    ~CuttingWindow() override;

    const CutList& List() const { return list_; }

  private:
    void BuildControls();
    CuttingFields Fields() const;
    void AddRow();
    void ClearList();
    void PasteFromSpreadsheet();
    void QuickCalculate();
    void SearchCombinations();

    std::unique_ptr<MessagePort> ownMessages_;
    std::unique_ptr<ReportBackend> ownReports_;
    MessagePort& messages_;
    ReportBackend& reports_;
    CutList list_;
    CutListModel model_{list_};
    QTableView* grid_ = nullptr;
    QLineEdit* stock_ = nullptr;
    QLineEdit* kerf_ = nullptr;
    QLineEdit* minReturn_ = nullptr;
    QLineEdit* length_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
};

// Opens a fresh cutting window over the parent and returns when it is closed.
void OpenCuttingWindow(QWidget* parent);

}  // namespace kandrel
