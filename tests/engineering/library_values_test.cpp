// The library's engineering tables: the labelled example values of a new library, kept when a
// series is saved again, added to an older library by the migration, and refused when wrong.
#include "shop/profile_library_values.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "shop/profile_library.h"

namespace kandrel {
namespace {

// A new library holds example values for sections, alloys, glass and spacers, and each section
// carries the note 示例数值.
TEST(LibraryValues, NewLibraryHasTheExampleValuesAndKeepsThemWhenASeriesIsSaved) {
    QTemporaryDir dir;
    ProfileLibrary lib(dir.filePath("p.sqlite").toStdString());
    ASSERT_TRUE(lib.Ok()) << lib.LastError();
    EngineeringValues v = LoadEngineeringValues(lib);
    ASSERT_TRUE(v.Section("示例60平开窗", "T60"));
    EXPECT_DOUBLE_EQ(v.Section("示例60平开窗", "T60")->inertia, 300000);
    EXPECT_DOUBLE_EQ(v.Section("示例60平开窗", "T60")->modulus, 8000);
    EXPECT_EQ(v.Section("示例60平开窗", "T60")->note, "示例数值");
    ASSERT_TRUE(v.FindAlloy("6063-T5"));
    EXPECT_DOUBLE_EQ(v.FindAlloy("6063-T5")->strength, 85.5);
    ASSERT_TRUE(v.FindGlass("5+12A+5 Low-E"));
    EXPECT_EQ(v.FindGlass("5+12A+5 Low-E")->spacer, "铝间隔条");
    EXPECT_DOUBLE_EQ(v.FindSpacer("铝间隔条")->psi, 0.08);
    // Every example profile that carries wind has section values.
    for (const ProfileSeries& s : ExampleSeries())
        for (const Profile& p : s.profiles) {
            // Every profile with the role 梃料 must have a section row, so the wind check can find
            // its values.
            if (p.role == "梃料") EXPECT_TRUE(v.Section(s.name, p.code)) << s.name << p.code;
        }

    // Saving a series again must leave the engineering tables exactly as loaded before.
    ProfileSeries series = *lib.Load("示例60平开窗");
    series.note = "改过";
    ASSERT_TRUE(lib.Save(series));
    EXPECT_EQ(LoadEngineeringValues(lib), v);

    // An added spacer and an edited Uf must read back equal to what was saved.
    v.spacers.push_back({"新间隔条", 0.03, ""});
    v.sections[0].uf = 2.2;
    std::string error;
    ASSERT_TRUE(SaveEngineeringValues(lib, v, error)) << error;
    EXPECT_EQ(LoadEngineeringValues(lib), v);
}

TEST(LibraryValues, WrongValuesAreRefusedWithTheRowAndNothingIsWritten) {
    QTemporaryDir dir;
    ProfileLibrary lib(dir.filePath("p.sqlite").toStdString());
    const EngineeringValues before = LoadEngineeringValues(lib);
    // Each case pairs a fragment expected in the error with a function that spoils one value in a
    // copy.
    struct Case {
        const char* reason;
        void (*spoil)(EngineeringValues&);
    } cases[] = {
        {"不能为负数", [](EngineeringValues& v) { v.sections[1].inertia = -1; }},
        {"重复", [](EngineeringValues& v) { v.sections.push_back(v.sections[0]); }},
        {"重复", [](EngineeringValues& v) { v.glass.push_back(v.glass[0]); }},
        {"弹性模量", [](EngineeringValues& v) { v.alloys[0].modulus = 0; }},
        {"Ψg", [](EngineeringValues& v) { v.spacers[0].psi = -0.1; }},
        {"缺少系列", [](EngineeringValues& v) { v.sections[0].code.clear(); }},
    };
    // Each case starts from a clean copy of the stored values. After each refusal the library must
    // still load as before, so a refused save writes nothing, not even in part.
    for (const Case& c : cases) {
        EngineeringValues v = before;
        c.spoil(v);
        std::string error;
        EXPECT_FALSE(SaveEngineeringValues(lib, v, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(LoadEngineeringValues(lib), before);
    }
}

TEST(LibraryValues, ALibraryOfThePreviousVersionGainsTheTablesAndKeepsItsSeries) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.sqlite");
    {
        ProfileLibrary lib(path.toStdString());
        ASSERT_TRUE(lib.Ok());
    }
    {
        // Back to what the program before these tables left: no engineering tables, version 3.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v2");
        // A second Qt connection under its own name edits the same file directly, behind
        // ProfileLibrary's back.
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The later steps' tables and columns go too.
        for (const char* sql : {"DROP TABLE profile_sections", "DROP TABLE alloys",
                                "DROP TABLE glass_types", "DROP TABLE spacers",
                                "DROP TABLE remnants", "ALTER TABLE series DROP COLUMN version",
                                "DROP TABLE prices", "DROP TABLE price_terms", "DROP TABLE types"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        // Setting user_version to 3 makes the next open treat the file as the older schema and run
        // the migration.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = 3")));
        db.close();
    }
    // The connection is removed only after db has left scope; Qt warns if a connection is removed
    // while a QSqlDatabase still uses it.
    QSqlDatabase::removeDatabase("v2");
    ProfileLibrary lib(path.toStdString());
    ASSERT_TRUE(lib.Ok()) << lib.LastError();
    // After opening, the schema is current, all example series are still there, and the section
    // tables are back with their example values.
    EXPECT_EQ(lib.SchemaVersion(), ProfileLibrary::CurrentSchemaVersion());
    EXPECT_EQ(lib.SeriesNames().size(), ExampleSeries().size());
    EXPECT_TRUE(LoadEngineeringValues(lib).Section("示例80推拉窗", "T80"));
}

}  // namespace
}  // namespace kandrel
