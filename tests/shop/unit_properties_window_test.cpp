// The 门窗特性 window: it shows what is stored, refuses a duplicate 编号 with a message and
// leaves the drawing alone, and stores and repaints on 确定.
#include "shop/unit_properties_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct TwoUnits : test::WiredBench {
    TwoUnits() {
        table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
        table.FillReferenceRowIfEmpty(1000, 3000);
        table.AppendEntity(EntityType::Frame, 4000, 500, 5000, 2000, 2);
    }
};

TEST(UnitPropertiesWindow, StoresWhatWasTypedAndRefusesADuplicateCode) {
    TwoUnits f;
    {
        UnitPropertiesWindow w(f.bench, 1, {"示例60平开", "示例80推拉"});
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("系列"))->count(), 3);
        w.findChild<QLineEdit*>(QStringLiteral("编号"))->setText(QStringLiteral(" C1 "));
        w.findChild<QComboBox*>(QStringLiteral("系列"))->setCurrentIndex(1);
        w.findChild<QSpinBox*>(QStringLiteral("樘数"))->setValue(2);
        w.findChild<QLineEdit*>(QStringLiteral("玻璃"))->setText(QStringLiteral("5+12A+5"));
        EXPECT_TRUE(w.Apply());
    }
    EXPECT_EQ(ReadUnitProperties(f.table, 1),
              (UnitProperties{"C1", "", "示例60平开", 2, "5+12A+5", "", ""}));
    EXPECT_GE(f.panel.refreshes, 1);

    const std::string before(f.table.Read(2, kUnitCode));
    UnitPropertiesWindow second(f.bench, 2, {});
    second.findChild<QLineEdit*>(QStringLiteral("编号"))->setText(QStringLiteral("C1"));
    EXPECT_FALSE(second.Apply());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, "编号 C1 已被第 1 樘门窗使用。");
    EXPECT_EQ(f.table.Read(2, kUnitCode), before);

    // Opening again shows the stored values.
    UnitPropertiesWindow again(f.bench, 1, {});
    EXPECT_EQ(again.Entered().count, 2);
    EXPECT_EQ(again.Entered().series, "示例60平开");
}

// Each pane of the unit has its box; checked panes are stored as panels with their Up, and
// panels without an Up are refused.
TEST(UnitPropertiesWindow, MarksPanesAsOpaquePanels) {
    TwoUnits f;
    f.table.AppendEntity(EntityType::Mullion, 2000, 500, 2000, 2000, 1);
    UnitPropertiesWindow w(f.bench, 1, {});
    ASSERT_EQ(w.findChildren<QCheckBox*>().size(), 2);
    w.findChild<QLineEdit*>(QStringLiteral("编号"))->setText(QStringLiteral("C1"));
    w.findChild<QCheckBox*>(QStringLiteral("不透明板-格2"))->setChecked(true);
    EXPECT_FALSE(w.Apply());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("Up"), std::string::npos);
    EXPECT_EQ(ReadUnitProperties(f.table, 1).panels, "");
    w.findChild<QLineEdit*>(QStringLiteral("板Up"))->setText(QStringLiteral("0.8"));
    ASSERT_TRUE(w.Apply());
    EXPECT_EQ(ReadUnitProperties(f.table, 1).panels, "2");
    EXPECT_EQ(ReadUnitProperties(f.table, 1).panelU, "0.8");

    UnitPropertiesWindow again(f.bench, 1, {});
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("不透明板-格1"))->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("不透明板-格2"))->isChecked());
    // Unchecking the last panel drops its Up too.
    again.findChild<QCheckBox*>(QStringLiteral("不透明板-格2"))->setChecked(false);
    ASSERT_TRUE(again.Apply());
    EXPECT_EQ(ReadUnitProperties(f.table, 1).panelU, "");
}

}  // namespace
}  // namespace kandrel
