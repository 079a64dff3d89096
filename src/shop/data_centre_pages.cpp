// 数据中心's pages beside the series: the remnant store and the price list. Both live in the
// library and may be edited by another program at the same time; a refused write says so and
// shows the other's rows.
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/number_text.h"
#include "shop/data_centre_window.h"
#include "ui/ports.h"

namespace kandrel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// A missing item reads as an empty string, and text is trimmed, so blank and untouched cells look
// the same to the save code.
std::string Cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().trimmed().toStdString() : std::string();
}
// Each setItem on a table wired to cellChanged emits that signal, so callers raise filling_ around
// it.
void SetRow(QTableWidget* table, int row, const std::vector<std::string>& cells) {
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        table->setItem(row, c, new QTableWidgetItem(Q(cells[c])));
}
QTableWidget* NewTable(QWidget* parent, const QStringList& header, const char* name) {
    auto* table = new QTableWidget(0, header.size(), parent);
    table->setObjectName(QString::fromUtf8(name));
    table->setHorizontalHeaderLabels(header);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}
// The button's object name is its own text.
QPushButton* Button(QWidget* parent, QHBoxLayout* row, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(text));
    row->addWidget(b);
    return b;
}
// A number from a cell, or nullopt when it is not one.
std::optional<double> Number(const std::string& text) {
    bool ok = false;
    const double v = QString::fromStdString(text).toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// Follows the header order in BuildRemnantPage and the cell order ReloadRemnants writes.
enum RemnantColumn { kSeries, kProfile, kColour, kLength, kCount, kSource, kStored };

}  // namespace

QWidget* DataCentreWindow::BuildRemnantPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    remnantTable_ = NewTable(page, {"系列", "型材", "颜色", "长度(mm)", "根数", "来源", "入库日期"},
                             "余料表");
    v->addWidget(remnantTable_);
    auto* row = new QHBoxLayout;
    connect(Button(page, row, "添加余料"), &QPushButton::clicked, this,
            &DataCentreWindow::AddRemnantRow);
    connect(Button(page, row, "删除余料"), &QPushButton::clicked, this,
            [this] { DeleteRemnantRow(remnantTable_->currentRow()); });
    connect(Button(page, row, "刷新"), &QPushButton::clicked, this,
            &DataCentreWindow::ReloadRemnants);
    row->addStretch();
    v->addLayout(row);
    v->addWidget(new QLabel(
        QStringLiteral("线材优化中“采用方案”时余料（不短于最小交库长）可存入这里；下次深度优化同系列、"
                       "同型材、同颜色的下料时先用这些余料。改动立即保存。"),
        page));
    // Connected after the table is built, so building it fires no edits.
    connect(remnantTable_, &QTableWidget::cellChanged, this, &DataCentreWindow::RemnantEdited);
    return page;
}

void DataCentreWindow::ReloadRemnants() {
    std::string error;
    // The table is rebuilt from remnants_, so table row r is always remnants_[r], the index that
    // edits and deletes rely on.
    remnants_ = ListRemnants(library_, &error);
    // Keeps the cellChanged signals from SetRow from reaching RemnantEdited as user edits.
    filling_ = true;
    remnantTable_->setRowCount(static_cast<int>(remnants_.size()));
    for (int r = 0; r < static_cast<int>(remnants_.size()); ++r) {
        const Remnant& x = remnants_[static_cast<std::size_t>(r)];
        SetRow(remnantTable_, r,
               {x.series, x.profile, x.colour, FormatReal(x.length), FormatInt(x.count), x.source,
                x.stored});
    }
    filling_ = false;
}

// Writes the whole row back. It starts from a copy of the stored remnant, so fields not shown in
// the table are kept, and then takes every cell.
void DataCentreWindow::RemnantEdited(int row, int) {
    if (filling_ || row < 0 || row >= static_cast<int>(remnants_.size())) return;
    Remnant edited = remnants_[static_cast<std::size_t>(row)];
    edited.series = Cell(remnantTable_, row, kSeries);
    edited.profile = Cell(remnantTable_, row, kProfile);
    edited.colour = Cell(remnantTable_, row, kColour);
    // A length that is not a number becomes -1 and is passed on as is.
    edited.length = Number(Cell(remnantTable_, row, kLength)).value_or(-1);
    const std::optional<double> count = Number(Cell(remnantTable_, row, kCount));
    // The count must be a whole number: "3" gives 3, while "2.5" or text gives 0.
    edited.count = count && *count == static_cast<int>(*count) ? static_cast<int>(*count) : 0;
    edited.source = Cell(remnantTable_, row, kSource);
    edited.stored = Cell(remnantTable_, row, kStored);
    std::string error;
    if (!UpdateRemnant(library_, edited, error)) Warn(error);
    // Reloads whether or not the update went through, so a refused edit shows the library's rows
    // again.
    ReloadRemnants();
}

void DataCentreWindow::AddRemnantRow() {
    Remnant fresh;
    // The new remnant takes the current series' name and its first profile code, or the
    // placeholder when it has none, with 1000 mm, one piece and today's ISO date.
    fresh.series = current_.name;
    fresh.profile = current_.profiles.empty() ? "型材" : current_.profiles.front().code;
    fresh.length = 1000;
    fresh.count = 1;
    fresh.source = "手工录入";
    fresh.stored = QDate::currentDate().toString(Qt::ISODate).toStdString();
    std::string error;
    if (!AddRemnants(library_, {fresh}, error)) Warn(error);
    ReloadRemnants();
}

