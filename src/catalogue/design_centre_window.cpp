/*
 * The dialog lists the built-in types followed by the user's stored types, shows the picked one's
 * size, divisions and pane openings as editable controls, and redraws a preview with a problem
 * message after each edit. Reload fills types_ and stored_ from the TypeStore, ShowType rebuilds
 * the per-type controls, and Refresh checks and draws what is entered. Refresh, Insert and
 * ExportCurrentTo all go through Entered, which copies types_[current_] and overlays the division
 * and symbol controls on it. Saving, renaming, deleting and importing change the store first, then
 * call Reload with a name so the list comes back on that type.
 */
#include "catalogue/design_centre_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogue/type_thumbnail.h"
#include "document/frame_shape.h"
#include "document/number_text.h"
#include "document/safe_write.h"
#include "shop/profile_library.h"
#include "ui/ports.h"

namespace kandrel {

using namespace catalogue;

namespace {

// Refresh draws the preview thumbnail two pixels smaller than this, inside the label's box frame.
constexpr int kListPicture = 72;
constexpr int kPreviewPicture = 220;
constexpr const char* kTitle = "设计中心";
// Caption and pattern are separated by "|" for the FileDialogPort request.
constexpr const char* kJsonFilter = "门窗类型（*.json）|*.json";

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Trims the text, so names and entries are compared and saved without surrounding spaces.
std::string S(const QString& s) { return s.trimmed().toStdString(); }

std::optional<double> Size(const QString& text) {
    const std::string t = FoldFullWidth(S(text));
    if (t.empty()) return std::nullopt;
    bool ok = false;
    const double v = QString::fromStdString(t).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

// Builds three columns: the type list with its buttons, then the sizes, divisions and 门窗特性, then
// the preview, problem label and 插入/关闭. store_ is built over the given profile library.
DesignCentreWindow::DesignCentreWindow(const EntityTable& table, int selectedUnit,
                                       ProfileLibrary& library, MessagePort& messages,
                                       FileDialogPort& files, QWidget* parent)
    : QDialog(parent), table_(table), selectedUnit_(selectedUnit), store_(library),
      messages_(messages), files_(files) {
    setWindowTitle(QString::fromUtf8(kTitle));
    auto* outer = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("类型"));
    list_->setIconSize(QSize(kListPicture, kListPicture));
    list_->setMinimumWidth(230);
    left->addWidget(list_, 1);
    // Each caption is also the button's object name, so tests can find the button by its text.
    const std::pair<const char*, void (DesignCentreWindow::*)()> buttons[] = {
        {"图中门窗存为类型…", &DesignCentreWindow::AskSaveUnit},
        {"改名…", &DesignCentreWindow::AskRename},
        {"删除", &DesignCentreWindow::AskDelete},
        {"导入JSON…", &DesignCentreWindow::AskImport},
        {"导出JSON…", &DesignCentreWindow::AskExport},
    };
    for (const auto& [text, slot] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        // Without auto-default these buttons do not take the Enter key, so Enter stays with the
        // default 插入 button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        left->addWidget(b);
    }
    outer->addLayout(left);

    auto* middle = new QVBoxLayout;
    auto* sizes = new QFormLayout;
    width_ = new QLineEdit(this);
    width_->setObjectName(QStringLiteral("宽度"));
    height_ = new QLineEdit(this);
    height_->setObjectName(QStringLiteral("高度"));
    sizes->addRow(QStringLiteral("宽度（毫米）"), width_);
    sizes->addRow(QStringLiteral("高度（毫米）"), height_);
    rise_ = new QLineEdit(this);
    rise_->setObjectName(QStringLiteral("拱高"));
    sizes->addRow(QStringLiteral("拱高（毫米）"), rise_);
    sizesForm_ = sizes;
    middle->addLayout(sizes);
    auto* parts = new QGroupBox(QStringLiteral("分格与开启（分格如 600,* 或留空等分）"), this);
    partsForm_ = new QFormLayout(parts);
    partsBox_ = parts;
    middle->addWidget(parts);
    auto* props = new QGroupBox(QStringLiteral("门窗特性（可不填）"), this);
    auto* propsForm = new QFormLayout(props);
    series_ = new QComboBox(this);
    series_->setEditable(true);
    series_->setObjectName(QStringLiteral("系列"));
    // The empty first item lets the series be left blank. The box is editable, so a series missing
    // from the library can be typed.
    series_->addItem(QString());
    for (const std::string& s : library.SeriesNames()) series_->addItem(Q(s));
    code_ = new QLineEdit(this);
    name_ = new QLineEdit(this);
    glass_ = new QLineEdit(this);
    color_ = new QLineEdit(this);
    propsForm->addRow(QStringLiteral("系列"), series_);
    propsForm->addRow(QStringLiteral("编号"), code_);
    propsForm->addRow(QStringLiteral("名称"), name_);
    propsForm->addRow(QStringLiteral("玻璃"), glass_);
    propsForm->addRow(QStringLiteral("颜色"), color_);
    middle->addWidget(props);
    middle->addStretch(1);
    outer->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    preview_ = new QLabel(this);
    preview_->setFixedSize(kPreviewPicture, kPreviewPicture);
    preview_->setFrameShape(QFrame::Box);
    right->addWidget(preview_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("提示"));
    problem_->setWordWrap(true);
    problem_->setFixedWidth(kPreviewPicture);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    right->addWidget(problem_);
    right->addStretch(1);
    auto* box = new QDialogButtonBox(this);
    QPushButton* insert = box->addButton(QStringLiteral("插入"), QDialogButtonBox::AcceptRole);
    insert->setObjectName(QStringLiteral("插入"));
    insert->setDefault(true);
    box->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    // The dialog closes only when Insert succeeds; otherwise it stays open after the warning.
    connect(insert, &QPushButton::clicked, this, [this] {
        if (Insert()) accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(box);
    outer->addLayout(right);

    // textEdited fires only on user typing, not on setText, so the test setters below call Refresh
    // themselves.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { ShowType(row); });
    connect(width_, &QLineEdit::textEdited, this, [this] { Refresh(); });
    connect(height_, &QLineEdit::textEdited, this, [this] { Refresh(); });
    connect(rise_, &QLineEdit::textEdited, this, [this] { Refresh(); });
    // An empty name matches no type, so the first row, the first built-in type, is shown.
    Reload({});
    resize(860, 620);
}

void DesignCentreWindow::Warn(const std::string& text) {
    messages_.Show(kTitle, text, MessageButtons::Ok, MessageIcon::Warning);
}

// Rebuilds the list from the built-in types plus the store's listing, then selects `select` by
// name, or row 0 when no name matches. A listing error is shown after ShowType, because ShowType's
// Refresh would otherwise overwrite it.
void DesignCentreWindow::Reload(const std::string& select) {
    std::string error;
    stored_ = store_.List(&error);
    types_ = BuiltinTypes();
    for (const StoredType& s : stored_) types_.push_back(s.type);
    // Blocking signals stops clear() and setCurrentRow from calling ShowType against a half-built
    // list; ShowType is then called once directly.
    QSignalBlocker quiet(list_);
    list_->clear();
    int chosen = 0;
    for (size_t i = 0; i < types_.size(); ++i) {
        const UnitType& t = types_[i];
        auto* item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(TypeThumbnail(t.layout, t.width, t.height, kListPicture))),
            Q(t.name + (t.builtin ? "" : "（自定义）")), list_);
        // UserRole keeps the bare name without the （自定义） suffix, which is what SelectType compares
        // against.
        item->setData(Qt::UserRole, Q(t.name));
        if (t.name == select) chosen = static_cast<int>(i);
    }
    list_->setCurrentRow(chosen);
    ShowType(chosen);
    if (!error.empty()) problem_->setText(Q(error));
}

// Matches the current type to a stored one by name, so built-in types give nullptr. The pointer
// points into stored_ and is valid only until the next Reload.
const StoredType* DesignCentreWindow::CurrentStored() const {
    if (current_ < 0 || current_ >= static_cast<int>(types_.size())) return nullptr;
    for (const StoredType& s : stored_)
        if (s.type.name == types_[current_].name) return &s;
    return nullptr;
}

// Keeps the edits in Divisions order and the combos in Leaves order. Entered relies on these
// indices lining up with the same walk over the copied layout. The rise row is shown only for a
// segmental head.
void DesignCentreWindow::ShowType(int index) {
    if (index < 0 || index >= static_cast<int>(types_.size())) return;
    current_ = index;
    UnitType& t = types_[index];
    width_->setText(Q(FormatReal(t.width)));
    height_->setText(Q(FormatReal(t.height)));
    const FrameShape head = ParseFrameShape(t.layout.head);
    rise_->setText(head.head == FrameHead::Segment ? Q(FormatReal(head.rise)) : QString());
    sizesForm_->setRowVisible(rise_, head.head == FrameHead::Segment);
    while (partsForm_->rowCount() > 0) partsForm_->removeRow(0);
    divisionEdits_.clear();
    leafBoxes_.clear();
    for (Layout* d : Divisions(t.layout)) {
        auto* edit = new QLineEdit(Q(d->divisions), partsBox_);
        edit->setPlaceholderText(QStringLiteral("等分"));
        connect(edit, &QLineEdit::textEdited, this, [this] { Refresh(); });
        partsForm_->addRow(Q(DivisionCaption(*d)), edit);
        divisionEdits_.push_back(edit);
    }
    int pane = 0;
    for (Layout* leaf : Leaves(t.layout)) {
        auto* combo = new QComboBox(partsBox_);
        // Each item's data holds the symbol code. A code missing from SymbolChoices gives index
        // -1, and Entered then reads 0 from the empty combo.
        for (const SymbolChoice& c : SymbolChoices()) combo->addItem(QString::fromUtf8(c.name), c.code);
        combo->setCurrentIndex(combo->findData(leaf->symbol));
        // The connection is made after setCurrentIndex, so building the combo does not trigger a
        // Refresh for each pane.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
        partsForm_->addRow(QStringLiteral("格%1").arg(++pane), combo);
        leafBoxes_.push_back(combo);
    }
    Refresh();
}

std::string DesignCentreWindow::CurrentName() const {
    return current_ >= 0 && current_ < static_cast<int>(types_.size()) ? types_[current_].name
                                                                       : std::string();
}

// Starts from the listed type, so the name, width, height and builtin flag stay as stored; the
// size entries are read separately by the callers. The loops stop at the shorter of each pair of
// vectors. Callers must make sure current_ is valid first.
void DesignCentreWindow::Entered(UnitType& type) const {
    type = types_[current_];
    std::vector<Layout*> divisions = Divisions(type.layout);
    for (size_t i = 0; i < divisions.size() && i < divisionEdits_.size(); ++i)
        divisions[i]->divisions = S(divisionEdits_[i]->text());
    std::vector<Layout*> leaves = Leaves(type.layout);
    for (size_t i = 0; i < leaves.size() && i < leafBoxes_.size(); ++i)
        leaves[i]->symbol = leafBoxes_[i]->currentData().toInt();
    // The head is rewritten only when the rise parses above zero. For example, "300" gives
    // FrameShapeText({Segment, 300}); otherwise the stored head text stays.
    if (ParseFrameShape(type.layout.head).head == FrameHead::Segment)
        if (const std::optional<double> rise = Size(rise_->text()); rise && *rise > 0)
            type.layout.head = FrameShapeText({FrameHead::Segment, *rise});
}

bool DesignCentreWindow::RiseShown() const { return !rise_->isHidden(); }

void DesignCentreWindow::SetRise(const std::string& rise) {
    rise_->setText(Q(rise));
    Refresh();
}

// The first failing check wins: width, then height, then a positive rise for segmental heads, then
// BuildUnit's own error. For example, an empty height with a valid width shows only the height
// message.
void DesignCentreWindow::Refresh() {
    if (current_ < 0) return;
    UnitType t;
    Entered(t);
    const std::optional<double> w = Size(width_->text()), h = Size(height_->text());
    std::string problem;
    if (!w) problem = "请输入宽度（毫米）。";
    else if (!h) problem = "请输入高度（毫米）。";
    else if (ParseFrameShape(t.layout.head).head == FrameHead::Segment &&
             !(Size(rise_->text()).value_or(0) > 0))
        problem = "请输入拱高（毫米），须大于0。";
    else problem = BuildUnit(t.layout, *w, *h).error;
    problem_->setText(Q(problem));
    // The picture keeps the type's own size while the entries are wrong.
    const bool good = problem.empty();
    preview_->setPixmap(QPixmap::fromImage(TypeThumbnail(
        good ? t.layout : types_[current_].layout, good ? *w : types_[current_].width,
        good ? *h : types_[current_].height, kPreviewPicture - 2)));
}

// Reads the label back, so this returns whatever Refresh or a Reload error last put there.
std::string DesignCentreWindow::Problem() const { return S(problem_->text()); }

bool DesignCentreWindow::SelectType(const std::string& name) {
    for (int i = 0; i < list_->count(); ++i)
        if (S(list_->item(i)->data(Qt::UserRole).toString()) == name) {
            list_->setCurrentRow(i);
            ShowType(i);
            return true;
        }
    return false;
}

void DesignCentreWindow::SetSize(const std::string& width, const std::string& height) {
    width_->setText(Q(width));
    height_->setText(Q(height));
    Refresh();
}

void DesignCentreWindow::SetDivision(int index, const std::string& text) {
    if (index >= 0 && index < static_cast<int>(divisionEdits_.size())) divisionEdits_[index]->setText(Q(text));
    Refresh();
}

void DesignCentreWindow::SetLeafSymbol(int index, int code) {
    if (index >= 0 && index < static_cast<int>(leafBoxes_.size()))
        leafBoxes_[index]->setCurrentIndex(leafBoxes_[index]->findData(code));
    Refresh();
}

void DesignCentreWindow::SetProperties(const UnitProperties& props) {
    series_->setCurrentText(Q(props.series));
    code_->setText(Q(props.code));
    name_->setText(Q(props.name));
    glass_->setText(Q(props.glass));
    color_->setText(Q(props.color));
}

// Calls Refresh first so Problem matches the current entries. An empty problem means both sizes
// parsed, which is why the later dereferences of Size have values. BuildUnit runs again to get the
// rows to place.
bool DesignCentreWindow::Insert() {
    if (current_ < 0) return false;
    Refresh();
    if (!Problem().empty()) {
        Warn(Problem());
        return false;
    }
    UnitType t;
    Entered(t);
    UnitToPlace unit;
    unit.name = t.name;
    unit.rows = BuildUnit(t.layout, *Size(width_->text()), *Size(height_->text())).rows;
    unit.head = t.layout.head;
    unit.properties.series = S(series_->currentText());
    unit.properties.code = S(code_->text());
    unit.properties.name = S(name_->text());
    unit.properties.glass = S(glass_->text());
    unit.properties.color = S(color_->text());
    // The properties are checked only when some field is filled, and against the number the next
    // unit will get.
    if (!unit.properties.Empty())
        if (auto why = CheckUnitProperties(table_, table_.NextUnitNo(), unit.properties)) {
            Warn(*why);
            return false;
        }
    chosen_ = std::move(unit);
    return true;
}

// Reads the unit's layout and size from the drawing. Each non-empty division text replaces the one
// read at that index. The result must build at its own size before the store takes it as a user
// type.
bool DesignCentreWindow::SaveUnitAsType(int unitNo, const std::string& name, bool proportional,
                                        const std::vector<std::string>& divisions) {
    std::string error;
    double w = 0, h = 0;
    std::optional<Layout> layout = DescribeUnit(table_, unitNo, proportional, error, &w, &h);
    if (!layout) {
        Warn(error);
        return false;
    }
    std::vector<Layout*> nodes = Divisions(*layout);
    for (size_t i = 0; i < nodes.size() && i < divisions.size(); ++i)
        if (!divisions[i].empty()) nodes[i]->divisions = divisions[i];
    const std::string problem = BuildUnit(*layout, w, h).error;
    if (!problem.empty()) {
        Warn(problem);
        return false;
    }
    UnitType type{name, *layout, w, h, false};
    if (!store_.Add(type, error)) {
        Warn(error);
        return false;
    }
    // The name is trimmed the same way as the list's UserRole data, so Reload finds it.
    Reload(S(Q(name)));
    return true;
}

// The name, then one line per division to mark its sizes fixed or proportional.
void DesignCentreWindow::AskSaveUnit() {
    if (!selectedUnit_) {
        Warn("请先在图中选择一樘门窗（框选它的外框），再打开设计中心存为类型。");
        return;
    }
    std::string error;
    // Both readings are made up front so the radio buttons can swap the texts without asking
    // again. They share one error string, so the second reading's message is the one kept.
    std::optional<Layout> proportional = DescribeUnit(table_, selectedUnit_, true, error);
    std::optional<Layout> fixed = DescribeUnit(table_, selectedUnit_, false, error);
    if (!proportional || !fixed) {
        Warn(error);
        return;
    }
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("存为类型"));
    auto* form = new QFormLayout(&ask);
    auto* name = new QLineEdit(Q(store_.FreeName("第" + FormatInt(selectedUnit_) + "樘的类型")), &ask);
    name->setObjectName(QStringLiteral("类型名称"));
    form->addRow(QStringLiteral("类型名称"), name);
    auto* byShare = new QRadioButton(QStringLiteral("按比例（随总尺寸缩放）"), &ask);
    auto* bySize = new QRadioButton(QStringLiteral("固定尺寸（最大一格取余下的尺寸）"), &ask);
    byShare->setChecked(true);
    form->addRow(byShare);
    form->addRow(bySize);
    std::vector<QLineEdit*> edits;
    std::vector<Layout*> shares = Divisions(*proportional), sizes = Divisions(*fixed);
    for (size_t i = 0; i < shares.size(); ++i) {
        auto* edit = new QLineEdit(Q(shares[i]->divisions), &ask);
        edit->setPlaceholderText(QStringLiteral("等分"));
        form->addRow(Q(DivisionCaption(*shares[i])), edit);
        edits.push_back(edit);
    }
    // The reference captures are valid because exec() is modal and these locals outlive it.
    // Toggling overwrites anything typed into the lines.
    connect(bySize, &QRadioButton::toggled, &ask, [&](bool on) {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->setText(Q((on ? sizes : shares)[i]->divisions));
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    connect(box, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(box);
    if (ask.exec() != QDialog::Accepted) return;
    std::vector<std::string> texts;
    for (QLineEdit* e : edits) texts.push_back(S(e->text()));
    // An emptied line means equal parts, which an empty entry would not say.
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].empty()) {
            std::string stars;
            // Builds one star per part, so a division of three parts gives "*,*,*".
            for (size_t k = 0; k < shares[i]->parts.size(); ++k) stars += k ? ",*" : "*";
            texts[i] = stars;
        }
    // The choice of reading comes from the radio button; SaveUnitAsType reads the unit again with
    // that choice.
    SaveUnitAsType(selectedUnit_, S(name->text()), byShare->isChecked(), texts);
}

// Built-in types cannot be renamed. On failure the list is reloaded on the old name; on success it
// is reloaded on the trimmed new name.
bool DesignCentreWindow::RenameCurrent(const std::string& to) {
    const StoredType* s = CurrentStored();
    if (!s) {
        Warn("内置类型不能改名，可以先存为自己的类型。");
        return false;
    }
    std::string error;
    if (!store_.Rename(*s, to, error)) {
        Warn(error);
        Reload(s->type.name);
        return false;
    }
    Reload(S(Q(to)));
    return true;
}

void DesignCentreWindow::AskRename() {
    if (!CurrentStored()) {
        Warn("内置类型不能改名，可以先存为自己的类型。");
        return;
    }
    bool ok = false;
    const QString to = QInputDialog::getText(this, QStringLiteral("类型改名"), QStringLiteral("新名称"),
                                             QLineEdit::Normal, Q(CurrentName()), &ok);
    if (ok) RenameCurrent(S(to));
}

bool DesignCentreWindow::DeleteCurrent() {
    const StoredType* s = CurrentStored();
    if (!s) {
        Warn("内置类型不能删除。");
        return false;
    }
    std::string error;
    // The name is copied because `s` points into stored_, which Reload replaces.
    const std::string name = s->type.name;
    if (!store_.Remove(*s, error)) {
        Warn(error);
        Reload(name);
        return false;
    }
    // After a delete the selection goes back to the first type.
    Reload({});
    return true;
}

void DesignCentreWindow::AskDelete() {
    if (!CurrentStored()) {
        Warn("内置类型不能删除。");
        return;
    }
    if (messages_.Show(kTitle, "删除类型“" + CurrentName() + "”？", MessageButtons::YesNo,
                       MessageIcon::Question) == MessageAnswer::Yes)
        DeleteCurrent();
}

// Each imported type takes a free name through FreeName before Add. The first failing Add stops
// the loop, but the types already added stay in the store. The result is true when at least one
// type was added, and that last one is selected; an empty import returns false without a warning.
bool DesignCentreWindow::ImportFrom(const std::string& path) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Warn("无法读取文件 " + path);
        return false;
    }
    std::string error;
    const auto types = TypesFromJson(file.readAll().toStdString(), error);
    if (!types) {
        Warn("无法导入 " + path + "：" + error);
        return false;
    }
    std::string last;
    for (UnitType t : *types) {
        t.name = store_.FreeName(t.name);
        if (!store_.Add(t, error)) {
            Warn(error);
            break;
        }
        last = t.name;
    }
    Reload(last);
    return !last.empty();
}

void DesignCentreWindow::AskImport() {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.filter = kJsonFilter;
    request.title = "导入门窗类型";
    if (const auto path = files_.Show(request)) ImportFrom(*path);
}

// Writes a one-element JSON array of the entered divisions and symbols, with the type's name and
// its stored width and height, not the size entries.
bool DesignCentreWindow::ExportCurrentTo(const std::string& path) {
    if (current_ < 0) return false;
    UnitType t;
    Entered(t);
    const WriteOutcome outcome = WriteFileSafely(path, TypesToJson({t}));
    if (!outcome.written) Warn("无法写入文件 " + path + "：" + outcome.reason);
    return outcome.written;
}

// The suggested file name is the current type's name, with json as the default extension.
void DesignCentreWindow::AskExport() {
    if (current_ < 0) return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = kJsonFilter;
    request.defaultExtension = "json";
    request.fileName = CurrentName();
    request.title = "导出门窗类型";
    if (const auto path = files_.Show(request)) ExportCurrentTo(*path);
}

}  // namespace kandrel
