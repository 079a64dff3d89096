// The 订单信息 window: what is typed becomes one undoable edit with a tidy date, a date that is
// no date is refused with the drawing untouched.
#include "shop/order_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "commands/order_commands.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct OneUnit : test::WiredBench {
    OneUnit() {
        table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
        table.FillReferenceRowIfEmpty(1000, 3000);
    }
    void Type(OrderWindow& w, const char* field, const char* text) {
        w.findChild<QLineEdit*>(QString::fromUtf8(field))->setText(QString::fromUtf8(text));
    }
};

TEST(OrderWindow, StoresTheOrderAsOneUndoableEdit) {
    OneUnit f;
    {
        OrderWindow w(f.bench);
        f.Type(w, "客户", " 华南门窗 ");
        f.Type(w, "订单号", "2026-018");
        f.Type(w, "交货日期", "2026/3/8");
        f.Type(w, "地址", "广州");
        EXPECT_TRUE(w.Apply());
        EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("交货日期"))->text(),
                  QStringLiteral("2026-03-08"));
    }
    const OrderData stored{"华南门窗", "2026-018", "2026-03-08", "广州", ""};
    EXPECT_EQ(ReadOrderData(f.table), stored);
    EXPECT_EQ(f.bench.History().StepCount(), 1);
    EXPECT_EQ(f.bench.History().UndoLabel(), "订单信息");
    EXPECT_TRUE(f.bench.History().Changed());

    // The same order again makes no step; opening shows what is stored.
    OrderWindow again(f.bench);
    EXPECT_EQ(again.Entered(), stored);
    EXPECT_TRUE(again.Apply());
    EXPECT_EQ(f.bench.History().StepCount(), 1);

    ASSERT_TRUE(f.bench.History().Undo());
    EXPECT_TRUE(ReadOrderData(f.table).Empty());
    ASSERT_TRUE(f.bench.History().Redo());
    EXPECT_EQ(ReadOrderData(f.table), stored);
}

TEST(OrderWindow, RefusesADateThatIsNoDateAndChangesNothing) {
    OneUnit f;
    OrderWindow w(f.bench);
    f.Type(w, "订单号", "A-1");
    f.Type(w, "交货日期", "2026-02-30");
    EXPECT_FALSE(w.Apply());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].title, "订单信息");
    EXPECT_EQ(f.messages.shown[0].text, "交货日期应写成 年-月-日，如 2026-12-31。");
    EXPECT_TRUE(ReadOrderData(f.table).Empty());
    EXPECT_EQ(f.bench.History().StepCount(), 0);
    // An order emptied again leaves no cells behind.
    EXPECT_FALSE(StoreOrderData(f.bench, {"客户", "", "", "", ""}));
    EXPECT_FALSE(StoreOrderData(f.bench, {" ", "", "", "", ""}));
    EXPECT_EQ(f.bench.History().StepCount(), 2);
    for (int c = 0; c < f.table.ColumnCount(); ++c)
        if (c != kRefWidth && c != kRefX1 && c != kRefX2) EXPECT_EQ(f.table.Read(0, c), "") << c;
}

}  // namespace
}  // namespace kandrel
