// The 风压计算 and 热工计算 windows on a drawn unit: results follow the inputs, the verdict
// flips, the report is exported through the file dialog, the library values are edited, and
// the 工具 menu opens them on the selected unit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "drawn_unit.h"
#include "engineering/library_values_window.h"
#include "engineering/thermal_window.h"
#include "engineering/wind_load_window.h"

namespace kandrel {
namespace {

struct Windows : test::DrawnUnit {
    test::ExampleLibrary lib;
    Windows() {
        Frame(1500, 1800);
        Mullion(750, 900);
        Properties("示例60平开窗", "5+12A+5");
    }
    static QPushButton* Button(QWidget& w, const char* text) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text)) return b;
        return nullptr;
    }
};

TEST(CheckWindows, WindWindowFollowsItsInputsAndExportsTheReport) {
    Windows f;
    WindLoadWindow w(f.bench, f.lib.library, 1);
    ASSERT_TRUE(w.Result());
    EXPECT_NEAR(w.Result()->pressure.wk, 0.9065, 1e-3);
    QTableWidget* members = w.Members();
    ASSERT_EQ(members->rowCount(), 1);
    EXPECT_EQ(members->item(0, 0)->text(), QStringLiteral("竖梃1"));
    EXPECT_EQ(members->item(0, 9)->text(), QStringLiteral("满足"));
    EXPECT_EQ(w.Verdict()->text(), QStringLiteral("全部杆件满足要求"));

    // Terrain B at the same height raises wk; a typed wk the bar cannot carry fails it.
    w.terrain->setCurrentText(QStringLiteral("B"));
    EXPECT_GT(w.Result()->pressure.wk, 1.0);
    w.typeWk->setChecked(true);
    EXPECT_FALSE(w.height->isEnabled());
    w.wk->setValue(2.0);
    EXPECT_EQ(members->item(0, 9)->text(), QStringLiteral("不满足"));
    EXPECT_EQ(members->item(0, 10)->text(), QStringLiteral("T60B 示例加强中梃"));
    EXPECT_EQ(w.Verdict()->text(), QStringLiteral("有杆件不满足要求"));

    QTemporaryDir out;
    const std::string path = out.filePath(QStringLiteral("风压.pdf")).toStdString();
    f.fileDialog.answers.push_back(path);
    Windows::Button(w, "导出PDF…")->click();
    ASSERT_EQ(f.fileDialog.requests.size(), 1u);
    EXPECT_EQ(f.fileDialog.requests[0].defaultExtension, "pdf");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_NE(f.commandLog.text.find(path), std::string::npos);
    // A folder that cannot be written: said, not silently dropped.
    EXPECT_FALSE(w.ExportTo(out.filePath(QStringLiteral("无/此/目录.docx")).toStdString()));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("无法写入"), std::string::npos);
}

// The inputs of the last use come back the next time; a glass chosen for one unit does not.
TEST(CheckWindows, InputsAreRememberedBetweenUses) {
    Windows f;
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("kandrel.ini")), QSettings::IniFormat);
    {
        WindLoadWindow w(f.bench, f.lib.library, 1, nullptr, &settings);
        w.w0->setValue(0.55);
        w.terrain->setCurrentText(QStringLiteral("B"));
        w.height->setValue(45);
        w.single->setValue(120);
        w.typeWk->setChecked(true);
        w.wk->setValue(1.5);
        w.reject();
    }
    {
        WindLoadWindow w(f.bench, f.lib.library, 1, nullptr, &settings);
        EXPECT_DOUBLE_EQ(w.w0->value(), 0.55);
        EXPECT_EQ(w.terrain->currentText(), QStringLiteral("B"));
        EXPECT_DOUBLE_EQ(w.height->value(), 45);
        EXPECT_DOUBLE_EQ(w.single->value(), 120);
        EXPECT_TRUE(w.typeWk->isChecked());
        ASSERT_TRUE(w.Result());
        EXPECT_DOUBLE_EQ(w.Result()->pressure.wk, 1.5);  // the result follows what came back
    }
    {
        ThermalWindow w(f.bench, f.lib.library, 1, nullptr, &settings);
        w.glass->setCurrentText(QStringLiteral("5+12A+5 Low-E"));
        w.useTarget->setChecked(true);
        w.target->setValue(1.8);
        w.accept();
    }
    ThermalWindow w(f.bench, f.lib.library, 1, nullptr, &settings);
    EXPECT_TRUE(w.useTarget->isChecked());
    EXPECT_DOUBLE_EQ(w.target->value(), 1.8);
    EXPECT_EQ(w.glass->currentIndex(), 0);
    ASSERT_TRUE(w.Result().input.targetU);
    EXPECT_DOUBLE_EQ(*w.Result().input.targetU, 1.8);
    // Without settings nothing is read or kept.
    WindLoadWindow plain(f.bench, f.lib.library, 1);
    EXPECT_DOUBLE_EQ(plain.w0->value(), WindInput{}.w0);
}

TEST(CheckWindows, ThermalWindowTakesTheUnitsGlassOrAnotherAndATarget) {
    Windows f;
    ThermalWindow w(f.bench, f.lib.library, 1);
    EXPECT_TRUE(w.Result().Complete());
    EXPECT_DOUBLE_EQ(w.Result().ug, 2.8);  // the unit's 5+12A+5
    // Fields of 650 × 1680: (2.184 × 1.8 + 0.516 × 3.0 + 9.32 × 0.08) / 2.7.
    w.glass->setCurrentText(QStringLiteral("5+12A+5 Low-E"));
    EXPECT_NEAR(w.Result().uw, 2.3055, 2.3055e-3);
    w.useTarget->setChecked(true);
    w.target->setValue(2.3);
    EXPECT_FALSE(w.Result().Passes());
    EXPECT_TRUE(w.Verdict()->text().endsWith(QStringLiteral("不满足")));
    w.target->setValue(2.4);
    EXPECT_TRUE(w.Verdict()->text().endsWith(QStringLiteral("满足")));
    EXPECT_TRUE(w.Result().Passes());
}

TEST(CheckWindows, LibraryValuesAreEditedCheckedAndSaved) {
    Windows f;
    {
        LibraryValuesWindow w(f.lib.library, f.messages);
        QTableWidget* sections = w.Table(0);
        ASSERT_GT(sections->rowCount(), 1);
        int t60 = -1;
        for (int r = 0; r < sections->rowCount(); ++r)
            if (sections->item(r, 0)->text() == QStringLiteral("示例60平开窗") &&
                sections->item(r, 1)->text() == QStringLiteral("T60"))
                t60 = r;
        ASSERT_GE(t60, 0);
        sections->item(t60, 2)->setText(QStringLiteral("不是数"));
        EXPECT_FALSE(w.Save());
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_NE(f.messages.shown[0].text.find("不是数"), std::string::npos);
        sections->item(t60, 2)->setText(QStringLiteral("450000"));
        EXPECT_TRUE(w.Save());
    }
    const EngineeringValues v = LoadEngineeringValues(f.lib.library);
    ASSERT_TRUE(v.Section("示例60平开窗", "T60"));
    EXPECT_DOUBLE_EQ(v.Section("示例60平开窗", "T60")->inertia, 450000);
    EXPECT_EQ(v.glass, f.lib.values.glass);  // the other tables as they were
}

}  // namespace
}  // namespace kandrel
