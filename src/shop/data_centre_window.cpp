/*
 * Builds the profile-series editor dialog. On the left are the series list, its action buttons and
 * a library-location button. On the right are the current series' name, note and two overlap
 * boxes, above one table tab per row kind plus remnant and price pages. Each table model is built
 * over a vector of current_, and cell edits report through Edited, which sets dirty_ and rechecks
 * the problem text of the rule-like tables. ShowSeries calls SaveCurrent before replacing
 * current_, so switching, adding, copying, importing, exporting and closing try to write pending
 * edits first.
 */
#include "shop/data_centre_window.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "document/safe_write.h"
#include "shop/library_location_dialog.h"
#include "shop/takeoff.h"
#include "ui/ports.h"

namespace kandrel {

namespace {

// Short converters between std::string and Qt text; S also trims surrounding whitespace before
// converting.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QVariant& v) { return v.toString().trimmed().toStdString(); }
// Parses a typed cell and keeps the old value when the text is not a number or is negative: with
// an old value of 12.5, "-3" or "abc" leave 12.5, while "0" is stored.
double NonNegative(const QVariant& v, double old) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d >= 0 ? d : old;
}
// Same idea for whole counts, except zero is rejected too, so a count of 2 stays 2 when "0" or "x"
// is typed.
int Positive(const QVariant& v, int old) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n >= 1 ? n : old;
}

// Each helper builds a column from a title, a getter shown in the table and a setter applied on
// edit, bound to one member through a pointer-to-member; Text stores the trimmed string unchecked.
template <class Row, class Member>
SeriesColumn<Row> Text(const char* title, Member member) {
    return {QString::fromUtf8(title), [member](const Row& r) { return Q(r.*member); },
            [member](Row& r, const QVariant& v) { r.*member = S(v); }};
}
template <class Row>
SeriesColumn<Row> Number(const char* title, double Row::*member) {
    return {QString::fromUtf8(title), [member](const Row& r) { return r.*member; },
            [member](Row& r, const QVariant& v) { r.*member = NonNegative(v, r.*member); }};
}
// Like Number, except a zero entry is also ignored, so a quantity of 2 stays 2 when "0" is typed.
template <class Row>
SeriesColumn<Row> Amount(const char* title, double Row::*member) {
    return {QString::fromUtf8(title), [member](const Row& r) { return r.*member; },
            [member](Row& r, const QVariant& v) {
                const double d = NonNegative(v, r.*member);
                if (d > 0) r.*member = d;
            }};
}
// Only 45 or 90 are stored, plus 0 when zero is true; toInt turns unparsable text into 0, so with
// zero set, "abc" stores 0, and without it the member is left unchanged.
template <class Row>
SeriesColumn<Row> Angle(const char* title, int Row::*member, bool zero) {
    return {QString::fromUtf8(title), [member](const Row& r) { return r.*member; },
            [member, zero](Row& r, const QVariant& v) {
                const int a = v.toString().trimmed().toInt();
                if (a == 45 || a == 90 || (zero && a == 0)) r.*member = a;
            }};
}
// Counts below 1 and unparsable text keep the previous count.
template <class Row>
SeriesColumn<Row> Count(const char* title, int Row::*member) {
    return {QString::fromUtf8(title), [member](const Row& r) { return r.*member; },
            [member](Row& r, const QVariant& v) { r.*member = Positive(v, r.*member); }};
}

}  // namespace

