#include "shop/profile_library.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QFileInfo>
#include <algorithm>
#include <atomic>

#include "shop/profile_library_values.h"

namespace kandrel {

namespace {

// Each step brings the schema from version i to i + 1; a database only ever moves forward.
const std::vector<std::vector<const char*>>& Migrations() {
    // Index i holds the statements that take user_version from i to i + 1, so the list's length is
    // the current version (five). The fourth step's statements come from
    // EngineeringValuesMigration. The last has no SQL and only triggers the example refresh.
    static const std::vector<std::vector<const char*>> steps = {
        {
            "CREATE TABLE series (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
            "note TEXT NOT NULL DEFAULT '', example INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE profiles (series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE "
            "CASCADE, position INTEGER NOT NULL, code TEXT NOT NULL, name TEXT, role TEXT, "
            "face_width REAL, weight REAL, price REAL, stock_length REAL)",
            "CREATE TABLE rules (series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE "
            "CASCADE, position INTEGER NOT NULL, element TEXT, opening TEXT, profile TEXT, "
            "pieces INTEGER, formula TEXT, angle INTEGER)",
        },
        {
            "CREATE TABLE glass (series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE "
            "CASCADE, position INTEGER NOT NULL, opening TEXT, width TEXT, height TEXT)",
            "CREATE TABLE hardware (series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE "
            "CASCADE, position INTEGER NOT NULL, opening TEXT, item TEXT, quantity INTEGER)",
        },
        {
            // Pane edges, leaves sharing a pane, beads and reinforcement, counted hardware.
            "ALTER TABLE series ADD COLUMN meeting REAL NOT NULL DEFAULT 0",
            "ALTER TABLE series ADD COLUMN overlap REAL NOT NULL DEFAULT 0",
            "ALTER TABLE rules ADD COLUMN mark TEXT NOT NULL DEFAULT ''",
            "ALTER TABLE rules ADD COLUMN angle2 INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE rules ADD COLUMN host TEXT NOT NULL DEFAULT ''",
            "ALTER TABLE hardware ADD COLUMN basis TEXT NOT NULL DEFAULT ''",
            "ALTER TABLE hardware ADD COLUMN unit TEXT NOT NULL DEFAULT ''",
            "ALTER TABLE hardware ADD COLUMN size_range TEXT NOT NULL DEFAULT ''",
            "ALTER TABLE hardware ADD COLUMN range_from REAL NOT NULL DEFAULT 0",
            "ALTER TABLE hardware ADD COLUMN range_to REAL NOT NULL DEFAULT 0",
            "ALTER TABLE hardware ADD COLUMN profile TEXT NOT NULL DEFAULT ''",
            "CREATE TABLE edges (series_id INTEGER NOT NULL REFERENCES series(id) ON DELETE "
            "CASCADE, position INTEGER NOT NULL, neighbour TEXT, formula TEXT)",
        },
        EngineeringValuesMigration(),
        // Example series as first shipped take the corrected data (RefreshFirstExamples).
        {},
    };
    return steps;
}

// The version reached by the empty last step: Migrate calls RefreshFirstExamples only when v + 1
// equals it, that is while moving from 4 to 5, inside that step's transaction.
constexpr int kExamplesRefreshed = 5;

// Conversions between std::string and Qt values for binding and reading columns.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }

// The whole series; nullopt when absent, and *complete false when a table could not be read.
std::optional<ProfileSeries> ReadSeries(QSqlDatabase& db, const std::string& name,
                                        bool* complete) {
    *complete = true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id, note, example, meeting, overlap FROM series WHERE name = ?"));
    q.addBindValue(Q(name));
    // No matching row gives nullopt with *complete still true.
    if (!q.exec() || !q.next()) return std::nullopt;
    const qlonglong id = q.value(0).toLongLong();
    ProfileSeries s{name, S(q.value(1)), q.value(2).toInt() != 0, {}, {}, {}, {}};
    s.meeting = q.value(3).toDouble();
    s.overlap = q.value(4).toDouble();
    // Runs one child-table query bound to the series id. Once any exec fails, *complete stays
    // false and short-circuiting skips exec for every later table, so nothing more is appended.
    auto each = [&db, id, complete](const char* sql, auto read) {
        QSqlQuery rows(db);
        rows.prepare(QString::fromUtf8(sql));
        rows.addBindValue(id);
        *complete = *complete && rows.exec();
        while (*complete && rows.next()) read(rows);
    };
    each("SELECT code, name, role, face_width, weight, price, stock_length FROM profiles "
         "WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             // Column order matches the member order of Profile; the same holds for each reader
             // below.
             s.profiles.push_back({S(r.value(0)), S(r.value(1)), S(r.value(2)),
                                   r.value(3).toDouble(), r.value(4).toDouble(),
                                   r.value(5).toDouble(), r.value(6).toDouble()});
         });
    each("SELECT element, opening, profile, pieces, formula, angle, mark, angle2, host FROM rules "
         "WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.rules.push_back({S(r.value(0)), S(r.value(1)), S(r.value(2)), r.value(3).toInt(),
                                S(r.value(4)), r.value(5).toInt(), S(r.value(6)),
                                r.value(7).toInt(), S(r.value(8))});
         });
    each("SELECT opening, width, height FROM glass WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.glass.push_back({S(r.value(0)), S(r.value(1)), S(r.value(2))});
         });
    each("SELECT opening, item, quantity, basis, unit, size_range, range_from, range_to, profile "
         "FROM hardware WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.hardware.push_back({S(r.value(0)), S(r.value(1)), r.value(2).toDouble(),
                                   S(r.value(3)), S(r.value(4)), S(r.value(5)),
                                   r.value(6).toDouble(), r.value(7).toDouble(), S(r.value(8))});
         });
    each("SELECT neighbour, formula FROM edges WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) { s.edges.push_back({S(r.value(0)), S(r.value(1))}); });
    // Returned even when incomplete; callers must look at *complete before trusting the contents.
    return s;
}

