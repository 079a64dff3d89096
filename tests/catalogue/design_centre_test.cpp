// The user's types in the library (kept, renamed, deleted; a stale list refused) and the
// 设计中心 window driven as a user would: pick, size, divide, insert, keep a drawn unit,
// export and import.
#include "catalogue/design_centre_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "catalogue/type_store.h"
#include "shop/profile_library.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

using namespace catalogue;

// Member order matters: `path` is built from `dir` and `library` from `path`, so the declarations
// must stay in this order. The temporary directory, and the library file in it, go away when the
// fixture is destroyed.
struct Library {
    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("profiles.sqlite")).toStdString();
    ProfileLibrary library{path};
};

// The store refuses a duplicate name and a built-in name. FreeName proposes a "(2)" suffix for a
// taken name. A StoredType copied before a rename no longer matches the store, so renaming or
// removing through that copy fails.
TEST(TypeStore, KeepsRenamesAndDeletesAndRefusesAStaleList) {
    Library l;
    ASSERT_TRUE(l.library.Ok()) << l.library.LastError();
    TypeStore store(l.library);
    std::string error;
    // The test starts from the third built-in type's layout and overrides its first division with
    // a fixed 700 followed by "*" for the rest.
    UnitType type{"我的窗", BuiltinTypes()[2].layout, 1600, 1300, false};
    type.layout.divisions = "700,*";
    ASSERT_TRUE(store.Add(type, error)) << error;
    // Adding the same name a second time fails and leaves the reason in `error`.
    EXPECT_FALSE(store.Add(type, error));
    EXPECT_NE(error.find("已有名为“我的窗”"), std::string::npos);
    // "门" belongs to a built-in type, so it is refused even though the store holds nothing by that
    // name.
    EXPECT_FALSE(store.Add({"门", type.layout, 900, 2100, false}, error));  // a built-in name
    EXPECT_EQ(store.FreeName("我的窗"), "我的窗(2)");

    // Only the one added type is listed; built-in types do not come back from List.
    std::vector<StoredType> list = store.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, type);

    // Another window renamed it meanwhile: this one's list is stale.
    const StoredType stale = list[0];
    // Renaming through the fresh entry succeeds, and after that `stale` no longer matches what is
    // stored.
    ASSERT_TRUE(store.Rename(list[0], "南立面窗", error)) << error;
    EXPECT_FALSE(store.Rename(stale, "北立面窗", error));
    EXPECT_NE(error.find("已被修改或删除"), std::string::npos);
    // Remove checks the entry the same way Rename does, so the stale copy cannot delete the
    // renamed type.
    EXPECT_FALSE(store.Remove(stale, error));

    list = store.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type.name, "南立面窗");
    // A rename changes only the name; the layout comes back equal.
    EXPECT_EQ(list[0].type.layout, type.layout);
    ASSERT_TRUE(store.Remove(list[0], error));
    EXPECT_TRUE(store.List().empty());
}

// The test drops the types table and lowers user_version by one to stand for an older library.
// Reopening must raise the version to the current one and recreate the table, which the Add at the
// end proves.
TEST(TypeStore, ALibraryOfTheLastVersionGainsTheTable) {
    Library l;
    {
        // The inner scope ends the query before the library is opened a second time.
        QSqlQuery q(QSqlDatabase::database(QString::fromStdString(l.library.Connection())));
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE types")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1")
                               .arg(ProfileLibrary::CurrentSchemaVersion() - 1)));
    }
    ProfileLibrary again(l.path);
    ASSERT_TRUE(again.Ok()) << again.LastError();
    EXPECT_EQ(again.SchemaVersion(), ProfileLibrary::CurrentSchemaVersion());
    std::string error;
    EXPECT_TRUE(TypeStore(again).Add({"升级后", Layout{5, true, "", {}}, 900, 900, false}, error)) << error;
}

// The fixture bundles a library, an empty drawing and fake message and file-dialog ports. Open
// builds the window on them with the given unit number; the tests pass 1 when the drawing holds a
// unit.
struct Window {
    Library l;
    EntityTable table;
    test::FakeMessages messages;
    test::FakeFileDialog files;
    // Reset readies the table (row 0 is the reference row) before any unit is appended.
    Window() { table.Reset(); }
    std::unique_ptr<DesignCentreWindow> Open(int selectedUnit = 0) {
        return std::make_unique<DesignCentreWindow>(table, selectedUnit, l.library, messages, files);
    }
};

// An entered division list that does not match the pane count blocks Insert, and the blocking
// problem is shown as exactly one message.
TEST(DesignCentre, EnteredSizesDivisionsAndOpeningsBuildTheChosenUnit) {
    Window f;
    auto w = f.Open();
    ASSERT_TRUE(w->SelectType("三扇平开窗"));
    w->SetSize("2100", "1500");
    w->SetDivision(0, "600,*");
    // "600,*" gives two entries where three panes need three.
    EXPECT_EQ(w->Problem(), "宽度分格（3格）应有3项（用逗号分开），现有2项。");
    EXPECT_FALSE(w->Insert());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, w->Problem());
    w->SetDivision(0, "600,*,600");
    // Symbol 7 on the third leaf turns that leaf's row into the ApexTop spanning 1500 to 2100 that
    // row 5 checks.
    w->SetLeafSymbol(2, 7);
    UnitProperties props;
    props.code = "C3";
    props.glass = "5+12A+5";
    w->SetProperties(props);
    EXPECT_EQ(w->Problem(), "");
    ASSERT_TRUE(w->Insert());
    const UnitToPlace& chosen = *w->Chosen();
    EXPECT_EQ(chosen.name, "三扇平开窗");
    EXPECT_EQ(chosen.properties, props);
    ASSERT_EQ(chosen.rows.size(), 6u);
    // 2100 less 600 on each side leaves 900 in the middle, so the second mullion stands at 600 +
    // 900 = 1500.
    EXPECT_EQ(chosen.rows[2], (BuiltRow{EntityType::Mullion, 1500, 0, 1500, 1500}));
    EXPECT_EQ(chosen.rows[5], (BuiltRow{EntityType::ApexTop, 1500, 0, 2100, 1500}));

    // An unparsable height brings a problem back even after a successful insert.
    w->SetSize("2100", "abc");
    EXPECT_EQ(w->Problem(), "请输入高度（毫米）。");
}

