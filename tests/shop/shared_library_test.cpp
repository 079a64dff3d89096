// One library for several programs: the same schema on SQLite and on a PostgreSQL server of the
// test's own, and an edit made by one program never overwritten by another that read the series
// before it.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "shop/data_centre_window.h"
#include "shop/profile_library.h"
#include "shop/profile_library_values.h"
#include "support/fake_ports.h"
#include "support/throwaway_postgres.h"

namespace kandrel {
namespace {

// Where two programs meet: one SQLite file, or one database on the test's server.
class SharedLibrary : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (!GetParam()) {
            where_.path = dir_.filePath(QStringLiteral("shared.sqlite")).toStdString();
            return;
        }
        server_ = std::make_unique<test::ThrowawayPostgres>();
        if (!server_->Ok()) GTEST_SKIP() << "no PostgreSQL server for this test: " << server_->Why();
        ASSERT_TRUE(server_->CreateDatabase("shop")) << server_->Why();
        where_ = server_->Location("shop");
    }
    std::unique_ptr<ProfileLibrary> Open() {
        auto library = std::make_unique<ProfileLibrary>(where_);
        EXPECT_TRUE(library->Ok()) << library->LastError();
        return library;
    }

    QTemporaryDir dir_;
    std::unique_ptr<test::ThrowawayPostgres> server_;
    LibraryLocation where_;
};

TEST_P(SharedLibrary, SecondProgramGetsTheExamplesAndTheSameValues) {
    std::unique_ptr<ProfileLibrary> first = Open();
    std::unique_ptr<ProfileLibrary> second = Open();
    ASSERT_TRUE(first->Ok() && second->Ok());
    EXPECT_EQ(second->SchemaVersion(), ProfileLibrary::CurrentSchemaVersion());
    // The examples are written once, however many programs open the new library.
    EXPECT_EQ(second->SeriesNames().size(), ExampleSeries().size());
    for (const ProfileSeries& s : ExampleSeries()) EXPECT_EQ(second->Load(s.name), s) << s.name;

    // Fractions survive (no single-precision column on the server) and rows keep their order.
    ProfileSeries edited = *first->Load(ExampleSeries()[0].name);
    edited.profiles[0].price = 31.37;
    edited.hardware[0].quantity = 1.5;
    ASSERT_TRUE(first->Save(edited)) << first->LastError();
    EXPECT_EQ(second->Load(edited.name), edited);

    QTemporaryDir local;
    ProfileLibrary file(local.filePath(QStringLiteral("p.sqlite")).toStdString());
    EXPECT_EQ(LoadEngineeringValues(*second), LoadEngineeringValues(file));
}

TEST_P(SharedLibrary, AnEditMadeSinceReadingIsNeverOverwritten) {
    std::unique_ptr<ProfileLibrary> a = Open();
    std::unique_ptr<ProfileLibrary> b = Open();
    const std::string name = ExampleSeries()[1].name;

    // B opens the series in its library window and starts typing.
    test::FakeMessages messages;
    test::FakeFileDialog files;
    DataCentreWindow window(*b, messages, files);
    window.SelectSeries(name);
    QAbstractItemModel* profiles = window.View(0)->model();
    ASSERT_TRUE(profiles->setData(profiles->index(0, 1), QStringLiteral("乙的名称"), Qt::EditRole));

    // Meanwhile A saves the same series.
    ProfileSeries theirs = *a->Load(name);
    theirs.profiles[0].name = "甲的名称";
    theirs.note = "甲改过";
    ASSERT_TRUE(a->Save(theirs)) << a->LastError();

    // B's save is refused with a message and the window shows A's series.
    EXPECT_FALSE(window.SaveCurrent());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("已被其他用户修改"), std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(a->Load(name), theirs);
    EXPECT_EQ(window.Current(), theirs);

    // Now that B has seen A's edit, B's own goes in on top of it; then A is the one refused.
    ASSERT_TRUE(profiles->setData(profiles->index(0, 1), QStringLiteral("乙的名称"), Qt::EditRole));
    EXPECT_TRUE(window.SaveCurrent());
    EXPECT_EQ(b->Load(name)->note, "甲改过");
    EXPECT_EQ(b->Load(name)->profiles[0].name, "乙的名称");
    theirs.note = "甲又改";
    EXPECT_FALSE(a->Save(theirs));
    EXPECT_TRUE(a->Conflict());
    // A series deleted by one program is not silently brought back by the other's save.
    ASSERT_TRUE(a->Load(name));
    ASSERT_TRUE(b->Remove(name));
    EXPECT_FALSE(a->Save(theirs));
    EXPECT_NE(a->LastError().find("删除"), std::string::npos) << a->LastError();
    EXPECT_EQ(b->Load(name), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedLibrary, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PostgreSQL" : "SQLite";
                         });

}  // namespace
}  // namespace kandrel