// Replaces the series of that name inside the caller's transaction; the error in `q`.
bool WriteSeries(QSqlDatabase& db, const ProfileSeries& s, QSqlQuery& q) {
    // The caller's q is replaced so that afterwards it holds the last statement run and, on
    // failure, its error.
    q = QSqlQuery(db);
    bool good = true;
    // After the first failure every later call does nothing, leaving the failing statement and its
    // error in q.
    auto run = [&](const char* sql, const QVariantList& values) {
        if (!good) return;
        q.prepare(QString::fromUtf8(sql));
        for (const QVariant& v : values) q.addBindValue(v);
        good = q.exec();
    };
    // With foreign_keys on, deleting the series row cascades to its child rows, so nothing of the
    // old series is left before the insert.
    run("DELETE FROM series WHERE name = ?", {Q(s.name)});
    run("INSERT INTO series (name, note, example, meeting, overlap) VALUES (?, ?, ?, ?, ?)",
        {Q(s.name), Q(s.note), s.example ? 1 : 0, s.meeting, s.overlap});
    // The new series row's id, which every child row below refers to.
    const QVariant id = good ? q.lastInsertId() : QVariant();
    // One counter runs across all five tables, so each table's positions still rise in order. With
    // four profiles at 0 to 3, rules start at 4, and ORDER BY position restores each list.
    int position = 0;
    // Positional values in the nine-column order the profiles table is created with: series_id,
    // position, code, name, role, face_width, weight, price, stock_length.
    for (const Profile& p : s.profiles)
        run("INSERT INTO profiles VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, position++, Q(p.code), Q(p.name), Q(p.role), p.faceWidth, p.weight, p.price,
             p.stockLength});
    for (const PieceRule& r : s.rules)
        run("INSERT INTO rules (series_id, position, element, opening, profile, pieces, formula, "
            "angle, mark, angle2, host) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, position++, Q(r.element), Q(r.opening), Q(r.profile), r.pieces, Q(r.formula),
             r.angle, Q(r.mark), r.angle2, Q(r.host)});
    for (const GlassRule& g : s.glass)
        run("INSERT INTO glass (series_id, position, opening, width, height) VALUES (?, ?, ?, ?, ?)",
            {id, position++, Q(g.opening), Q(g.width), Q(g.height)});
    for (const HardwareRule& h : s.hardware)
        run("INSERT INTO hardware (series_id, position, opening, item, quantity, basis, unit, "
            "size_range, range_from, range_to, profile) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, position++, Q(h.opening), Q(h.item), h.quantity, Q(h.basis), Q(h.unit),
             Q(h.range), h.from, h.to, Q(h.profile)});
    for (const EdgeRule& e : s.edges)
        run("INSERT INTO edges (series_id, position, neighbour, formula) VALUES (?, ?, ?, ?)",
            {id, position++, Q(e.neighbour), Q(e.formula)});
    return good;
}

