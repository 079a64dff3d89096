// Statements of one write run in turn on one query: after the first that fails the rest are
// skipped, and the query keeps that one's error for the message.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <string>

namespace kandrel {

struct StatementRun {
    QSqlQuery& query;
    bool good = true;

    void operator()(const char* sql, const QVariantList& values) {
        if (!good) return;
        query.prepare(QString::fromUtf8(sql));
        for (const QVariant& v : values) query.addBindValue(v);
        good = query.exec();
    }
};

// Ends a write transaction: committed when all its statements succeeded, else rolled back.
// False with `failure` and the database's reason in `error`, unless the caller already put a
// message of its own there.
inline bool FinishWrite(QSqlDatabase& db, const QSqlQuery& query, bool good,
                        const std::string& failure, std::string& error) {
    if (good && db.commit()) return true;
    const QSqlError reason = good ? db.lastError() : query.lastError();
    if (error.empty()) error = failure + reason.text().toStdString();
    db.rollback();
    return false;
}

}  // namespace kandrel
