/*
 * Builds one status-bar button and one key per row of kPanes, and keeps three things in step: the
 * drawing state's snap modes, the stored settings and the buttons' look. A click or key runs
 * Toggle, and a right click on the grid button runs AskGridStep. Both change the state through the
 * snap commands, store the whole SnapModes, redraw every button and then run the changed callback.
 * The constructor loads the stored modes first, so the first ShowModes draws them.
 */
#include "app/snap_panes.h"

#include <QInputDialog>
#include <QLocale>
#include <QMainWindow>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include "document/number_text.h"

namespace kandrel {

namespace {

struct PaneRow {
    SnapSwitch which;
    Qt::Key key;
    const char* objectName;
    const char* tip;
};

// One row per switch; each switch's key and object name come from here, and ShowModes extends the
// grid row's tip with the step.
const PaneRow kPanes[] = {
    {SnapSwitch::Object, Qt::Key_F3, "snapObject",
     "对象捕捉（F3）：捕捉外框角点、梃和线的端点、中点、交点及圆心"},
    {SnapSwitch::Ortho, Qt::Key_F8, "snapOrtho",
     "正交（F8）：直线、移动、复制的第二点取水平或竖直方向"},
    {SnapSwitch::Grid, Qt::Key_F9, "snapGrid", "栅格捕捉（F9）"},
};

// The result is used as a slot of panes_, which has three entries, so each switch's value must be
// 0, 1 or 2.
int Index(SnapSwitch which) { return static_cast<int>(which); }

}  // namespace

SnapPanes::SnapPanes(Workbench& bench, UserSettings& settings, QMainWindow* window,
                     std::function<void()> changed)
    : QObject(window),
      bench_(bench),
      settings_(settings),
      window_(window),
      changed_(std::move(changed)) {
    bench_.state.snap = settings_.Snap();
    for (const PaneRow& row : kPanes) {
        auto* pane = new QToolButton(window);
        pane->setObjectName(QString::fromLatin1(row.objectName));
        pane->setCheckable(true);
        pane->setAutoRaise(true);
        pane->setFocusPolicy(Qt::NoFocus);
        pane->setToolTip(QString::fromUtf8(row.tip));
        const SnapSwitch which = row.which;
        // The button flips itself on a click; the state follows the button.
        connect(pane, &QToolButton::clicked, this, [this, which] { Toggle(which); });
        window->statusBar()->addPermanentWidget(pane);
        panes_[Index(which)] = pane;

        auto* key = new QShortcut(QKeySequence(row.key), window);
        // The shortcut is named by the key's text, so the F3 key's object is named "F3".
        key->setObjectName(QKeySequence(row.key).toString());
        connect(key, &QShortcut::activated, this, [this, which] { Toggle(which); });
    }
    // Only the grid button gets a context menu, and it is used solely to ask for the step.
    QToolButton* grid = Pane(SnapSwitch::Grid);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this] { AskGridStep(); });
    ShowModes();
}

QToolButton* SnapPanes::Pane(SnapSwitch which) const { return panes_[Index(which)]; }

void SnapPanes::Toggle(SnapSwitch which) {
    ToggleSnap(bench_, which);
    settings_.SetSnap(bench_.state.snap);
    ShowModes();
    if (changed_) changed_();
}

void SnapPanes::AskGridStep() {
    QInputDialog dialog(window_);
    dialog.setObjectName(QStringLiteral("gridStepDialog"));
    dialog.setWindowTitle(QStringLiteral("栅格"));
    dialog.setLabelText(QString::fromUtf8(kGridStepQuestion));
    dialog.setInputMode(QInputDialog::DoubleInput);
    // Millimetres are typed with a point whatever the desktop's language.
    dialog.setLocale(QLocale::c());
    // The range limits what can be typed, but SetGridStep can still refuse the value; then nothing
    // is stored or redrawn.
    dialog.setDoubleRange(kSmallestGridStep, kLargestGridStep);
    dialog.setDoubleDecimals(2);
    dialog.setDoubleValue(bench_.state.snap.gridStep);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted) return;
    if (!SetGridStep(bench_, dialog.doubleValue())) return;
    settings_.SetSnap(bench_.state.snap);
    ShowModes();
    if (changed_) changed_();
}

// On is shown pressed and in bold, off flat and greyed.
void SnapPanes::ShowModes() {
    const SnapModes& modes = bench_.state.snap;
    for (const PaneRow& row : kPanes) {
        QToolButton* pane = Pane(row.which);
        const bool on = SnapIsOn(modes, row.which);
        QString text = QString::fromUtf8(SnapSwitchName(row.which));
        if (row.which == SnapSwitch::Grid) {
            // The grid button shows its name, a space and the step, and its tip gains the step in
            // millimetres.
            const QString step = QString::fromStdString(FormatReal(modes.gridStep));
            text += QLatin1Char(' ') + step;
            pane->setToolTip(QString::fromUtf8(row.tip) +
                             QStringLiteral("：间距 %1 毫米，右击设置间距").arg(step));
        }
        pane->setText(text);
        pane->setChecked(on);
        QFont font = pane->font();
        font.setBold(on);
        pane->setFont(font);
        // Off reads as the scheme's greyed text, on as its normal text.
        const QPalette scheme = window_->palette();
        QPalette palette = pane->palette();
        palette.setColor(
            QPalette::ButtonText,
            scheme.color(on ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        pane->setPalette(palette);
    }
}

}  // namespace kandrel
