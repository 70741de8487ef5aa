#pragma once

#include "queue/QueueEstate.h"

#include <QVariantMap>

#include <vector>

// The queue estate (branch 01/003 and head office) with plain seeding and reading of the loyalty
// member, document and transaction tables.
// The branch's store list holds the branch itself, as a live one does: a fan-out that finds no
// active store at all fails.
class MemberEstate : public QueueEstate {
protected:
    void SetUp() override {
        QueueEstate::SetUp();
        addStore(store, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("A"));
    }

    // Inserts one row; every value is written as a quoted literal, a null QVariant as NULL.
    static void addRow(const QString &db, const QString &table, const QVariantMap &columns) {
        QStringList names, values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            values << (it.value().isNull()
                           ? QStringLiteral("NULL")
                           : QLatin1Char('\'') +
                                 it.value().toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                                 QLatin1Char('\''));
        }
        estate::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }

    // A member row: number, company, source branch and name, with the change stamp filled.
    static QVariantMap memberRow(int vipNo, const QString &co, const QString &sourceBranch,
                                 const QString &name) {
        return {{QStringLiteral("VIPNo"), vipNo},
                {QStringLiteral("CO"), co},
                {QStringLiteral("SourceBranch"), sourceBranch},
                {QStringLiteral("Name"), name},
                {QStringLiteral("VIPCardNo"), QStringLiteral("C%1").arg(vipNo)},
                {QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}};
    }

    static void addStore(const QString &db, const QString &co, const QString &branch, const QString &status) {
        addRow(db, QStringLiteral("POSVIPStores"),
               {{QStringLiteral("CO"), co},
                {QStringLiteral("Branch"), branch},
                {QStringLiteral("Status"), status}});
    }

    struct TStore {
        const char *co, *branch, *status;
    };
    // Makes xStores the branch's whole store list and empties the head-office queue.
    void replaceStores(const std::vector<TStore> &xStores) const {
        estate::exec(store, QStringLiteral("DELETE FROM POSVIPStores"));
        estate::exec(hq, QStringLiteral("DELETE FROM SVRTrig"));
        for (const TStore &s : xStores)
            addStore(store, QLatin1String(s.co), QLatin1String(s.branch), QLatin1String(s.status));
    }

    // Makes every insert into xTable of xDb fail with xText (a trigger named "Refuse").
    static void refuseInserts(const QString &db, const char *table, const char *text) {
        estate::exec(db, QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 "
                                        "BEGIN SELECT RAISE(ABORT, '%2'); END")
                             .arg(QLatin1String(table), QLatin1String(text)));
    }

    QList<QVariantMap> hqTriggers() const { return rowsOf(hq, QStringLiteral("SVRTrig")); }

    // "CO/Branch" of each head-office trigger, in order, joined by "|".
    QString addressees() const {
        QStringList out;
        for (const QVariantMap &t : hqTriggers())
            out << t.value(QStringLiteral("CO")).toString() + QLatin1Char('/') +
                       t.value(QStringLiteral("Branch")).toString();
        return out.join(QLatin1Char('|'));
    }

    static QList<QVariantMap> rowsOf(const QString &db, const QString &table,
                                     const QString &where = QString()) {
        return estate::rows(db, QStringLiteral("SELECT * FROM %1 %2 ORDER BY RecID").arg(table, where));
    }

    // The values of one column over the rows, as text, joined by "|".
    static QString column(const QList<QVariantMap> &rows, const char *name) {
        QStringList out;
        for (const QVariantMap &row : rows)
            out << row.value(QLatin1String(name)).toString();
        return out.join(QLatin1Char('|'));
    }
    using QueueEstate::column;
};