// Widgets and models are all created before ReloadList runs at the end, because the first
// ShowSeries it triggers writes into every model and box.
DataCentreWindow::DataCentreWindow(ProfileLibrary& library, MessagePort& messages,
                                   FileDialogPort& files, QWidget* parent)
    : QDialog(parent), library_(library), messages_(messages), files_(files) {
    setObjectName(QStringLiteral("数据中心"));
    setWindowTitle(QStringLiteral("数据中心 - 型材系列库"));
    resize(900, 520);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("系列"));
    left->addWidget(new QLabel(QStringLiteral("系列"), this));
    left->addWidget(list_);
    // Each button's object name is its own label, so it can be found by that text.
    const std::pair<const char*, void (DataCentreWindow::*)()> buttons[] = {
        {"新建系列", &DataCentreWindow::AddSeries},   {"复制系列", &DataCentreWindow::CopySeries},
        {"删除系列", &DataCentreWindow::DeleteSeries}, {"导入JSON", &DataCentreWindow::ImportSeries},
        {"导出JSON", &DataCentreWindow::ExportSeries},
    };
    for (const auto& [text, slot] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        connect(b, &QPushButton::clicked, this, slot);
        left->addWidget(b);
    }
    // Kept usable when the library cannot be reached, so that its place can be corrected.
    auto* where = new QPushButton(QStringLiteral("型材库位置…"), this);
    where->setObjectName(QStringLiteral("型材库位置"));
    where->setToolTip(QString::fromStdString("当前：" + library_.Location().Describe()));
    // When EditLibraryLocation reports a change, the user is only told it applies after the window
    // is reopened; nothing here reloads the library.
    connect(where, &QPushButton::clicked, this, [this] {
        if (EditLibraryLocation(this))
            messages_.Show("数据中心", "型材库位置已更改，重新打开“数据中心”后生效。",
                           MessageButtons::Ok, MessageIcon::Information);
    });
    left->addWidget(where);
    outer->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    // The series' own boxes; hidden on the pages that are not about one series.
    auto* seriesHead = new QWidget(this);
    auto* head = new QHBoxLayout(seriesHead);
    head->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("名称"));
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("说明"));
    head->addWidget(new QLabel(QStringLiteral("名称"), this));
    head->addWidget(name_, 1);
    head->addWidget(new QLabel(QStringLiteral("说明"), this));
    head->addWidget(note_, 2);
    // Adds a labelled narrow box for one double member of current_. On leaving it, a finite number
    // that differs from the stored value is kept and marks the series edited. Anything else is
    // dropped, and the box is always rewritten from current_, so "abc" reverts and "5.0" shows as
    // 5.
    auto lap = [this, head](const char* label, double ProfileSeries::*member) {
        head->addWidget(new QLabel(QString::fromUtf8(label), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(label));
        edit->setMaximumWidth(60);
        head->addWidget(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, member] {
            bool ok = false;
            const double v = edit->text().trimmed().toDouble(&ok);
            if (ok && std::isfinite(v) && v != current_.*member) {
                current_.*member = v;
                Edited();
            }
            edit->setText(QString::number(current_.*member));
        });
        return edit;
    };
    meeting_ = lap("对开搭接", &ProfileSeries::meeting);
    overlap_ = lap("推拉搭接", &ProfileSeries::overlap);
    right->addWidget(seriesHead);
    // textEdited fires only for typing, not for setText, so ShowSeries filling the box does not
    // mark the series edited.
    connect(note_, &QLineEdit::textEdited, this, [this](const QString& t) {
        current_.note = t.toStdString();
        Edited();
    });
    // A rename is taken when the name box is left, so half-typed names are never saved.
    connect(name_, &QLineEdit::editingFinished, this,
            [this] { RenameSeries(name_->text().trimmed().toStdString()); });

    // Each model is built over one vector of current_ with its columns. The rule, glass, hardware
    // and edge models also take a function giving a row's problem text, checked against the whole
    // current_ series.
    profiles_ = std::make_unique<SeriesRowsModel<Profile>>(
        current_.profiles,
        std::vector<SeriesColumn<Profile>>{
            Text<Profile>("代号", &Profile::code), Text<Profile>("名称", &Profile::name),
            Text<Profile>("类别", &Profile::role), Number<Profile>("面宽(mm)", &Profile::faceWidth),
            Number<Profile>("米重(kg/m)", &Profile::weight),
            Number<Profile>("单价(元/m)", &Profile::price),
            Number<Profile>("料长(mm)", &Profile::stockLength)});
    // The first end angle accepts only 45 or 90; the second end angle also accepts 0.
    rules_ = std::make_unique<SeriesRowsModel<PieceRule>>(
        current_.rules,
        std::vector<SeriesColumn<PieceRule>>{
            Text<PieceRule>("构件", &PieceRule::element),
            Text<PieceRule>("开启方式", &PieceRule::opening),
            Text<PieceRule>("型材", &PieceRule::profile), Count<PieceRule>("支数", &PieceRule::pieces),
            Text<PieceRule>("长度公式", &PieceRule::formula),
            Angle<PieceRule>("角度", &PieceRule::angle, false),
            Text<PieceRule>("位置", &PieceRule::mark),
            Angle<PieceRule>("另一端角度(0同上)", &PieceRule::angle2, true),
            Text<PieceRule>("所加强型材", &PieceRule::host)},
        [this](const PieceRule& r) { return Q(RuleProblem(current_, r)); });
    glass_ = std::make_unique<SeriesRowsModel<GlassRule>>(
        current_.glass,
        std::vector<SeriesColumn<GlassRule>>{Text<GlassRule>("开启方式", &GlassRule::opening),
                                             Text<GlassRule>("宽度公式", &GlassRule::width),
                                             Text<GlassRule>("高度公式", &GlassRule::height)},
        [this](const GlassRule& r) { return Q(GlassRuleProblem(current_, r)); });
    // Quantity uses Amount, so it can never be set to zero, while the upper size bound uses Number
    // and accepts 0.
    hardware_ = std::make_unique<SeriesRowsModel<HardwareRule>>(
        current_.hardware,
        std::vector<SeriesColumn<HardwareRule>>{
            Text<HardwareRule>("开启方式", &HardwareRule::opening),
            Text<HardwareRule>("五金", &HardwareRule::item),
            Amount<HardwareRule>("数量", &HardwareRule::quantity),
            Text<HardwareRule>("计量(空为每扇)", &HardwareRule::basis),
            Text<HardwareRule>("单位", &HardwareRule::unit),
            Text<HardwareRule>("尺寸范围(扇宽/扇高)", &HardwareRule::range),
            Number<HardwareRule>("大于(mm)", &HardwareRule::from),
            Number<HardwareRule>("至(mm，0不限)", &HardwareRule::to),
            Text<HardwareRule>("型材", &HardwareRule::profile)},
        [this](const HardwareRule& r) { return Q(RowProblem(current_, r)); });
    // The general row check runs first, and the edge-specific check is consulted only when it
    // found nothing, so each row shows at most one message.
    edges_ = std::make_unique<SeriesRowsModel<EdgeRule>>(
        current_.edges,
        std::vector<SeriesColumn<EdgeRule>>{Text<EdgeRule>("相邻构件", &EdgeRule::neighbour),
                                            Text<EdgeRule>("扣减公式", &EdgeRule::formula)},
        [this](const EdgeRule& r) {
            const std::string row = RowProblem(current_, r);
            return Q(row.empty() ? EdgeRuleProblem(current_, r) : row);
        });

    // Each of the five series pages pairs a model with its add and remove actions; the add actions
    // append rows prefilled with starting values.
    tabs_ = new QTabWidget(this);
    struct Page {
        const char* title;
        QAbstractItemModel* model;
        std::function<void()> add;
        std::function<void(int)> remove;
    };
    const Page pages[] = {
        {"型材", profiles_.get(), [this] { profiles_->AppendRow({"", "", "外框料", 0, 0, 0, 6000}); },
         [this](int r) { profiles_->RemoveRow(r); }},
        {"下料规则", rules_.get(), [this] { rules_->AppendRow({kElementFrame, "", "", 2, "W", 45}); },
         [this](int r) { rules_->RemoveRow(r); }},
        {"玻璃", glass_.get(), [this] { glass_->AppendRow({kOpeningFixed, "W", "H"}); },
         [this](int r) { glass_->RemoveRow(r); }},
        {"五金", hardware_.get(), [this] { hardware_->AppendRow({"平开", "", 1}); },
         [this](int r) { hardware_->RemoveRow(r); }},
        {"边扣减", edges_.get(),
         [this] { edges_->AppendRow({kElementMullion, DefaultEdgeFormula(kElementMullion)}); },
         [this](int r) { edges_->RemoveRow(r); }},
    };
    // Builds a table view and add/remove buttons per page; remove passes the row of that view's
    // current index to the page's remove action.
    for (const Page& page : pages) {
        auto* w = new QWidget(tabs_);
        auto* v = new QVBoxLayout(w);
        auto* view = new QTableView(w);
        view->setModel(page.model);
        view->horizontalHeader()->setStretchLastSection(true);
        v->addWidget(view);
        auto* row = new QHBoxLayout;
        auto* add = new QPushButton(QStringLiteral("添加行"), w);
        auto* remove = new QPushButton(QStringLiteral("删除行"), w);
        connect(add, &QPushButton::clicked, this, page.add);
        connect(remove, &QPushButton::clicked, this,
                [view, drop = page.remove] { drop(view->currentIndex().row()); });
        row->addWidget(add);
        row->addWidget(remove);
        row->addStretch();
        v->addLayout(row);
        tabs_->addTab(w, QString::fromUtf8(page.title));
    }
    // The remnant and price pages come after the five series pages, at indices 5 and 6, which the
    // currentChanged handler below depends on.
    tabs_->addTab(BuildRemnantPage(), QStringLiteral("余料库"));
    tabs_->addTab(BuildPricePage(), QStringLiteral("价格表"));
    // Every model reports cell edits through Edited, so a change in any table marks the whole
    // series dirty.
    auto edited = [this] { Edited(); };
    profiles_->onEdited = edited;
    rules_->onEdited = edited;
    glass_->onEdited = edited;
    hardware_->onEdited = edited;
    edges_->onEdited = edited;
    right->addWidget(tabs_, 1);
    auto* help = new QLabel(
        QStringLiteral("公式可用：W 宽、H 高、L 杆长、N 扇数、框宽、梃宽、扇宽、压线宽、面宽（本行型材）；"
                       "左扣、右扣、上扣、下扣（窗格各边按相邻的外框/竖梃/横梃/拼接扣减，见“边扣减”，"
                       "未列出的按外框面宽、梃面宽/2、拼接处框宽）；始扣、末扣（梃两端）；搭接（对开、推拉"
                       "每处相接的搭接量）；玻宽、玻高（压线）。开启扇、玻璃、压线和五金按扇计算。"),
        this);
    help->setWordWrap(true);
    right->addWidget(help);
    // Pages 0 to 4 are the series tables; on the remnant and price pages the series boxes and
    // formula help are hidden.
    connect(tabs_, &QTabWidget::currentChanged, this, [seriesHead, help](int page) {
        const bool series = page < 5;
        seriesHead->setVisible(series);
        help->setVisible(series);
    });
    outer->addLayout(right, 4);

    // Choosing in the list loads that series unless it is already shown; ShowSeries blocks the
    // list's signals while setting the selection, so this does not loop.
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && text.toStdString() != current_.name) ShowSeries(text.toStdString());
    });
    // With no wanted name, ReloadList falls back to the first series in the library, or an empty
    // series when there is none.
    ReloadList({});
    ReloadRemnants();
    ReloadPrices();
    // The opener has already said why; the window says it too instead of looking empty.
    if (!library_.Ok()) {
        // findChildren is recursive, so every descendant widget except the location button is
        // disabled; the error label is added afterwards.
        for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(w == where);
        setWindowTitle(QStringLiteral("数据中心 - 型材库无法读取"));
        auto* broken = new QLabel(QString::fromStdString(library_.LastError()), this);
        broken->setObjectName(QStringLiteral("型材库无法读取"));
        broken->setWordWrap(true);
        broken->setStyleSheet(QStringLiteral("color: red"));
        right->insertWidget(0, broken);
    }
}

