#pragma once

#include "queue/QueueEstate.h"

#include <QList>
#include <QStringList>

// The queue estate with helpers to seed and read whole tables, and to run one head-office
// trigger addressed to the service row 01 / 003 through the head-office pass.
class ReferenceEstate : public QueueEstate {
protected:
    using TRows = QList<QStringList>;

    // Inserts each row (values in the order of xColumns, all written as text literals).
    static void seed(const QString &xDb, const QString &xTable, const QStringList &xColumns,
                     const TRows &xRows) {
        for (const QStringList &row : xRows) {
            QStringList values;
            for (QString value : row)
                values << QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) +
                              QLatin1Char('\'');
            estate::exec(xDb,
                         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(xTable, xColumns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        }
    }

    // The table's rows in insertion order, each as the texts of xColumns.
    static TRows read(const QString &xDb, const QString &xTable, const QStringList &xColumns,
                      const QString &xWhere = QString()) {
        TRows out;
        for (const QVariantMap &row :
             estate::rows(xDb, QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY RecID")
                                   .arg(xColumns.join(QLatin1Char(',')), xTable, xWhere))) {
            QStringList values;
            for (const QString &column : xColumns)
                values << row.value(column).toString();
            out << values;
        }
        return out;
    }

    // Adds a pending head-office trigger for 01 / 003 and runs the head-office pass; returns the
    // trigger's RecID.
    int runTrigger(const QString &xTxTp, const QString &xStockCode = QString()) {
        const int id = addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                                    {QStringLiteral("Branch"), QStringLiteral("003")},
                                    {QStringLiteral("TxTp"), xTxTp},
                                    {QStringLiteral("StockCode"), xStockCode}});
        sicssVIP_HQ_Triggers();
        return id;
    }
    QString status(int xRecID) const { return column(hq, xRecID, "Status"); }
    QString message(int xRecID) const { return column(hq, xRecID, "ReturnMsg"); }

    // The activity log line a job writes (information, no direction).
    static QString jobLine(const QString &xText) { return entry(lmtInformation, ldNone, xText); }

    // Makes every delete from the store's xTable fail.
    void refuseDeletes(const QString &xTable) const {
        estate::exec(store, QStringLiteral("CREATE TRIGGER RefuseDeletes BEFORE DELETE ON %1 "
                                           "BEGIN SELECT RAISE(ABORT, 'deletes refused'); END")
                                .arg(xTable));
    }
};
