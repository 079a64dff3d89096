// The profile-series library: created with the examples in the data folder, survives a
// restart and an edit, migrates an older schema, refuses what it cannot read; JSON round trip;
// the library window's edits, row checks, copy, delete, import and export.
#include "shop/profile_library.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include "shop/data_centre_window.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

// The temporary folder and every database made in it are removed when the fixture is destroyed.
struct TempData {
    QTemporaryDir dir;
    std::string Path(const char* name = "profiles.sqlite") const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }
};

// The variable is restored right after DefaultPath returns, before any check, so later tests run
// with the environment as it was.
TEST(ProfileLibrary, DefaultPathFollowsXdgDataHome) {
    TempData d;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", d.dir.path().toUtf8());
    const std::string path = ProfileLibrary::DefaultPath();
    qputenv("XDG_DATA_HOME", old);
    // Here rfind(prefix, 0) == 0 is a starts-with test: the path must lie inside the temporary
    // folder.
    EXPECT_EQ(path.rfind(d.dir.path().toStdString(), 0), 0u) << path;
    EXPECT_NE(path.find("profiles.sqlite"), std::string::npos);
}

TEST(ProfileLibrary, NewLibraryHasTheExamplesAndSurvivesARestartAndAnEdit) {
    TempData d;
    // Neither sub nor dir exists yet, so the constructor has to create them before SQLite can open
    // the file.
    const std::string path = d.Path("sub/dir/profiles.sqlite");  // folders made on first use
    {
        ProfileLibrary lib(path);
        ASSERT_TRUE(lib.Ok()) << lib.LastError();
        EXPECT_EQ(lib.SchemaVersion(), ProfileLibrary::CurrentSchemaVersion());
        const std::vector<ProfileSeries> examples = ExampleSeries();
        // A new file is filled with exactly the example series, each flagged as an example and
        // equal field by field.
        ASSERT_EQ(lib.SeriesNames().size(), examples.size());
        for (const ProfileSeries& s : examples) {
            EXPECT_TRUE(s.example);
            EXPECT_EQ(lib.Load(s.name), s) << s.name;
        }
        ProfileSeries edited = examples[0];
        edited.profiles[0].faceWidth = 65;
        // The rule fields are element, an empty opening, profile K60, 3 pieces, a formula and a
        // 90° angle; the later check on pieces reads this 3 back.
        edited.rules.push_back({kElementSeam, "", "K60", 3, "L-框宽", 90});
        ASSERT_TRUE(lib.Save(edited));
        ASSERT_TRUE(lib.Remove(examples[1].name));
        // Remove reports false for a name that is not stored.
        EXPECT_FALSE(lib.Remove("没有这个"));
    }
    ProfileLibrary again(path);
    ASSERT_TRUE(again.Ok());
    // A restart neither re-adds the deleted example nor loses the edit.
    EXPECT_EQ(again.SeriesNames().size(), 2u);
    const std::optional<ProfileSeries> s = again.Load(ExampleSeries()[0].name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->profiles[0].faceWidth, 65);
    EXPECT_EQ(s->rules.back().pieces, 3);
    // FreeName appends "(2)" when the name is taken and returns a free name unchanged.
    EXPECT_EQ(again.FreeName(s->name), s->name + "(2)");
    EXPECT_EQ(again.FreeName("新"), "新");
}