DataCentreWindow::~DataCentreWindow() = default;

// QTableWidget derives from QTableView, so this also finds the tables on the remnant and price
// pages; null when the index has no page.
QTableView* DataCentreWindow::View(int tab) const {
    QWidget* page = tabs_->widget(tab);
    return page ? page->findChild<QTableView*>() : nullptr;
}

void DataCentreWindow::Warn(const std::string& text) {
    messages_.Show("数据中心", text, MessageButtons::Ok, MessageIcon::Warning);
}

// The four problem checks take the whole series, so all are rechecked after any edit; a profile
// change can alter a rule row's message.
void DataCentreWindow::Edited() {
    dirty_ = true;
    rules_->Recheck();
    glass_->Recheck();
    hardware_->Recheck();
    edges_->Recheck();
}

// Returns true without writing when nothing changed or no series is shown. On a conflict the local
// edits are dropped and the library's version is shown, and false still tells the caller not to go
// on.
bool DataCentreWindow::SaveCurrent() {
    if (!dirty_ || current_.name.empty()) return true;
    if (!library_.Save(current_)) {
        if (!library_.Conflict()) {
            Warn(library_.LastError());
            return false;
        }
        // The other user's series is shown so that the edit can be made again on top of it.
        Warn(library_.LastError() + "\n现在显示的是该系列的最新内容。");
        // dirty_ is cleared before ReloadList, otherwise its ShowSeries would try to save the same
        // conflicting edit again.
        dirty_ = false;
        ReloadList(current_.name);
        return false;
    }
    dirty_ = false;
    return true;
}

