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

namespace kandrel {

namespace {

// Each step brings the schema from version i to i + 1; a database only ever moves forward.
const std::vector<std::vector<const char*>>& Migrations() {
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
    };
    return steps;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }

}  // namespace

std::string ProfileLibrary::DefaultPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("profiles.sqlite")).toStdString();
}

int ProfileLibrary::CurrentSchemaVersion() { return static_cast<int>(Migrations().size()); }

ProfileLibrary::ProfileLibrary(const std::string& path) {
    static std::atomic<int> counter{0};
    connection_ = "profile-library-" + std::to_string(++counter);
    QDir().mkpath(QFileInfo(Q(path)).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Q(connection_));
    db.setDatabaseName(Q(path));
    if (!db.open()) {
        Fail("无法打开型材库 " + path + "：" + db.lastError().text().toStdString());
        return;
    }
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    const bool fresh = SchemaVersion() == 0 && SeriesNames().empty();
    if (!Migrate()) return;
    ok_ = true;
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

bool ProfileLibrary::Fail(const std::string& what) {
    error_ = what;
    return false;
}

int ProfileLibrary::SchemaVersion() const {
    QSqlQuery q(QSqlDatabase::database(Q(connection_), false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return -1;
    return q.value(0).toInt();
}

bool ProfileLibrary::Migrate() {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    const int from = SchemaVersion();
    const int to = CurrentSchemaVersion();
    if (from < 0) return Fail("型材库文件已损坏，无法读取。");
    if (from > to) return Fail("型材库由更新版本的程序建立，请升级本程序。");
    for (int v = from; v < to; ++v) {
        db.transaction();
        QSqlQuery q(db);
        for (const char* sql : Migrations()[v])
            if (!q.exec(QString::fromUtf8(sql))) {
                db.rollback();
                return Fail("型材库升级失败：" + q.lastError().text().toStdString());
            }
        q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        if (!db.commit()) return Fail("型材库升级失败：" + db.lastError().text().toStdString());
    }
    return true;
}

std::vector<std::string> ProfileLibrary::SeriesNames() const {
    std::vector<std::string> names;
    QSqlQuery q(QSqlDatabase::database(Q(connection_), false));
    if (!q.exec(QStringLiteral("SELECT name FROM series ORDER BY id"))) return names;
    while (q.next()) names.push_back(S(q.value(0)));
    return names;
}

std::optional<ProfileSeries> ProfileLibrary::Load(const std::string& name) const {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id, note, example FROM series WHERE name = ?"));
    q.addBindValue(Q(name));
    if (!q.exec() || !q.next()) return std::nullopt;
    const qlonglong id = q.value(0).toLongLong();
    ProfileSeries s{name, S(q.value(1)), q.value(2).toInt() != 0, {}, {}, {}, {}};
    auto each = [&db, id](const char* sql, auto read) {
        QSqlQuery rows(db);
        rows.prepare(QString::fromUtf8(sql));
        rows.addBindValue(id);
        if (rows.exec())
            while (rows.next()) read(rows);
    };
    each("SELECT code, name, role, face_width, weight, price, stock_length FROM profiles "
         "WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.profiles.push_back({S(r.value(0)), S(r.value(1)), S(r.value(2)),
                                   r.value(3).toDouble(), r.value(4).toDouble(),
                                   r.value(5).toDouble(), r.value(6).toDouble()});
         });
    each("SELECT element, opening, profile, pieces, formula, angle FROM rules "
         "WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.rules.push_back({S(r.value(0)), S(r.value(1)), S(r.value(2)), r.value(3).toInt(),
                                S(r.value(4)), r.value(5).toInt()});
         });
    each("SELECT opening, width, height FROM glass WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.glass.push_back({S(r.value(0)), S(r.value(1)), S(r.value(2))});
         });
    each("SELECT opening, item, quantity FROM hardware WHERE series_id = ? ORDER BY position",
         [&s](QSqlQuery& r) {
             s.hardware.push_back({S(r.value(0)), S(r.value(1)), r.value(2).toInt()});
         });
    return s;
}

bool ProfileLibrary::Save(const ProfileSeries& s) {
    if (!ok_) return false;
    if (QString::fromStdString(s.name).trimmed().isEmpty()) return Fail("系列名称不能为空。");
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    if (!db.transaction()) return Fail(db.lastError().text().toStdString());
    QSqlQuery q(db);
    bool good = true;
    auto run = [&](const char* sql, const QVariantList& values) {
        if (!good) return;
        q.prepare(QString::fromUtf8(sql));
        for (const QVariant& v : values) q.addBindValue(v);
        good = q.exec();
    };
    run("DELETE FROM series WHERE name = ?", {Q(s.name)});
    run("INSERT INTO series (name, note, example) VALUES (?, ?, ?)",
        {Q(s.name), Q(s.note), s.example ? 1 : 0});
    const QVariant id = good ? q.lastInsertId() : QVariant();
    int position = 0;
    for (const Profile& p : s.profiles)
        run("INSERT INTO profiles VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, position++, Q(p.code), Q(p.name), Q(p.role), p.faceWidth, p.weight, p.price,
             p.stockLength});
    for (const PieceRule& r : s.rules)
        run("INSERT INTO rules VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, position++, Q(r.element), Q(r.opening), Q(r.profile), r.pieces, Q(r.formula),
             r.angle});
    for (const GlassRule& g : s.glass)
        run("INSERT INTO glass VALUES (?, ?, ?, ?, ?)",
            {id, position++, Q(g.opening), Q(g.width), Q(g.height)});
    for (const HardwareRule& h : s.hardware)
        run("INSERT INTO hardware VALUES (?, ?, ?, ?, ?)",
            {id, position++, Q(h.opening), Q(h.item), h.quantity});
    if (!good) {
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
    return q.numRowsAffected() > 0;
}

std::string ProfileLibrary::FreeName(const std::string& name) const {
    const std::vector<std::string> names = SeriesNames();
    auto used = [&names](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    std::string candidate = name;
    for (int i = 2; used(candidate); ++i) candidate = name + "(" + std::to_string(i) + ")";
    return candidate;
}

}  // namespace kandrel