TEST(ProfileLibrary, MigratesAVersionOneDatabaseKeepingItsSeries) {
    TempData d;
    const std::string path = d.Path();
    {
        // The connection gets its own name so it cannot clash with the library's connection. The
        // block destroys the QSqlDatabase handle before removeDatabase, as Qt requires for a
        // connection that is no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // This builds a version-one file by hand: series, profiles and rules, with no glass or
        // hardware tables, marked by user_version 1.
        for (const char* sql :
             {"CREATE TABLE series (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, note TEXT "
              "NOT NULL DEFAULT '', example INTEGER NOT NULL DEFAULT 0)",
              "CREATE TABLE profiles (series_id INTEGER NOT NULL, position INTEGER NOT NULL, "
              "code TEXT NOT NULL, name TEXT, role TEXT, face_width REAL, weight REAL, price "
              "REAL, stock_length REAL)",
              "CREATE TABLE rules (series_id INTEGER NOT NULL, position INTEGER NOT NULL, element "
              "TEXT, opening TEXT, profile TEXT, pieces INTEGER, formula TEXT, angle INTEGER)",
              "INSERT INTO series VALUES (1, '旧系列', '', 0)",
              "INSERT INTO profiles VALUES (1, 0, 'A', '旧框', '外框料', 55, 1, 2, 5800)",
              "PRAGMA user_version = 1"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase("v1");
    ProfileLibrary lib(path);
    ASSERT_TRUE(lib.Ok()) << lib.LastError();
    EXPECT_EQ(lib.SchemaVersion(), ProfileLibrary::CurrentSchemaVersion());
    // Not a new library: no examples are added to a user's own.
    EXPECT_EQ(lib.SeriesNames(), (std::vector<std::string>{"旧系列"}));
    ProfileSeries s = *lib.Load("旧系列");
    EXPECT_EQ(s.profiles[0].stockLength, 5800);
    // The version-one file had no hardware table, so saving and reloading a hardware line shows
    // that the upgrade created storage for it.
    s.hardware.push_back({"平开", "执手", 1});
    EXPECT_TRUE(lib.Save(s));
    EXPECT_EQ(lib.Load("旧系列")->hardware.size(), 1u);
}

// A library made before pane edges and leaves holds the first example series. The one the
// user never touched takes the corrected example; an edited example and the user's own series
// stay as they were, and an example the user deleted is not brought back.
TEST(ProfileLibrary, UntouchedFirstExamplesTakeTheCorrectedDataOnUpgrade) {
    // The file built here is version two and holds three series: the casement example as first
    // stored, a sliding example the user edited, and a series of the user's own.
    TempData d;
    const std::string path = d.Path();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v2");
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : {
                 "CREATE TABLE series (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, note "
                 "TEXT NOT NULL DEFAULT '', example INTEGER NOT NULL DEFAULT 0)",
                 "CREATE TABLE profiles (series_id INTEGER NOT NULL, position INTEGER NOT NULL, "
                 "code TEXT NOT NULL, name TEXT, role TEXT, face_width REAL, weight REAL, price "
                 "REAL, stock_length REAL)",
                 "CREATE TABLE rules (series_id INTEGER NOT NULL, position INTEGER NOT NULL, "
                 "element TEXT, opening TEXT, profile TEXT, pieces INTEGER, formula TEXT, angle "
                 "INTEGER)",
                 "CREATE TABLE glass (series_id INTEGER NOT NULL, position INTEGER NOT NULL, "
                 "opening TEXT, width TEXT, height TEXT)",
                 "CREATE TABLE hardware (series_id INTEGER NOT NULL, position INTEGER NOT NULL, "
                 "opening TEXT, item TEXT, quantity INTEGER)",
                 // The casement as the first program stored it.
                 "INSERT INTO series VALUES (1, '示例60平开窗', "
                 "'示例数据，数值仅作演示，请按实际型材修改', 1)",
                 "INSERT INTO profiles VALUES (1, 0, 'K60', '示例外框', '外框料', 60, 1.2, 30, 6000),"
                 " (1, 1, 'T60', '示例中梃', '梃料', 80, 1.4, 35, 6000),"
                 " (1, 2, 'S60', '示例扇料', '扇料', 50, 1.0, 28, 6000),"
                 " (1, 3, 'Y60', '示例压线', '压线', 20, 0.3, 8, 6000)",
                 "INSERT INTO rules VALUES (1, 4, '外框', '', 'K60', 2, 'W', 45),"
                 " (1, 5, '外框', '', 'K60', 2, 'H', 45),"
                 " (1, 6, '竖梃', '', 'T60', 1, 'L-2*框宽', 90),"
                 " (1, 7, '横梃', '', 'T60', 1, 'L-2*框宽', 90),"
                 " (1, 8, '拼接', '', 'K60', 1, 'L', 90),"
                 " (1, 9, '开启扇', '', 'S60', 2, 'W-2*框宽+16', 45),"
                 " (1, 10, '开启扇', '', 'S60', 2, 'H-2*框宽+16', 45)",
                 "INSERT INTO glass VALUES (1, 11, '固定', 'W-2*框宽-10', 'H-2*框宽-10'),"
                 " (1, 12, '', 'W-2*框宽+16-2*扇宽-10', 'H-2*框宽+16-2*扇宽-10')",
                 "INSERT INTO hardware VALUES (1, 13, '平开', '执手', 1), (1, 14, '平开', '合页', 2),"
                 " (1, 15, '上悬', '执手', 1), (1, 16, '上悬', '撑挡', 2),"
                 " (1, 17, '下悬', '执手', 1), (1, 18, '下悬', '合页', 2),"
                 " (1, 19, '对开', '执手', 1), (1, 20, '对开', '合页', 2)",
                 // The sliding example after the user changed its frame: kept.
                 "INSERT INTO series VALUES (2, '示例80推拉窗', "
                 "'示例数据，数值仅作演示，请按实际型材修改', 1)",
                 "INSERT INTO profiles VALUES (2, 0, 'K80', '示例推拉外框', '外框料', 82, 1.5, 36, 6000)",
                 "INSERT INTO rules VALUES (2, 1, '外框', '', 'K80', 2, 'W', 90)",
                 "INSERT INTO series VALUES (3, '我的系列', '', 0)",
                 "INSERT INTO profiles VALUES (3, 0, 'A', '框', '外框料', 55, 1, 2, 5800)",
                 "PRAGMA user_version = 2"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase("v2");
    // These are declared outside the block so the values read after the upgrade can be compared
    // with a second, independent open.
    std::optional<ProfileSeries> edited, own;
    {
        ProfileLibrary lib(path);
        ASSERT_TRUE(lib.Ok()) << lib.LastError();
        EXPECT_EQ(lib.SchemaVersion(), ProfileLibrary::CurrentSchemaVersion());
        std::vector<std::string> names = lib.SeriesNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"我的系列", "示例60平开窗", "示例80推拉窗"}));
        const std::optional<ProfileSeries> casement = lib.Load("示例60平开窗");
        ASSERT_TRUE(casement);
        // The untouched casement now equals the current first example in every field.
        EXPECT_EQ(*casement, ExampleSeries()[0]);
        edited = lib.Load("示例80推拉窗");
        own = lib.Load("我的系列");
        ASSERT_TRUE(edited && own);
        // The edited sliding example keeps its single profile at face width 82 and its one rule
        // with formula W.
        EXPECT_EQ(edited->profiles.size(), 1u);
        EXPECT_EQ(edited->profiles[0].faceWidth, 82);
        ASSERT_EQ(edited->rules.size(), 1u);
        EXPECT_EQ(edited->rules[0].formula, "W");
        EXPECT_EQ(own->profiles[0].stockLength, 5800);
    }
    // The step runs once: a later open changes nothing.
    ProfileLibrary again(path);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Load("示例80推拉窗"), edited);
    EXPECT_EQ(again.Load("我的系列"), own);
    EXPECT_EQ(again.Load("示例60平开窗"), ExampleSeries()[0]);
}

