/*
 * Keeps user-made door and window types in the profile library's `types` table, one row per type
 * with its name, a JSON body holding that one type, and a revision. A new name must be free of
 * both stored and built-in types (Taken, FreeName). Rename and Remove act only on a row that still
 * has the name and revision the caller listed. A rename raises the revision, so callers reload the
 * list after any change.
 */
#include "catalogue/type_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "shop/profile_library.h"

namespace kandrel::catalogue {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Trimmed(const std::string& s) { return Q(s).trimmed().toStdString(); }

}  // namespace

// One schema step; the name is the primary key, so the database itself also refuses a second row
// with the same name.
const std::vector<const char*>& TypeTableMigration() {
    static const std::vector<const char*> steps = {
        "CREATE TABLE types (name TEXT NOT NULL PRIMARY KEY, body TEXT NOT NULL, "
        "revision INTEGER NOT NULL DEFAULT 0)",
    };
    return steps;
}

std::vector<StoredType> TypeStore::List(std::string* error) const {
    std::vector<StoredType> out;
    if (!library_.Ok()) {
        if (error) *error = library_.LastError();
        return out;
    }
    QSqlQuery q(QSqlDatabase::database(Q(library_.Connection()), false));
    if (!q.exec(QStringLiteral("SELECT name, body, revision FROM types ORDER BY name"))) {
        if (error) *error = "读取门窗类型失败：" + q.lastError().text().toStdString();
        return out;
    }
    while (q.next()) {
        const std::string name = q.value(0).toString().toStdString();
        std::string why;
        // Each body must hold exactly one type; a row that fails to parse or holds none or several
        // is named in the error and skipped, and the listing goes on.
        auto types = TypesFromJson(q.value(1).toString().toStdString(), why);
        if (!types || types->size() != 1) {
            // Appends rather than assigns, so every damaged row gets its own line.
            if (error) *error += "类型“" + name + "”已损坏（" + why + "），未列出。\n";
            continue;
        }
        StoredType s{types->front(), q.value(2).toInt()};
        // The name column overrides the name inside the body, and stored types are never built-in.
        s.type.name = name;
        s.type.builtin = false;
        out.push_back(std::move(s));
    }
    return out;
}

bool TypeStore::Taken(const std::string& name) const {
    // Built-in names count as taken; the match is exact, so Add and Rename pass the trimmed name.
    const auto& builtin = BuiltinTypes();
    if (std::any_of(builtin.begin(), builtin.end(), [&](const UnitType& t) { return t.name == name; }))
        return true;
    QSqlQuery q(QSqlDatabase::database(Q(library_.Connection()), false));
    q.prepare(QStringLiteral("SELECT count(*) FROM types WHERE name = ?"));
    q.addBindValue(Q(name));
    // A failed query reads as a free name.
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

std::string TypeStore::FreeName(const std::string& name) const {
    std::string candidate = name;
    // Candidates go name, name(2), name(3) and so on, one query each; with 门 built in and 门(2)
    // stored, the result is 门(3).
    for (int i = 2; Taken(candidate); ++i) candidate = name + "(" + std::to_string(i) + ")";
    return candidate;
}

bool TypeStore::Add(const UnitType& type, std::string& error) {
    const std::string name = Trimmed(type.name);
    if (!library_.Ok()) return error = library_.LastError(), false;
    if (name.empty()) return error = "类型名称不能为空。", false;
    if (Taken(name)) return error = "已有名为“" + name + "”的类型，请换一个名称。", false;
    UnitType stored = type;
    stored.name = name;
    QSqlQuery q(QSqlDatabase::database(Q(library_.Connection()), false));
    q.prepare(QStringLiteral("INSERT INTO types (name, body, revision) VALUES (?, ?, 0)"));
    q.addBindValue(Q(name));
    q.addBindValue(Q(TypesToJson({stored})));
    if (!q.exec()) return error = "保存类型失败：" + q.lastError().text().toStdString(), false;
    return true;
}

bool TypeStore::Rename(const StoredType& stored, const std::string& to, std::string& error) {
    const std::string name = Trimmed(to);
    if (name.empty()) return error = "类型名称不能为空。", false;
    // Renaming to the same name succeeds without touching the row, so the revision stays as it
    // was.
    if (name == stored.type.name) return true;
    if (Taken(name)) return error = "已有名为“" + name + "”的类型，请换一个名称。", false;
    UnitType renamed = stored.type;
    renamed.name = name;
    QSqlQuery q(QSqlDatabase::database(Q(library_.Connection()), false));
    // Matches only the row with the listed name and revision and raises that revision, so a second
    // change from the same stale StoredType finds nothing; the body is rewritten so its inner name
    // follows the key.
    q.prepare(QStringLiteral("UPDATE types SET name = ?, body = ?, revision = revision + 1 "
                             "WHERE name = ? AND revision = ?"));
    q.addBindValue(Q(name));
    q.addBindValue(Q(TypesToJson({renamed})));
    q.addBindValue(Q(stored.type.name));
    q.addBindValue(stored.revision);
    if (!q.exec()) return error = "类型改名失败：" + q.lastError().text().toStdString(), false;
    if (q.numRowsAffected() != 1)
        return error = "类型“" + stored.type.name + "”已被修改或删除，请刷新列表后再试。", false;
    return true;
}

bool TypeStore::Remove(const StoredType& stored, std::string& error) {
    QSqlQuery q(QSqlDatabase::database(Q(library_.Connection()), false));
    // Deletes only the revision that was listed, so a newer change made meanwhile is kept.
    q.prepare(QStringLiteral("DELETE FROM types WHERE name = ? AND revision = ?"));
    q.addBindValue(Q(stored.type.name));
    q.addBindValue(stored.revision);
    if (!q.exec()) return error = "删除类型失败：" + q.lastError().text().toStdString(), false;
    if (q.numRowsAffected() != 1)
        return error = "类型“" + stored.type.name + "”已被修改或删除，请刷新列表后再试。", false;
    return true;
}

}  // namespace kandrel::catalogue
