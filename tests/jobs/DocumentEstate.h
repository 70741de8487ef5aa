#pragma once

#include "jobs/MemberEstate.h"

// The member estate with one loyalty document of member 4711: type "INV", number "D1", arisen at
// the store docCO / docBranch, and its points transactions.
class DocumentEstate : public MemberEstate {
protected:
    static QVariantMap with(QVariantMap row, const QVariantMap &more) {
        row.insert(more);
        return row;
    }
    QVariantMap docKey() const {
        return {{QStringLiteral("VIPNo"), 4711},
                {QStringLiteral("TxTp"), QStringLiteral("INV")},
                {QStringLiteral("DocNo"), QStringLiteral("D1")},
                {QStringLiteral("CO"), docCO},
                {QStringLiteral("SourceBranch"), docBranch}};
    }
    // The document with its figures: 1234.5, a third (more digits than the text form keeps), 100.
    QVariantMap document(const QVariantMap &more = {}) const {
        return with(with(docKey(), {{QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                                    {QStringLiteral("TranTime"), QStringLiteral("17:45:00")},
                                    {QStringLiteral("TotCostExcl"), 1234.5},
                                    {QStringLiteral("TotCostIncl"), 1.0 / 3.0},
                                    {QStringLiteral("DocTotalExcl"), 100.0},
                                    {QStringLiteral("HouseGP"), -2.25},
                                    {QStringLiteral("Points"), 12}}),
                    more);
    }
    QVariantMap transaction(const QString &details, int points, const QVariantMap &more = {}) const {
        return with(with(docKey(), {{QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                                    {QStringLiteral("Details"), details},
                                    {QStringLiteral("Reference"), QStringLiteral("R1")},
                                    {QStringLiteral("DrCr"), QStringLiteral("C")},
                                    {QStringLiteral("Points"), points},
                                    {QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                                    {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                                    {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                                    {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}}),
                    more);
    }
    void clearDocuments() const {
        for (const QString &db : {store, hq})
            for (const char *table : {"POSVIPDocs", "POSVIPTxan", "GSMVIPDocs", "GSMVIPTxan"})
                estate::exec(db, QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    // A new, empty store and head-office database in place of the connected ones, for a case
    // that breaks a table.
    void resetDatabases() {
        ++generation;
        store = newStoreDb(QStringLiteral("store%1").arg(generation));
        hq = newStoreDb(QStringLiteral("hq%1").arg(generation));
        connectStore(store);
        connectRemote(hq);
    }

    int generation = 0;
    QString docCO = QStringLiteral("05");
    QString docBranch = QStringLiteral("009");
};
