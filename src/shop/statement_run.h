// Statements of one write run in turn on one query: after the first that fails the rest are
// skipped, and the query keeps that one's error for the message.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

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

}  // namespace kandrel