// Signals are blocked while the list is cleared and refilled, so these changes do not trigger
// ShowSeries.
void DataCentreWindow::ReloadList(const std::string& select) {
    const std::vector<std::string> names = library_.SeriesNames();
    {
        QSignalBlocker block(list_);
        list_->clear();
        for (const std::string& n : names) list_->addItem(Q(n));
    }
    // A wanted name not in the library falls back to the first name, or to an empty series when
    // the library has none.
    std::string chosen = select;
    if (std::find(names.begin(), names.end(), chosen) == names.end())
        chosen = names.empty() ? std::string() : names.front();
    ShowSeries(chosen);
}

void DataCentreWindow::ShowSeries(const std::string& name) {
    // The result is not checked here; SaveCurrent's own warning is the only report of a failed
    // save.
    SaveCurrent();
    // A name the library cannot load gives an empty series.
    current_ = name.empty() ? ProfileSeries{} : library_.Load(name).value_or(ProfileSeries{});
    dirty_ = false;
    profiles_->Reload();
    rules_->Reload();
    glass_->Reload();
    hardware_->Reload();
    edges_->Reload();
    meeting_->setText(QString::number(current_.meeting));
    overlap_->setText(QString::number(current_.overlap));
    name_->setText(Q(current_.name));
    note_->setText(Q(current_.note));
    const QList<QListWidgetItem*> items = list_->findItems(Q(current_.name), Qt::MatchExactly);
    // Blocked so selecting the item does not call ShowSeries again through currentTextChanged.
    QSignalBlocker block(list_);
    if (!items.isEmpty()) list_->setCurrentItem(items.front());
}