// One file claims a newer schema and the other is not a database at all; the library refuses both.
TEST(ProfileLibrary, RefusesNewerAndDamagedFiles) {
    TempData d;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "future");
        db.setDatabaseName(QString::fromStdString(d.Path("future.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("PRAGMA user_version = 99");
        db.close();
    }
    QSqlDatabase::removeDatabase("future");
    ProfileLibrary future(d.Path("future.sqlite"));
    EXPECT_FALSE(future.Ok());
    EXPECT_NE(future.LastError().find("更新版本"), std::string::npos);
    // A library that failed to open also refuses to save.
    EXPECT_FALSE(future.Save(ExampleSeries()[0]));

    QFile junk(QString::fromStdString(d.Path("junk.sqlite")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Writing 4096 bytes of 'x' gives a file SQLite cannot read. The library must report an error
    // and return an empty name list rather than stop.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    ProfileLibrary damaged(d.Path("junk.sqlite"));
    EXPECT_FALSE(damaged.Ok());
    EXPECT_FALSE(damaged.LastError().empty());
    EXPECT_TRUE(damaged.SeriesNames().empty());
}

// Every example must survive JSON and back unchanged. Each malformed input is matched by a
// substring of the error it must produce.
TEST(SeriesJson, RoundTripsAndNamesWhatIsWrong) {
    for (const ProfileSeries& s : ExampleSeries()) {
        ProfileSeries back;
        std::string error;
        ASSERT_TRUE(SeriesFromJson(SeriesToJson(s), back, error)) << error;
        EXPECT_EQ(back, s);
    }
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"not json", "不是有效的 JSON"},
        {"{\"name\":\"x\"}", "格式标记"},
        {"{\"format\":\"kandrel-profile-series\",\"name\":\" \"}", "没有名称"},
        {"{\"format\":\"kandrel-profile-series\",\"name\":\"x\",\"profiles\":[{\"code\":\"A\","
         "\"weight\":-1}]}",
         "型材第1行：面宽、米重、单价不能为负数"},
        {"{\"format\":\"kandrel-profile-series\",\"name\":\"x\",\"profiles\":[{\"name\":\"A\"}]}",
         "代号"},
    };
    for (const Case& c : cases) {
        ProfileSeries out = ExampleSeries()[0];
        std::string error;
        EXPECT_FALSE(SeriesFromJson(c.json, out, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The out argument starts as a full series, which proves that a failed parse does not
        // partly overwrite it.
        EXPECT_EQ(out, ExampleSeries()[0]);  // untouched on failure
    }
}

// Members are built in declaration order after the TempData base, so lib, messages and files all
// exist before the window that takes them.
struct Window : TempData {
    ProfileLibrary lib{Path()};
    test::FakeMessages messages;
    test::FakeFileDialog files;
    DataCentreWindow window{lib, messages, files};
    // Tab 0 holds the profiles table and tab 1 holds the rules table, as the tests below use them.
    QAbstractItemModel* Model(int tab) { return window.View(tab)->model(); }
};

TEST(DataCentreWindow, EditsAreSavedAndRulesShowTheirProblems) {
    Window w;
    const std::string name = ExampleSeries()[0].name;
    EXPECT_EQ(w.window.Current().name, name);
    QAbstractItemModel* rules = w.Model(1);
    // The last rules column is the check text the model computes for each row.
    const int check = rules->columnCount() - 1;
    EXPECT_EQ(rules->data(rules->index(0, check)).toString(), QStringLiteral("正确"));
    // A formula that does not evaluate and a profile the series lacks show on their rows.
    ASSERT_TRUE(rules->setData(rules->index(0, 4), QStringLiteral("W-"), Qt::EditRole));
    ASSERT_TRUE(rules->setData(rules->index(1, 2), QStringLiteral("ZZ"), Qt::EditRole));
    ASSERT_TRUE(rules->setData(rules->index(2, 4), QStringLiteral("100-L"), Qt::EditRole));
    EXPECT_NE(rules->data(rules->index(0, check)).toString().indexOf(QStringLiteral("无法计算")), -1);
    EXPECT_EQ(rules->data(rules->index(1, check)).toString(), QStringLiteral("没有型材 ZZ"));
    EXPECT_NE(rules->data(rules->index(2, check)).toString().indexOf(QStringLiteral("不大于零")), -1);
    // Renaming the profile code makes rule 1 right again.
    QAbstractItemModel* profiles = w.Model(0);
    // Renaming profile 0 to ZZ updates the check of rule 1 at once, without any save.
    ASSERT_TRUE(profiles->setData(profiles->index(0, 0), QStringLiteral("ZZ"), Qt::EditRole));
    EXPECT_EQ(rules->data(rules->index(1, check)).toString(), QStringLiteral("正确"));
    // A negative face width is refused.
    EXPECT_TRUE(profiles->setData(profiles->index(1, 3), QStringLiteral("-5"), Qt::EditRole));
    EXPECT_EQ(w.window.Current().profiles[1].faceWidth, 80);

    // Switching series saves the current one, and the rules with problems are saved as typed.
    w.window.SelectSeries(ExampleSeries()[1].name);  // leaving the series saves it
    const ProfileSeries stored = *w.lib.Load(name);
    EXPECT_EQ(stored.rules[0].formula, "W-");
    EXPECT_EQ(stored.profiles[0].code, "ZZ");
}

TEST(DataCentreWindow, AddCopyDeleteImportExport) {
    Window w;
    const std::string first = ExampleSeries()[0].name;
    // The copy takes the suffix " 副本", loses the example flag and keeps the rules.
    w.window.CopySeries();
    EXPECT_EQ(w.window.Current().name, first + " 副本");
    EXPECT_FALSE(w.window.Current().example);
    EXPECT_EQ(w.window.Current().rules, ExampleSeries()[0].rules);

    const std::string exported = w.Path("out.json");
    // The fake dialogs answer from queues: the export takes this path, and the delete is confirmed
    // with Yes.
    w.files.answers.push_back(exported);
    w.window.ExportSeries();
    w.messages.answers.push_back(MessageAnswer::Yes);
    w.window.DeleteSeries();
    EXPECT_EQ(w.lib.Load(first + " 副本"), std::nullopt);

    w.files.answers.push_back(exported);
    w.window.ImportSeries();
    EXPECT_EQ(w.window.Current().name, first + " 副本");
    EXPECT_EQ(w.window.Current().profiles, ExampleSeries()[0].profiles);
    // The same file again comes in under a free name rather than over the first.
    w.files.answers.push_back(exported);
    // Importing a file whose name is already taken goes through FreeName and gets "(2)", rather
    // than replacing the earlier series.
    w.window.ImportSeries();
    EXPECT_EQ(w.window.Current().name, first + " 副本(2)");

    // A path to a file that does not exist ends in a message containing 无法读取.
    w.files.answers.push_back(w.Path("missing.json"));
    w.window.ImportSeries();
    ASSERT_FALSE(w.messages.shown.empty());
    EXPECT_NE(w.messages.shown.back().text.find("无法读取"), std::string::npos);

    w.window.AddSeries();
    EXPECT_EQ(w.window.Current().name, "新系列");
    // The count is three examples, plus the two imported copies, plus 新系列; the first copy was
    // deleted.
    EXPECT_EQ(w.lib.SeriesNames().size(), 6u);
}

}  // namespace
}  // namespace kandrel
