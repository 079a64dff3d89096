/*
 * Loads the profile library's engineering values into four editable tables, one per tab, and turns
 * the tables back into values on save. The constructor fills the grids once from
 * LoadEngineeringValues, so edits live only in the grids until saved. The add and remove buttons
 * act on the current tab's table. Save runs Read, which rebuilds every value from the cells, then
 * SaveEngineeringValues, and closes the dialog only when both succeed. The constructor and Read
 * share each table's column order, so a change of columns must be made in both places.
 */
#include "engineering/library_values_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "document/number_text.h"
#include "shop/profile_library.h"
#include "ui/ports.h"

namespace kandrel {

namespace {

using Rows = std::vector<std::vector<std::string>>;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string N(double v) { return FormatReal(v); }

// The column count comes from the header and the row count from the rows. A row shorter than the
// header leaves its trailing cells without an item, which Cell reads as empty.
QTableWidget* Grid(QWidget* parent, const QStringList& header, const Rows& rows) {
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), header.size(), parent);
    grid->setHorizontalHeaderLabels(header);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            grid->setItem(r, c, new QTableWidgetItem(Q(rows[r][c])));
    grid->resizeColumnsToContents();
    return grid;
}

// A cell never edited after insertRow has no item, so it reads as empty text. Trimming makes a
// cell of only spaces count as empty too.
std::string Cell(const QTableWidget* grid, int r, int c) {
    const QTableWidgetItem* item = grid->item(r, c);
    return item ? item->text().trimmed().toStdString() : std::string();
}

// An empty cell is 0; anything else must read as a number to its end.
bool Number(const std::string& raw, double& out) {
    // Parsing runs on the FoldFullWidth form of the text. For example, "12.5" gives 12.5, "12.5mm"
    // stops at 'm' and is refused, "+5" is refused because from_chars takes no leading plus, and
    // "inf" parses but fails the isfinite test.
    const std::string text = FoldFullWidth(raw);
    if (text.empty()) return out = 0, true;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Any other text, including "否" or an empty cell, reads as not insulating.
bool Yes(const std::string& text) { return text == "是" || text == "1" || text == "中空"; }

}  // namespace