void DataCentreWindow::SelectSeries(const std::string& name) { ShowSeries(name); }

// Without a unitsUsing callback, no units are reported; names are joined with "、".
std::string DataCentreWindow::Users(const std::string& series) const {
    const std::vector<std::string> units =
        users_.unitsUsing ? users_.unitsUsing(series) : std::vector<std::string>{};
    std::string text;
    for (const std::string& unit : units) text += (text.empty() ? "" : "、") + unit;
    return text;
}

void DataCentreWindow::RenameSeries(const std::string& wanted) {
    // An empty or unchanged name only restores the box; a name already in the library does the
    // same after a warning.
    if (wanted.empty() || wanted == current_.name) return name_->setText(Q(current_.name));
    const std::vector<std::string> names = library_.SeriesNames();
    if (std::find(names.begin(), names.end(), wanted) != names.end()) {
        Warn("已有名为“" + wanted + "”的系列。");
        return name_->setText(Q(current_.name));
    }
    const std::string old = current_.name;
    bool follow = false;
    // When drawing units use the old name, Yes also renames them, No renames only the library, and
    // Cancel or any other answer restores the box and stops.
    if (const std::string units = Users(old); !units.empty()) {
        const MessageAnswer answer = messages_.Show(
            "数据中心",
            "系列“" + old + "”正被图中的 " + units + " 使用。\n是：这些门窗跟随改名为“" + wanted +
                "”\n否：只改型材库（图中保存的系列副本不变，下料单不受影响）\n取消：不改名",
            MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No)
            return name_->setText(Q(old));
        follow = answer == MessageAnswer::Yes;
    }
    current_.name = wanted;
    // The series is saved under the new name before the old entry is removed; if the save fails,
    // current_ gets its old name back and nothing is removed.
    if (library_.Save(current_)) {
        library_.Remove(old);
        dirty_ = false;
        // The drawing follows only after the library save under the new name succeeded, and only
        // if the follow callback is set.
        if (follow && users_.follow) users_.follow(old, wanted);
    } else {
        current_.name = old;
        Warn(library_.LastError());
    }
    ReloadList(current_.name);
}