// The example series as the first libraries were given them, before pane edges and leaves.
std::vector<ProfileSeries> FirstExampleSeries() {
    // Rebuilds the example data in its first form, used only for comparison with what is stored.
    // Rule and hardware entries give only their leading fields, so the rest keep their member
    // defaults, which are expected to equal the column defaults added by migration.
    const char* note = "示例数据，数值仅作演示，请按实际型材修改";
    ProfileSeries casement{"示例60平开窗", note, true, {}, {}, {}, {}};
    casement.profiles = {
        {"K60", "示例外框", "外框料", 60, 1.2, 30, 6000},
        {"T60", "示例中梃", "梃料", 80, 1.4, 35, 6000},
        {"S60", "示例扇料", "扇料", 50, 1.0, 28, 6000},
        {"Y60", "示例压线", "压线", 20, 0.3, 8, 6000},
    };
    casement.rules = {
        {kElementFrame, "", "K60", 2, "W", 45},
        {kElementFrame, "", "K60", 2, "H", 45},
        {kElementMullion, "", "T60", 1, "L-2*框宽", 90},
        {kElementTransom, "", "T60", 1, "L-2*框宽", 90},
        {kElementSeam, "", "K60", 1, "L", 90},
        {kElementSash, "", "S60", 2, "W-2*框宽+16", 45},
        {kElementSash, "", "S60", 2, "H-2*框宽+16", 45},
    };
    casement.glass = {
        {kOpeningFixed, "W-2*框宽-10", "H-2*框宽-10"},
        {"", "W-2*框宽+16-2*扇宽-10", "H-2*框宽+16-2*扇宽-10"},
    };
    casement.hardware = {{"平开", "执手", 1}, {"平开", "合页", 2}, {"上悬", "执手", 1},
                         {"上悬", "撑挡", 2}, {"下悬", "执手", 1}, {"下悬", "合页", 2},
                         {"对开", "执手", 1}, {"对开", "合页", 2}};

    ProfileSeries sliding{"示例80推拉窗", note, true, {}, {}, {}, {}};
    sliding.profiles = {
        {"K80", "示例推拉外框", "外框料", 80, 1.5, 36, 6000},
        {"T80", "示例推拉中梃", "梃料", 80, 1.5, 36, 6000},
        {"S80", "示例推拉扇", "扇料", 60, 1.1, 30, 6000},
    };
    sliding.rules = {
        {kElementFrame, "", "K80", 2, "W", 90},
        {kElementFrame, "", "K80", 2, "H-2*框宽", 90},
        {kElementMullion, "", "T80", 1, "L-2*框宽", 90},
        {kElementTransom, "", "T80", 1, "L-2*框宽", 90},
        {kElementSash, "推拉", "S80", 2, "(W-2*框宽+50)/N", 90},
        {kElementSash, "推拉", "S80", 2, "H-2*框宽-20", 90},
    };
    sliding.glass = {
        {kOpeningFixed, "W-2*框宽-10", "H-2*框宽-10"},
        {"推拉", "(W-2*框宽+50)/N-2*扇宽", "H-2*框宽-20-2*扇宽"},
    };
    sliding.hardware = {{"推拉", "滑轮", 2}, {"推拉", "月牙锁", 1}};

    ProfileSeries door{"示例70平开门", note, true, {}, {}, {}, {}};
    door.profiles = {
        {"M70", "示例门框", "外框料", 70, 1.6, 40, 6000},
        {"MT70", "示例门中梃", "梃料", 90, 1.8, 42, 6000},
        {"MS70", "示例门扇", "扇料", 100, 2.2, 55, 6000},
    };
    door.rules = {
        // No sill: one head and two jambs.
        {kElementFrame, "", "M70", 1, "W", 45},
        {kElementFrame, "", "M70", 2, "H", 45},
        {kElementMullion, "", "MT70", 1, "L-2*框宽", 90},
        {kElementTransom, "", "MT70", 1, "L-2*框宽", 90},
        {kElementSash, "", "MS70", 2, "W-2*框宽+10", 45},
        {kElementSash, "", "MS70", 2, "H-框宽+5", 45},
    };
    door.glass = {
        {kOpeningFixed, "W-2*框宽-10", "H-2*框宽-10"},
        {"", "W-2*框宽+10-2*扇宽-10", "H-框宽+5-2*扇宽-10"},
    };
    door.hardware = {{"", "门锁", 1}, {"", "合页", 3}, {"", "执手", 1}};
    return {casement, sliding, door};
}


