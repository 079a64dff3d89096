/*
 * Keeps offcut bars in a remnants table reached through the profile library's named SQL
 * connection. Reads select the fixed column list kColumns, and Row maps each result back into a
 * Remnant. Every write runs inside InTransaction, which checks the library, starts a write with
 * BeginWrite, runs the work on one query and hands its outcome to FinishWrite. Update and delete
 * match both id and version, and each change bumps version, so a row changed by someone else since
 * it was read is refused with kChanged. TakeRemnants decrements or deletes used rows and inserts
 * kept ones inside one such transaction.
 */
#include "shop/remnant_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "document/number_text.h"
#include "shop/profile_library.h"
#include "shop/statement_run.h"

namespace kandrel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }

constexpr const char* kColumns =
    "SELECT id, series, profile, colour, length, count, source, stored, version FROM remnants ";

// Positions follow the column order of kColumns; changing one means changing the other.
Remnant Row(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), S(q.value(1)), S(q.value(2)), S(q.value(3)),
            q.value(4).toDouble(),   q.value(5).toInt(), S(q.value(6)), S(q.value(7)),
            q.value(8).toLongLong()};
}

QSqlDatabase Db(const ProfileLibrary& library) {
    // The false asks Qt not to open the connection, so it must already be open through the
    // library.
    return QSqlDatabase::database(Q(library.Connection()), false);
}

bool Insert(QSqlQuery& q, const Remnant& r) {
    // Prepared again on each call, so one query can insert many rows in turn; id and version are
    // not bound.
    q.prepare(QStringLiteral("INSERT INTO remnants (series, profile, colour, length, count, "
                             "source, stored) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : QVariantList{Q(r.series), Q(r.profile), Q(r.colour), r.length,
                                          r.count, Q(r.source), Q(r.stored)})
        q.addBindValue(v);
    return q.exec();
}

// Runs `work` in a write transaction; its message, or the database's, in `error`.
template <class Work>
bool InTransaction(ProfileLibrary& library, std::string& error, Work work) {
    if (!library.Ok()) {
        error = library.LastError();
        return false;
    }
    QSqlDatabase db = Db(library);
    if (!library.BeginWrite()) {
        error = "余料库正忙或无法写入：" + db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery q(db);
    const bool good = work(q);
    return FinishWrite(db, q, good, "余料库无法写入：", error);
}

const char* kChanged = "这条余料在您读取之后已被其他用户修改或取用，您的修改没有保存。请重新打开后再改。";

}  // namespace

std::vector<Remnant> ListRemnants(const ProfileLibrary& library, std::string* error) {
    std::vector<Remnant> rows;
    if (!library.Ok()) {
        // error may be null, in which case a failed read looks the same as an empty store.
        if (error) *error = library.LastError();
        return rows;
    }
    QSqlQuery q(Db(library));
    if (!q.exec(QString::fromUtf8(kColumns) +
                QStringLiteral("ORDER BY series, profile, colour, length DESC, id"))) {
        if (error) *error = "余料库无法读取：" + q.lastError().text().toStdString();
        return rows;
    }
    while (q.next()) rows.push_back(Row(q));
    return rows;
}

std::vector<Remnant> RemnantsOf(const ProfileLibrary& library, const std::string& series,
                                const std::string& profile, const std::string& colour) {
    std::vector<Remnant> rows;
    // A closed library or a failed query gives an empty list with no message, the same as having
    // no stock.
    if (!library.Ok()) return rows;
    QSqlQuery q(Db(library));
    // Oldest first within a length, so that remnants do not lie about for ever.
    q.prepare(QString::fromUtf8(kColumns) +
              QStringLiteral("WHERE series = ? AND profile = ? AND colour = ? AND count > 0 "
                             "ORDER BY length DESC, id"));
    q.addBindValue(Q(series));
    q.addBindValue(Q(profile));
    q.addBindValue(Q(colour));
    if (q.exec())
        while (q.next()) rows.push_back(Row(q));
    return rows;
}

std::string RemnantProblem(const Remnant& r) {
    // A profile code of only whitespace counts as missing.
    if (QString::fromStdString(r.profile).trimmed().isEmpty()) return "余料缺少型材代号。";
    // Written as !(length > 0) so that a NaN length fails too; isfinite rejects infinity.
    if (!(r.length > 0) || !std::isfinite(r.length)) return "余料长度必须大于零。";
    if (r.count < 1) return "余料根数至少为 1。";
    return {};
}