void DataCentreWindow::DeleteRemnantRow(int row) {
    // Out-of-range rows, including -1, do nothing.
    if (row < 0 || row >= static_cast<int>(remnants_.size())) return;
    std::string error;
    if (!DeleteRemnant(library_, remnants_[static_cast<std::size_t>(row)], error)) Warn(error);
    ReloadRemnants();
}

QWidget* DataCentreWindow::BuildPricePage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* terms = new QHBoxLayout;
    // Each term is a label plus a narrow line edit named after the label. textEdited fires only on
    // user typing, not on setText, so ReloadPrices filling these fields does not mark the prices
    // dirty.
    auto field = [&](const char* label) {
        terms->addWidget(new QLabel(QString::fromUtf8(label), page));
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromUtf8(label));
        edit->setMaximumWidth(80);
        terms->addWidget(edit);
        connect(edit, &QLineEdit::textEdited, this, [this] { pricesDirty_ = true; });
        return edit;
    };
    margin_ = field("利润率(%)");
    tax_ = field("税率(%)");
    currency_ = field("货币");
    terms->addStretch();
    v->addLayout(terms);
    priceTable_ = NewTable(page, {"类别", "名称", "计价单位", "单价"}, "价格表");
    v->addWidget(priceTable_);
    auto* row = new QHBoxLayout;
    connect(Button(page, row, "添加价格"), &QPushButton::clicked, this, [this] {
        const int r = priceTable_->rowCount();
        // filling_ keeps the new row's items from reaching PriceEdited. The dirty flag is then set
        // directly.
        filling_ = true;
        priceTable_->insertRow(r);
        SetRow(priceTable_, r, {kPriceHardware, "", kPricePerPiece, "0"});
        filling_ = false;
        pricesDirty_ = true;
    });
    connect(Button(page, row, "删除价格"), &QPushButton::clicked, this, [this] {
        // Nothing happens without a current row. Removal only marks the list dirty; the library
        // changes on save.
        if (priceTable_->currentRow() < 0) return;
        priceTable_->removeRow(priceTable_->currentRow());
        pricesDirty_ = true;
    });
    connect(Button(page, row, "保存价格表"), &QPushButton::clicked, this,
            &DataCentreWindow::SavePrices);
    row->addStretch();
    v->addLayout(row);
    auto* help = new QLabel(
        QStringLiteral("类别：型材（名称为型材代号，元/m 或 元/kg；未列出的型材按系列里的单价 元/m）、"
                       "玻璃（名称同门窗特性的玻璃，空名称为其余玻璃，元/m²）、五金（元/件，件即五金表的计量单位，"
                       "如套、个、m）、辅材和人工"
                       "（每樘都计，元/樘 或 元/m²）。型材按实际需买整支料计价。"),
        page);
    help->setWordWrap(true);
    v->addWidget(help);
    connect(priceTable_, &QTableWidget::cellChanged, this, &DataCentreWindow::PriceEdited);
    return page;
}

void DataCentreWindow::PriceEdited(int, int) {
    // Only user edits mark the list dirty.
    if (!filling_) pricesDirty_ = true;
}

void DataCentreWindow::ReloadPrices() {
    prices_ = LoadPriceList(library_);
    filling_ = true;
    priceTable_->setRowCount(static_cast<int>(prices_.items.size()));
    for (int r = 0; r < static_cast<int>(prices_.items.size()); ++r) {
        const PriceItem& p = prices_.items[static_cast<std::size_t>(r)];
        SetRow(priceTable_, r, {p.kind, p.name, p.basis, FormatReal(p.price)});
    }
    margin_->setText(Q(FormatReal(prices_.margin)));
    tax_->setText(Q(FormatReal(prices_.tax)));
    currency_->setText(Q(prices_.currency));
    filling_ = false;
    // Cleared last, since a load replaces whatever was being edited.
    pricesDirty_ = false;
}

bool DataCentreWindow::SavePrices() {
    // Nothing changed means nothing to write, and this counts as success.
    if (!pricesDirty_) return true;
    PriceList edited = prices_;
    edited.items.clear();
    for (int r = 0; r < priceTable_->rowCount(); ++r) {
        // Columns 0 to 3 are kind, name, basis and price, as ReloadPrices fills them. A price,
        // margin or tax that does not parse is sent as -1.
        const std::optional<double> price = Number(Cell(priceTable_, r, 3));
        edited.items.push_back({Cell(priceTable_, r, 0), Cell(priceTable_, r, 1),
                                Cell(priceTable_, r, 2), price.value_or(-1)});
    }
    edited.margin = Number(margin_->text().trimmed().toStdString()).value_or(-1);
    edited.tax = Number(tax_->text().trimmed().toStdString()).value_or(-1);
    edited.currency = currency_->text().trimmed().toStdString();
    std::string error;
    if (SavePriceList(library_, edited, error)) {
        // Only a successful save becomes the new baseline in prices_.
        prices_ = edited;
        pricesDirty_ = false;
        return true;
    }
    // A conflict shows the other's prices; a bad row stays for the user to correct.
    const bool conflict = error.find("其他用户") != std::string::npos;
    Warn(error + (conflict ? "\n现在显示的是最新的价格表。" : ""));
    if (conflict) ReloadPrices();
    return false;
}

}  // namespace kandrel
