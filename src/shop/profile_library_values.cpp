/*
 * Loads, validates and saves the library's engineering values: profile sections, alloys, glass
 * build-ups and spacers, each held in its own SQL table. EngineeringValuesMigration creates and
 * seeds those tables. LoadEngineeringValues reads each table in stored order into one
 * EngineeringValues. SaveEngineeringValues runs CheckEngineeringValues first, then wipes and
 * rewrites all four tables inside one transaction on the library's named connection. The Find and
 * Section lookups scan the loaded vectors and return pointers into them, so a pointer is good only
 * while its EngineeringValues lives and its vectors are not resized.
 */
#include "shop/profile_library_values.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <set>

#include "shop/profile_library.h"
#include "shop/statement_run.h"

namespace kandrel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// A null or non-text column value comes out as whatever QVariant::toString gives, which for a null
// value is an empty string.
std::string S(const QVariant& v) { return v.toString().toStdString(); }

// Returns the first row with a matching name, so any later row with the same name is never found;
// null when none match or the vector is empty.
template <typename T>
const T* FindByName(const std::vector<T>& rows, const std::string& name) {
    for (const T& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

// Linear search on the (series, code) pair, the same pair the table uses as its primary key; the
// first match or null.
const ProfileSection* EngineeringValues::Section(const std::string& series,
                                                 const std::string& code) const {
    for (const ProfileSection& s : sections)
        if (s.series == series && s.code == code) return &s;
    return nullptr;
}
const Alloy* EngineeringValues::FindAlloy(const std::string& name) const {
    return FindByName(alloys, name);
}
const GlassBuildUp* EngineeringValues::FindGlass(const std::string& name) const {
    return FindByName(glass, name);
}
const Spacer* EngineeringValues::FindSpacer(const std::string& name) const {
    return FindByName(spacers, name);
}

// Strengths are the design values for extrusions up to 10 mm thick (JGJ 102 table 5.2.2);
// section and thermal values are plausible figures for the example series only.
const std::vector<const char*>& EngineeringValuesMigration() {
    // Function-local static, so it is built once on first call and the returned reference stays
    // valid for the program's life. The statements must run in this order because the inserts need
    // the tables created above them. Glass rows name their spacer by a spacer's name text, with an
    // empty spacer for single glass.
    static const std::vector<const char*> step = {
        "CREATE TABLE profile_sections (series TEXT NOT NULL, code TEXT NOT NULL, "
        "inertia REAL NOT NULL DEFAULT 0, modulus REAL NOT NULL DEFAULT 0, alloy TEXT NOT NULL "
        "DEFAULT '', uf REAL NOT NULL DEFAULT 0, sight_width REAL NOT NULL DEFAULT 0, note TEXT "
        "NOT NULL DEFAULT '', PRIMARY KEY (series, code))",
        "CREATE TABLE alloys (name TEXT PRIMARY KEY, strength REAL NOT NULL, modulus REAL NOT "
        "NULL, note TEXT NOT NULL DEFAULT '')",
        "CREATE TABLE glass_types (name TEXT PRIMARY KEY, ug REAL NOT NULL, insulating INTEGER "
        "NOT NULL, spacer TEXT NOT NULL DEFAULT '', note TEXT NOT NULL DEFAULT '')",
        "CREATE TABLE spacers (name TEXT PRIMARY KEY, psi REAL NOT NULL, note TEXT NOT NULL "
        "DEFAULT '')",
        "INSERT INTO alloys VALUES ('6063-T5', 85.5, 70000, '壁厚≤10mm 设计值'), "
        "('6063-T6', 140.0, 70000, '壁厚≤10mm 设计值'), "
        "('6063A-T5', 124.4, 70000, '壁厚≤10mm 设计值'), "
        "('6063A-T6', 147.7, 70000, '壁厚≤10mm 设计值'), "
        "('6061-T4', 85.5, 70000, '设计值'), ('6061-T6', 190.5, 70000, '设计值')",
        "INSERT INTO spacers VALUES ('铝间隔条', 0.08, '示例数值'), "
        "('暖边间隔条', 0.04, '示例数值')",
        "INSERT INTO glass_types VALUES ('5', 5.8, 0, '', '示例数值'), "
        "('6', 5.7, 0, '', '示例数值'), ('5+9A+5', 3.0, 1, '铝间隔条', '示例数值'), "
        "('5+12A+5', 2.8, 1, '铝间隔条', '示例数值'), "
        "('5+12A+5 Low-E', 1.8, 1, '铝间隔条', '示例数值'), "
        "('5Low-E+12Ar+5', 1.5, 1, '暖边间隔条', '示例数值'), "
        "('5+12A+5+12A+5', 1.9, 1, '铝间隔条', '示例数值')",
        "INSERT INTO profile_sections VALUES "
        "('示例60平开窗', 'K60', 210000, 6200, '6063-T5', 3.0, 0, '示例数值'), "
        "('示例60平开窗', 'T60', 300000, 8000, '6063-T5', 3.0, 0, '示例数值'), "
        "('示例60平开窗', 'T60B', 560000, 13000, '6063-T5', 3.0, 0, '示例数值'), "
        "('示例60平开窗', 'S60', 150000, 4800, '6063-T5', 3.0, 0, '示例数值'), "
        "('示例80推拉窗', 'K80', 260000, 7000, '6063-T5', 4.5, 0, '示例数值'), "
        "('示例80推拉窗', 'T80', 420000, 10500, '6063-T5', 4.5, 0, '示例数值'), "
        "('示例80推拉窗', 'S80', 180000, 5200, '6063-T5', 4.5, 0, '示例数值'), "
        "('示例70平开门', 'M70', 380000, 9800, '6063-T6', 3.2, 0, '示例数值'), "
        "('示例70平开门', 'MT70', 650000, 15000, '6063-T6', 3.2, 0, '示例数值'), "
        "('示例70平开门', 'MS70', 520000, 12800, '6063-T6', 3.2, 0, '示例数值')",
    };
    return step;
}

EngineeringValues LoadEngineeringValues(const ProfileLibrary& library) {
    EngineeringValues v;
    // A library that is not open yields all four vectors empty, the same result as four empty
    // tables.
    if (!library.Ok()) return v;
    // The false argument fetches the existing named connection without trying to open it.
    QSqlDatabase db = QSqlDatabase::database(Q(library.Connection()), false);
    // Runs one query and hands each result row to read. A query that fails to execute adds no
    // rows, so a missing table leaves its vector empty and reports no error.
    auto each = [&db](const char* sql, auto read) {
        QSqlQuery q(db);
        if (q.exec(QString::fromUtf8(sql)))
            while (q.next()) read(q);
    };
    // ORDER BY rowid keeps the order the rows were stored in, which is the order
    // SaveEngineeringValues wrote them; operator== on the vectors is order sensitive, so this lets
    // a load after a save compare equal.
    each("SELECT series, code, inertia, modulus, alloy, uf, sight_width, note FROM "
         "profile_sections ORDER BY rowid",
         [&v](QSqlQuery& q) {
             // Column positions follow the struct's member order: series, code, inertia, modulus,
             // alloy, uf, sightWidth, note.
             v.sections.push_back({S(q.value(0)), S(q.value(1)), q.value(2).toDouble(),
                                   q.value(3).toDouble(), S(q.value(4)), q.value(5).toDouble(),
                                   q.value(6).toDouble(), S(q.value(7))});
         });
    each("SELECT name, strength, modulus, note FROM alloys ORDER BY rowid", [&v](QSqlQuery& q) {
        v.alloys.push_back({S(q.value(0)), q.value(1).toDouble(), q.value(2).toDouble(),
                            S(q.value(3))});
    });
    each("SELECT name, ug, insulating, spacer, note FROM glass_types ORDER BY rowid",
         [&v](QSqlQuery& q) {
             // insulating is stored as an integer, and any nonzero value reads as true.
             v.glass.push_back({S(q.value(0)), q.value(1).toDouble(), q.value(2).toInt() != 0,
                                S(q.value(3)), S(q.value(4))});
         });
    each("SELECT name, psi, note FROM spacers ORDER BY rowid", [&v](QSqlQuery& q) {
        v.spacers.push_back({S(q.value(0)), q.value(1).toDouble(), S(q.value(2))});
    });
    return v;
}

// Returns the first problem found. Sections are checked before alloys, glass and spacers, so a
// later fault only shows up once the earlier ones are gone.
std::string CheckEngineeringValues(const EngineeringValues& v) {
    // NaN and infinities count as bad along with negatives; zero passes.
    auto bad = [](double x) { return !std::isfinite(x) || x < 0; };
    std::set<std::pair<std::string, std::string>> sections;
    for (const ProfileSection& s : v.sections) {
        const std::string what = "型材 " + s.series + " / " + s.code;
        if (s.series.empty() || s.code.empty()) return "型材截面缺少系列或代号。";
        // insert reports false for a pair already seen, which the table's composite primary key
        // would reject on save.
        if (!sections.insert({s.series, s.code}).second) return what + " 重复。";
        if (bad(s.inertia) || bad(s.modulus) || bad(s.uf) || bad(s.sightWidth))
            return what + " 的数值不能为负数。";
    }
    // One set serves all three named tables, and the a/g/s prefix keeps them apart: an alloy and a
    // glass may share a name, but two alloys may not.
    std::set<std::string> names;
    for (const Alloy& a : v.alloys) {
        if (a.name.empty() || !names.insert("a" + a.name).second)
            return "合金牌号为空或重复：" + a.name;
        // Modulus must be strictly positive while strength may be zero; NaN also fails the > test.
        if (bad(a.strength) || !(a.modulus > 0)) return "合金 " + a.name + " 的强度或弹性模量无效。";
    }
    for (const GlassBuildUp& g : v.glass) {
        if (g.name.empty() || !names.insert("g" + g.name).second)
            return "玻璃名称为空或重复：" + g.name;
        if (bad(g.ug)) return "玻璃 " + g.name + " 的 Ug 不能为负数。";
    }
    for (const Spacer& s : v.spacers) {
        if (s.name.empty() || !names.insert("s" + s.name).second)
            return "间隔条名称为空或重复：" + s.name;
        if (bad(s.psi)) return "间隔条 " + s.name + " 的 Ψg 不能为负数。";
    }
    return {};
}

bool SaveEngineeringValues(ProfileLibrary& library, const EngineeringValues& v,
                           std::string& error) {
    // Validation runs before any transaction, so duplicate keys that the primary keys would reject
    // never reach the database.
    error = CheckEngineeringValues(v);
    if (!error.empty()) return false;
    if (!library.Ok()) {
        error = library.LastError();
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(Q(library.Connection()), false);
    if (!db.transaction()) {
        error = "保存失败：" + db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery q(db);
    StatementRun run{q};
    // Every table is emptied first, so rows dropped from v disappear and re-inserted keys cannot
    // clash with the old rows.
    for (const char* table : {"profile_sections", "alloys", "glass_types", "spacers"})
        run((std::string("DELETE FROM ") + table).c_str(), {});
    for (const ProfileSection& s : v.sections)
        run("INSERT INTO profile_sections VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {Q(s.series), Q(s.code), s.inertia, s.modulus, Q(s.alloy), s.uf, s.sightWidth,
             Q(s.note)});
    for (const Alloy& a : v.alloys)
        run("INSERT INTO alloys VALUES (?, ?, ?, ?)", {Q(a.name), a.strength, a.modulus, Q(a.note)});
    for (const GlassBuildUp& g : v.glass)
        run("INSERT INTO glass_types VALUES (?, ?, ?, ?, ?)",
            {Q(g.name), g.ug, g.insulating ? 1 : 0, Q(g.spacer), Q(g.note)});
    for (const Spacer& s : v.spacers)
        run("INSERT INTO spacers VALUES (?, ?, ?)", {Q(s.name), s.psi, Q(s.note)});
    // run.good and the error prefix are handed to FinishWrite, whose result is returned.
    return FinishWrite(db, q, run.good, "保存失败：", error);
}

}  // namespace kandrel