// An example the user never changed reads exactly as first shipped (the later columns at their
// defaults); only such a series takes the corrected data, so a user's edits are never lost.
bool RefreshFirstExamples(QSqlDatabase& db, QSqlQuery& q) {
    // For each first-form example the stored series is read. An incomplete read returns false so
    // that the migration step rolls back. A series that differs in any field is left alone. Only
    // an exact match is overwritten with the current example of the same name.
    const std::vector<ProfileSeries> current = ExampleSeries();
    for (const ProfileSeries& first : FirstExampleSeries()) {
        bool complete = true;
        const std::optional<ProfileSeries> stored = ReadSeries(db, first.name, &complete);
        if (!complete) return false;
        // An absent series is nullopt, which never equals a value, so a deleted example is not
        // recreated.
        if (stored != first) continue;
        auto corrected = std::find_if(current.begin(), current.end(),
                                      [&](const ProfileSeries& s) { return s.name == first.name; });
        // A first example with no current counterpart of its name is left as it is.
        if (corrected != current.end() && !WriteSeries(db, *corrected, q)) return false;
    }
    return true;
}

}  // namespace

std::string ProfileLibrary::DefaultPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("profiles.sqlite")).toStdString();
}

// Equals the number of migration steps, the user_version a fully migrated file carries.
int ProfileLibrary::CurrentSchemaVersion() { return static_cast<int>(Migrations().size()); }

ProfileLibrary::ProfileLibrary(const std::string& path) : path_(path) {
    // The counter gives each instance its own Qt connection name, so two libraries, even on the
    // same file, do not share or remove each other's connection.
    static std::atomic<int> counter{0};
    connection_ = "profile-library-" + std::to_string(++counter);
    // SQLite creates the file but not missing folders, so the data folder is made first.
    QDir().mkpath(QFileInfo(Q(path)).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Q(connection_));
    db.setDatabaseName(Q(path));
    if (!db.open()) {
        Fail("无法打开型材库 " + path + "：" + db.lastError().text().toStdString());
        return;
    }
    // Foreign keys are off per SQLite connection unless enabled; the cascading deletes in
    // WriteSeries and Remove rely on this.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Judged before migrating: version 0 and no series names. SeriesNames returns empty when the
    // series table does not exist yet, so a brand-new file counts as fresh.
    const bool fresh = SchemaVersion() == 0 && SeriesNames().empty();
    // On failure ok_ stays false and error_ holds the message from Fail or Damaged.
    if (!Migrate() || !Intact()) return;
    ok_ = true;
    // Examples are saved only after ok_ is set, because Save refuses while it is false.
    if (fresh)
        for (const ProfileSeries& s : ExampleSeries()) Save(s);
}