LibraryValuesWindow::LibraryValuesWindow(ProfileLibrary& library, MessagePort& messages,
                                         QWidget* parent)
    : QDialog(parent), library_(library), messages_(messages) {
    setObjectName(QStringLiteral("型材库数值"));
    setWindowTitle(QStringLiteral("型材库数值"));
    resize(860, 480);
    const EngineeringValues v = LoadEngineeringValues(library);
    Rows sections, alloys, glass, spacers;
    for (const ProfileSection& s : v.sections)
        sections.push_back({s.series, s.code, N(s.inertia), N(s.modulus), s.alloy, N(s.uf),
                            N(s.sightWidth), s.note});
    for (const Alloy& a : v.alloys) alloys.push_back({a.name, N(a.strength), N(a.modulus), a.note});
    for (const GlassBuildUp& g : v.glass)
        glass.push_back({g.name, N(g.ug), g.insulating ? "是" : "否", g.spacer, g.note});
    for (const Spacer& s : v.spacers) spacers.push_back({s.name, N(s.psi), s.note});

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    // The column indexes Read uses follow this order: numbers in 2, 3, 5 and 6, the alloy in 4 and
    // the note in 7.
    tabs_->addTab(Grid(tabs_, {"系列", "型材代号", "I (mm⁴)", "W (mm³)", "合金", "Uf (W/(m²·K))",
                               "可视面宽 (mm，0=型材面宽)", "备注"},
                       sections),
                  QStringLiteral("型材截面与 Uf"));
    tabs_->addTab(Grid(tabs_, {"合金牌号", "f (N/mm²)", "E (N/mm²)", "备注"}, alloys),
                  QStringLiteral("合金"));
    tabs_->addTab(Grid(tabs_, {"玻璃（与门窗特性的玻璃同名）", "Ug (W/(m²·K))", "中空（是/否）",
                               "间隔条", "备注"},
                       glass),
                  QStringLiteral("玻璃"));
    tabs_->addTab(Grid(tabs_, {"间隔条", "Ψg (W/(m·K))", "备注"}, spacers),
                  QStringLiteral("间隔条"));
    layout->addWidget(tabs_, 1);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("添加行"), this);
    auto* remove = new QPushButton(QStringLiteral("删除行"), this);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch(1);
    row->addWidget(save);
    row->addWidget(close);
    layout->addLayout(row);
    connect(add, &QPushButton::clicked, this, [this] {
        QTableWidget* t = Table(tabs_->currentIndex());
        // The new row is appended at the end, and its cells have no items until edited.
        t->insertRow(t->rowCount());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        QTableWidget* t = Table(tabs_->currentIndex());
        // currentRow is -1 when no row is current, so nothing is removed.
        if (t->currentRow() >= 0) t->removeRow(t->currentRow());
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // A refused save leaves the dialog open with the edits intact.
        if (Save()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QTableWidget* LibraryValuesWindow::Table(int tab) const {
    // Tab indexes 0 to 3 follow the addTab order in the constructor.
    return qobject_cast<QTableWidget*>(tabs_->widget(tab));
}

bool LibraryValuesWindow::Read(EngineeringValues& v, std::string& error) const {
    // The reset keeps values from an earlier call out of the result. On failure v is left
    // part-filled; Save does not use it then.
    v = {};
    auto number = [&](const QTableWidget* t, int r, int c, double& out) {
        if (Number(Cell(t, r, c), out)) return true;
        // For example, "abc" in the third row of the alloy tab gives "合金 第 3 行：“abc”不是数". The
        // const_cast is there because indexOf takes a non-const widget.
        error = tabs_->tabText(tabs_->indexOf(const_cast<QTableWidget*>(t))).toStdString() +
                " 第 " + FormatInt(r + 1) + " 行：“" + Cell(t, r, c) + "”不是数";
        return false;
    };
    auto empty = [](const QTableWidget* t, int r) {
        for (int c = 0; c < t->columnCount(); ++c)
            if (!Cell(t, r, c).empty()) return false;
        return true;
    };
    const QTableWidget* t = Table(0);
    for (int r = 0; r < t->rowCount(); ++r) {
        // Fully blank rows, such as an added row never filled in, are skipped rather than stored
        // as zeros.
        if (empty(t, r)) continue;
        ProfileSection s;
        s.series = Cell(t, r, 0);
        s.code = Cell(t, r, 1);
        // The first unreadable number ends the whole read. A blank number cell is stored as 0.
        if (!number(t, r, 2, s.inertia) || !number(t, r, 3, s.modulus) || !number(t, r, 5, s.uf) ||
            !number(t, r, 6, s.sightWidth))
            return false;
        s.alloy = Cell(t, r, 4);
        s.note = Cell(t, r, 7);
        v.sections.push_back(s);
    }
    t = Table(1);
    for (int r = 0; r < t->rowCount(); ++r) {
        if (empty(t, r)) continue;
        Alloy a;
        a.name = Cell(t, r, 0);
        if (!number(t, r, 1, a.strength) || !number(t, r, 2, a.modulus)) return false;
        a.note = Cell(t, r, 3);
        v.alloys.push_back(a);
    }
    t = Table(2);
    for (int r = 0; r < t->rowCount(); ++r) {
        if (empty(t, r)) continue;
        GlassBuildUp g;
        g.name = Cell(t, r, 0);
        if (!number(t, r, 1, g.ug)) return false;
        g.insulating = Yes(Cell(t, r, 2));
        g.spacer = Cell(t, r, 3);
        g.note = Cell(t, r, 4);
        v.glass.push_back(g);
    }
    t = Table(3);
    for (int r = 0; r < t->rowCount(); ++r) {
        if (empty(t, r)) continue;
        Spacer s;
        s.name = Cell(t, r, 0);
        if (!number(t, r, 1, s.psi)) return false;
        s.note = Cell(t, r, 2);
        v.spacers.push_back(s);
    }
    return true;
}

bool LibraryValuesWindow::Save() {
    EngineeringValues v;
    std::string error;
    if (!Read(v, error) || !SaveEngineeringValues(library_, v, error)) {
        messages_.Show("型材库数值", error, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    return true;
}

}  // namespace kandrel
