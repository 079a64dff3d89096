// The order on the drawing: row 0's five cells, absent from a drawing that never had one, kept
// through the drawing file beside the unit properties and the view, and the delivery date rule.
#include <gtest/gtest.h>

#include "document/drawing_file.h"
#include "document/order_data.h"
#include "document/unit_properties.h"

namespace kandrel {
namespace {

EntityTable TwoUnits() {
    EntityTable t;
    t.FillReferenceRowIfEmpty(100, 1300);
    t.AppendEntity(EntityType::Frame, 100, 50, 1300, 1550, 1);
    t.AppendEntity(EntityType::Mullion, 700, 50, 700, 1550, 1);
    t.AppendEntity(EntityType::Frame, 1500, 50, 2400, 2150, 2);
    t.AppendText(10, 10, "说明", 0, 9);
    return t;
}

const OrderData kOrder{"华南门窗有限公司", "2026-018", "2026-12-31", "广州市天河区某路 8 号",
                       "北立面先交"};

TEST(OrderData, ADrawingThatNeverHadAnOrderKeepsItsBytes) {
    EntityTable t = TwoUnits();
    const ViewTransform view{2.5, 40, -30};
    const std::string before = DrawingToBytes(t, view);
    EXPECT_TRUE(ReadOrderData(t).Empty());
    WriteOrderData(t, OrderData{});
    EXPECT_EQ(DrawingToBytes(t, view), before);
    // Set and cleared again: the same bytes as never set.
    WriteOrderData(t, kOrder);
    EXPECT_NE(DrawingToBytes(t, view), before);
    WriteOrderData(t, OrderData{});
    EXPECT_EQ(DrawingToBytes(t, view), before);
}

TEST(OrderData, RoundTripsThroughTheFileBesideUnitPropertiesAndTheView) {
    EntityTable t = TwoUnits();
    ASSERT_TRUE(WriteUnitProperties(t, 1, {"C1", "平开窗", "示例60平开窗", 2, "", "白", ""}));
    WriteOrderData(t, kOrder);
    const ViewTransform view{2.5, 40, -30};
    const std::string saved = DrawingToBytes(t, view);

    EntityTable reopened;
    ViewTransform reopenedView;
    ASSERT_EQ(LoadDrawingFromBytes(reopened, reopenedView, saved), 1);
    EXPECT_EQ(ReadOrderData(reopened), kOrder);
    EXPECT_EQ(ReadUnitProperties(reopened, 1).code, "C1");
    EXPECT_DOUBLE_EQ(reopenedView.x, view.x);
    EXPECT_DOUBLE_EQ(reopenedView.y, view.y);
    // In the view of millimetres as pixels a save after an open is the same file.
    const std::string plain = DrawingToBytes(reopened, ViewTransform{});
    EntityTable again;
    ViewTransform againView;
    ASSERT_EQ(LoadDrawingFromBytes(again, againView, plain), 1);
    EXPECT_EQ(DrawingToBytes(again, againView), plain);
    // The drawing itself is untouched: the reference row still gives its width, no new unit.
    EXPECT_EQ(reopened.NextUnitNo(), 3);
    EXPECT_EQ(reopened.ReadReal(0, kRefWidth), 120);

    // Taking the unit properties away leaves the order (row 0 holds no property column).
    ASSERT_TRUE(WriteUnitProperties(reopened, 1, UnitProperties{}));
    EXPECT_EQ(reopened.ColumnCount(), kEntityColumns);
    EXPECT_EQ(ReadOrderData(reopened), kOrder);
}

TEST(OrderData, DeliveryDatesAreRealDatesWrittenOneWay) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"", ""},
        {"2026-12-31", "2026-12-31"},
        {"2026/1/5", "2026-01-05"},
        {"2026.02.09", "2026-02-09"},
        {"2028-02-29", "2028-02-29"},
        {"2026-02-29", std::nullopt},
        {"2100-02-29", std::nullopt},
        {"2000-02-29", "2000-02-29"},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"26-12-31", std::nullopt},
        {"2026-12", std::nullopt},
        {"2026-12-31-1", std::nullopt},
        {"2026-1x-01", std::nullopt},
        {"2026年12月31日", std::nullopt},
        {"12月底", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(NormalisedDeliveryDate(text), expected) << text;
    OrderData bad = kOrder;
    bad.delivery = "下周";
    EXPECT_EQ(CheckOrderData(bad), "交货日期应写成 年-月-日，如 2026-12-31。");
    EXPECT_FALSE(CheckOrderData(kOrder));
}

TEST(OrderData, ReportLinesNameOnlyTheFilledFields) {
    EXPECT_EQ(OrderLine(kOrder),
              "订单号：2026-018  客户：华南门窗有限公司  交货日期：2026-12-31  "
              "地址：广州市天河区某路 8 号  备注：北立面先交");
    EXPECT_EQ(OrderTitle(kOrder), "2026-018 华南门窗有限公司");
    EXPECT_EQ(OrderLine(OrderData{"", "A7", "", "", ""}), "订单号：A7");
    EXPECT_EQ(OrderTitle(OrderData{"某客户", "", "", "", ""}), "某客户");
    EXPECT_EQ(OrderLine(OrderData{}), "");
}

}  // namespace
}  // namespace kandrel
