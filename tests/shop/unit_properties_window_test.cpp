// The 门窗特性 window: it shows what is stored, refuses a duplicate 编号 with a message and
// leaves the drawing alone, and stores and repaints on 确定.
#include "shop/unit_properties_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct TwoUnits : test::WiredBench {
    TwoUnits() {
        table.AppendEntity(EntityType::Frame, 100, 50, 300, 200, 1);
        table.FillReferenceRowIfEmpty(100, 300);
        table.AppendEntity(EntityType::Frame, 400, 50, 500, 200, 2);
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

}  // namespace
}  // namespace kandrel