// Nothing is added when pending edits fail to save; otherwise the new empty series is written at
// once, then shown.
void DataCentreWindow::AddSeries() {
    if (!SaveCurrent()) return;
    ProfileSeries fresh;
    fresh.name = library_.FreeName("新系列");
    if (!library_.Save(fresh)) return Warn(library_.LastError());
    ReloadList(fresh.name);
}

// The copy is taken after pending edits are saved and has its example flag cleared.
void DataCentreWindow::CopySeries() {
    if (current_.name.empty() || !SaveCurrent()) return;
    ProfileSeries copy = current_;
    copy.name = library_.FreeName(current_.name + " 副本");
    copy.example = false;
    if (!library_.Save(copy)) return Warn(library_.LastError());
    ReloadList(copy.name);
}

// No SaveCurrent here: current_ and dirty_ are cleared before ReloadList, so discarded edits to
// the removed series are not written back.
void DataCentreWindow::DeleteSeries() {
    if (current_.name.empty()) return;
    std::string question = "删除系列“" + current_.name + "”？";
    if (const std::string units = Users(current_.name); !units.empty())
        question = "系列“" + current_.name + "”正被图中的 " + units +
                   " 使用。图中保存了系列副本的门窗仍按副本出下料单，没有副本的将无法计算。\n" + question;
    if (messages_.Show("数据中心", question, MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes)
        return;
    library_.Remove(current_.name);
    current_ = {};
    dirty_ = false;
    ReloadList({});
}

// The file is parsed before SaveCurrent, so an unreadable or invalid file leaves the current
// series and its pending edits as they were.
void DataCentreWindow::ImportSeries() {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.filter = "型材系列（*.json）|*.json";
    request.title = "导入型材系列";
    const std::optional<std::string> path = files_.Show(request);
    if (!path) return;
    QFile file(Q(*path));
    if (!file.open(QIODevice::ReadOnly)) return Warn("无法读取文件 " + *path);
    ProfileSeries series;
    std::string error;
    if (!SeriesFromJson(file.readAll().toStdString(), series, error))
        return Warn("无法导入 " + *path + "：" + error);
    if (!SaveCurrent()) return;
    series.name = library_.FreeName(series.name);
    if (!library_.Save(series)) return Warn(library_.LastError());
    ReloadList(series.name);
}

// Pending edits are saved before export, so the file holds what the library holds; a failed write
// shows the reason from WriteFileSafely.
void DataCentreWindow::ExportSeries() {
    if (current_.name.empty() || !SaveCurrent()) return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = "型材系列（*.json）|*.json";
    request.defaultExtension = "json";
    request.fileName = current_.name;
    request.title = "导出型材系列";
    const std::optional<std::string> path = files_.Show(request);
    if (!path) return;
    const WriteOutcome outcome = WriteFileSafely(*path, SeriesToJson(current_));
    if (!outcome.written) Warn("无法写入文件 " + *path + "：" + outcome.reason);
}

// Every way the dialog closes passes through done, so series edits and prices get a save attempt;
// their results do not stop the dialog from closing.
void DataCentreWindow::done(int result) {
    SaveCurrent();
    SavePrices();
    QDialog::done(result);
}

}  // namespace kandrel