bool AddRemnants(ProfileLibrary& library, const std::vector<Remnant>& rows, std::string& error) {
    error.clear();
    for (const Remnant& r : rows)
        if (error = RemnantProblem(r); !error.empty()) return false;
    return InTransaction(library, error, [&](QSqlQuery& q) {
        return std::all_of(rows.begin(), rows.end(), [&](const Remnant& r) { return Insert(q, r); });
    });
}

bool UpdateRemnant(ProfileLibrary& library, const Remnant& r, std::string& error) {
    error = RemnantProblem(r);
    if (!error.empty()) return false;
    return InTransaction(library, error, [&](QSqlQuery& q) {
        q.prepare(QStringLiteral(
            "UPDATE remnants SET series = ?, profile = ?, colour = ?, length = ?, count = ?, "
            "source = ?, stored = ?, version = version + 1 WHERE id = ? AND version = ?"));
        for (const QVariant& v : QVariantList{Q(r.series), Q(r.profile), Q(r.colour), r.length,
                                              r.count, Q(r.source), Q(r.stored), r.id, r.version})
            q.addBindValue(v);
        if (!q.exec()) return false;
        // No row affected means the row was deleted or its version moved on.
        if (q.numRowsAffected() == 1) return true;
        error = kChanged;
        return false;
    });
}

bool DeleteRemnant(ProfileLibrary& library, const Remnant& r, std::string& error) {
    error.clear();
    return InTransaction(library, error, [&](QSqlQuery& q) {
        q.prepare(QStringLiteral("DELETE FROM remnants WHERE id = ? AND version = ?"));
        q.addBindValue(r.id);
        q.addBindValue(r.version);
        if (!q.exec()) return false;
        if (q.numRowsAffected() == 1) return true;
        error = kChanged;
        return false;
    });
}

bool TakeRemnants(ProfileLibrary& library, const std::vector<std::pair<long long, int>>& used,
                  const std::vector<Remnant>& kept, std::string& error) {
    error.clear();
    for (const Remnant& r : kept)
        if (error = RemnantProblem(r); !error.empty()) return false;
    // Rows locked in id order, so that two plans taking overlapping rows cannot deadlock.
    std::vector<std::pair<long long, int>> rows = used;
    // Pairs sort by id first, which gives the locking order.
    std::sort(rows.begin(), rows.end());
    const bool server = library.Server();
    return InTransaction(library, error, [&](QSqlQuery& q) {
        for (auto [id, bars] : rows) {
            // On a server, FOR UPDATE locks the row until the transaction ends, so another plan
            // cannot take the same bars between this check and the update.
            q.prepare(server ? QStringLiteral("SELECT count, length FROM remnants WHERE id = ? "
                                              "FOR UPDATE")
                             : QStringLiteral("SELECT count, length FROM remnants WHERE id = ?"));
            q.addBindValue(id);
            if (!q.exec()) return false;
            const bool there = q.next();
            // A row that is gone counts as zero bars, so any request for it is refused.
            const int count = there ? q.value(0).toInt() : 0;
            // With 2 bars left and 3 wanted, the plan is refused and this transaction writes
            // nothing of it.
            if (count < bars) {
                error = "库存余料" +
                        (there ? " " + FormatReal(q.value(1).toDouble()) + "mm" : std::string()) +
                        " 已被其他方案取用，库里只剩 " + FormatInt(count) + " 根。本方案没有采用，"
                        "请重新优化后再采用。";
                return false;
            }
            // Taking every bar deletes the row; taking fewer subtracts, so 5 less 2 leaves 3, and
            // bumps version so that an editor's older copy is refused.
            q.prepare(count == bars
                          ? QStringLiteral("DELETE FROM remnants WHERE id = ?")
                          : QStringLiteral("UPDATE remnants SET count = count - %1, version = "
                                           "version + 1 WHERE id = ?")
                                .arg(bars));
            q.addBindValue(id);
            if (!q.exec()) return false;
        }
        // Kept offcuts are inserted only after every used row has gone through.
        return std::all_of(kept.begin(), kept.end(), [&](const Remnant& r) { return Insert(q, r); });
    });
}

}  // namespace kandrel