ProfileLibrary::~ProfileLibrary() {
    {
        QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(Q(connection_));
}

// Returns false so callers can write return Fail(...); const because error_ is mutable.
bool ProfileLibrary::Fail(const std::string& what) const {
    error_ = what;
    return false;
}

bool ProfileLibrary::Damaged(const std::string& what) const {
    // Clearing ok_ makes Load and Save refuse from now on, so no list is computed from a damaged
    // file.
    ok_ = false;
    return Fail("型材库文件 " + path_ + " " + what +
                "，无法读取，下料单不能计算。\n请从备份恢复这个文件，或把它移走后重新打开“数据中心”"
                "以新建型材库，再导入之前导出的系列（JSON）。");
}

// A damaged page or a table gone would give lists that silently leave things out.
bool ProfileLibrary::Intact() {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery q(db);
    // quick_check returns a single row reading "ok" when the file is sound; otherwise its first
    // row describes the problem.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        return Damaged("已损坏（" + q.lastError().text().toStdString() + "）");
    if (q.value(0).toString() != QLatin1String("ok"))
        return Damaged("已损坏（" + S(q.value(0)) + "）");
    // Each of the six tables must appear exactly once in sqlite_master.
    for (const char* table : {"series", "profiles", "rules", "glass", "hardware", "edges"}) {
        QSqlQuery t(db);
        t.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
        t.addBindValue(QString::fromUtf8(table));
        if (!t.exec() || !t.next() || t.value(0).toInt() != 1)
            return Damaged(std::string("缺少数据表 ") + table);
    }
    return true;
}

int ProfileLibrary::SchemaVersion() const {
    QSqlQuery q(QSqlDatabase::database(Q(connection_), false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return -1;
    return q.value(0).toInt();
}

// Each step runs in its own transaction and writes user_version inside it, so schema and version
// commit together. From 2, steps 2, 3 and 4 run, committing versions 3, 4 and 5. A failure rolls
// back only that step, and earlier committed steps stay.
bool ProfileLibrary::Migrate() {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    const int from = SchemaVersion();
    const int to = CurrentSchemaVersion();
    if (from < 0) return Damaged("已损坏或不是型材库");
    // A newer file is left untouched rather than opened with a schema this program does not know.
    if (from > to) return Fail("型材库由更新版本的程序建立，请升级本程序。");
    for (int v = from; v < to; ++v) {
        db.transaction();
        QSqlQuery q(db);
        bool good = true;
        // Statements stop at the first failure, and q keeps that failure's error for the message
        // below.
        for (const char* sql : Migrations()[v]) good = good && q.exec(QString::fromUtf8(sql));
        if (good && v + 1 == kExamplesRefreshed) good = RefreshFirstExamples(db, q);
        if (!good) {
            const std::string why = q.lastError().text().toStdString();
            db.rollback();
            return Fail("型材库升级失败：" + why);
        }
        q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        if (!db.commit()) return Fail("型材库升级失败：" + db.lastError().text().toStdString());
    }
    return true;
}

std::vector<std::string> ProfileLibrary::SeriesNames() const {
    std::vector<std::string> names;
    QSqlQuery q(QSqlDatabase::database(Q(connection_), false));
    // Works before ok_ is set, as the constructor needs. Because Save deletes and reinserts, a
    // re-saved series gets a new id and lists after the others.
    if (!q.exec(QStringLiteral("SELECT name FROM series ORDER BY id"))) return names;
    while (q.next()) names.push_back(S(q.value(0)));
    return names;
}

std::optional<ProfileSeries> ProfileLibrary::Load(const std::string& name) const {
    // Refuses once the library is marked unusable, including after an earlier damaged read.
    if (!ok_) return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    bool complete = true;
    std::optional<ProfileSeries> s = ReadSeries(db, name, &complete);
    // Half a series would give a list with pieces missing: none rather than that.
    if (!complete) {
        Damaged("读取系列“" + name + "”失败");
        return std::nullopt;
    }
    return s;
}

bool ProfileLibrary::Save(const ProfileSeries& s) {
    if (!ok_) return false;
    // Names of only whitespace are refused too.
    if (QString::fromStdString(s.name).trimmed().isEmpty()) return Fail("系列名称不能为空。");
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    // The delete and all inserts share one transaction, so a failure part-way leaves the
    // previously stored series in place.
    if (!db.transaction()) return Fail(db.lastError().text().toStdString());
    QSqlQuery q(db);
    if (!WriteSeries(db, s, q)) {
        const std::string why = q.lastError().text().toStdString();
        db.rollback();
        return Fail("保存系列失败：" + why);
    }
    if (!db.commit()) return Fail("保存系列失败：" + db.lastError().text().toStdString());
    return true;
}

bool ProfileLibrary::Remove(const std::string& name) {
    QSqlQuery q(QSqlDatabase::database(Q(connection_), false));
    q.prepare(QStringLiteral("DELETE FROM series WHERE name = ?"));
    q.addBindValue(Q(name));
    if (!q.exec()) return Fail("删除系列失败：" + q.lastError().text().toStdString());
    // Child rows go with the series through the cascade. False with error_ set on failure, but
    // also false with error_ unchanged when no series had that name.
    return q.numRowsAffected() > 0;
}

std::string ProfileLibrary::FreeName(const std::string& name) const {
    const std::vector<std::string> names = SeriesNames();
    auto used = [&names](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    std::string candidate = name;
    // Tries "<name>(2)", "<name>(3)" and so on: with "门" and "门(2)" taken, "门(3)" comes back. The
    // names are finite, so the loop ends.
    for (int i = 2; used(candidate); ++i) candidate = name + "(" + std::to_string(i) + ")";
    return candidate;
}

}  // namespace kandrel