TEST(DesignCentre, ADrawnUnitIsKeptExportedAndImportedBack) {
    Window f;
    // The hand-drawn unit is a 1500×1200 frame with a mullion 500 from the left and an opening
    // symbol in the left pane.
    f.table.AppendEntity(EntityType::Frame, 0, 0, 1500, 1200, 1);
    f.table.AppendEntity(EntityType::Mullion, 500, 0, 500, 1200, 1);
    f.table.AppendEntity(EntityType::ApexLeft, 0, 0, 500, 1200, 1);
    auto w = f.Open(1);
    // On failure, the first message shown is printed as the reason.
    ASSERT_TRUE(w->SaveUnitAsType(1, "左开+固定", false)) << (f.messages.shown.empty() ? "" : f.messages.shown[0].text);
    EXPECT_EQ(w->CurrentName(), "左开+固定");
    // Built again at another size, the fixed 500 stays.
    w->SetSize("1800", "1000");
    ASSERT_TRUE(w->Insert());
    // Rebuilt at 1800×1000, the mullion stays at 500 and only its length follows the new height.
    EXPECT_EQ(w->Chosen()->rows[1], (BuiltRow{EntityType::Mullion, 500, 0, 500, 1000}));

    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("t.json")).toStdString();
    ASSERT_TRUE(w->ExportCurrentTo(file));
    // Importing the file just exported clashes with the kept name, so the copy takes the free name
    // with "(2)".
    ASSERT_TRUE(w->ImportFrom(file));
    EXPECT_EQ(w->CurrentName(), "左开+固定(2)");
    ASSERT_TRUE(w->RenameCurrent("导入的"));
    // The store now holds the kept type and the imported one.
    EXPECT_EQ(TypeStore(f.l.library).List().size(), 2u);

    // A damaged file is refused with its reason and adds nothing.
    QFile damaged(QString::fromStdString(file));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The JSON is cut off inside the types array, so the parse fails.
    damaged.write("{\"kind\": \"kandrel-unit-types\", \"version\": 1, \"types\": [");
    damaged.close();
    f.messages.shown.clear();
    EXPECT_FALSE(w->ImportFrom(file));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("无法导入"), std::string::npos);
    EXPECT_NE(f.messages.shown[0].text.find("不是有效的JSON"), std::string::npos);
    // The failed import leaves the store's count unchanged.
    EXPECT_EQ(TypeStore(f.l.library).List().size(), 2u);

    ASSERT_TRUE(w->DeleteCurrent());
    // Once deleted, the name no longer selects a type.
    EXPECT_FALSE(w->SelectType("导入的"));
    // Built-in types stay.
    ASSERT_TRUE(w->SelectType("门"));
    f.messages.shown.clear();
    // Built-in types can be neither deleted nor renamed, and each refusal shows one message, so
    // two messages appear.
    EXPECT_FALSE(w->DeleteCurrent());
    EXPECT_FALSE(w->RenameCurrent("x"));
    EXPECT_EQ(f.messages.shown.size(), 2u);
}

}  // namespace
}  // namespace kandrel

namespace kandrel {
namespace {

// The rise field appears only for the segmental type. An empty rise and a rise over half the width
// (650 > 600) are refused. A rise of 250 goes into the placed unit as "A250". The round type hides
// the field and needs width equal to height.
TEST(DesignCentre, ASegmentalHeadAsksItsRiseAndTheUnitTakesIt) {
    Window f;
    auto w = f.Open();
    ASSERT_TRUE(w->SelectType("双扇平开窗"));
    EXPECT_FALSE(w->RiseShown());
    ASSERT_TRUE(w->SelectType("弧顶平开窗"));
    EXPECT_TRUE(w->RiseShown());
    w->SetSize("1200", "1800");
    w->SetRise("");
    EXPECT_EQ(w->Problem(), "请输入拱高（毫米），须大于0。");
    w->SetRise("650");
    EXPECT_EQ(w->Problem(), "拱高650毫米太大：不能超过宽度的一半（600），并须小于高度。");
    w->SetRise("250");
    EXPECT_EQ(w->Problem(), "");
    ASSERT_TRUE(w->Insert());
    EXPECT_EQ(w->Chosen()->head, "A250");
    ASSERT_TRUE(w->SelectType("圆窗"));
    EXPECT_FALSE(w->RiseShown());
    w->SetSize("900", "1000");
    EXPECT_EQ(w->Problem(), "圆窗的宽度和高度必须相同。");
}

}  // namespace
}  // namespace kandrel
