#pragma once

#include "jobs/MemberEstate.h"

// Item redemption R100 of member 4711 at branch 01/003: its points transaction and document
// summary rows, as the branch records them and head office keeps them.
class ItemRedeemEstate : public MemberEstate {
protected:
    static QVariantMap redeemKey(int vipNo = 4711, const QString &docNo = QStringLiteral("R100")) {
        return {{QStringLiteral("CO"), QStringLiteral("01")},
                {QStringLiteral("VIPNo"), vipNo},
                {QStringLiteral("TxTp"), QStringLiteral("POSVRI")},
                {QStringLiteral("DocNo"), docNo},
                {QStringLiteral("SourceBranch"), QStringLiteral("003")},
                {QStringLiteral("TranDate"), QStringLiteral("2024/02/28")}};
    }
    static QVariantMap txanRow(const QVariantMap &key, const QString &details, int points) {
        QVariantMap row = key;
        row.insert({{QStringLiteral("Details"), details},
                    {QStringLiteral("Reference"), QStringLiteral("Till 01")},
                    {QStringLiteral("DrCr"), QStringLiteral("D")},
                    {QStringLiteral("Points"), points},
                    {QStringLiteral("DTODate"), QStringLiteral("2024/02/28")},
                    {QStringLiteral("DTOTime"), QStringLiteral("10:05:00")},
                    {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                    {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}});
        return row;
    }
    // A summary with a total (incl.) and cost (excl.), the other figures left null.
    static QVariantMap docsRow(const QVariantMap &key, double totalIncl, double costExcl, int points) {
        QVariantMap row = key;
        row.insert({{QStringLiteral("DocTotalIncl"), totalIncl},
                    {QStringLiteral("TotCostExcl"), costExcl},
                    {QStringLiteral("Points"), points},
                    {QStringLiteral("TranTime"), QStringLiteral("10:05:00")}});
        return row;
    }
public:
    // The inserts of the first transaction and summary of R100 into xTxan / xDocs.
    static QString txanInsert(const QString &xTxan) {
        return QStringLiteral("INSERT INTO ") + xTxan +
               QStringLiteral(
                   " ( [CO], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], [Reference], [DrCr],  "
                   "[Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [SourceBranch]    ) VALUES ( "
                   "'01','4711','2024/02/28','POSVRI','Redeemed ''Mug''','R100','Till 01','D','-250',"
                   "'2024/02/28','10:05:00','TILL1','POS1','003')");
    }
    static QString docsInsert(const QString &xDocs) {
        return QStringLiteral("INSERT INTO ") + xDocs +
               QStringLiteral(
                   " ( [CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], [TotCostExcl],  "
                   "[TotCostIncl], [DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl],  "
                   "[HouseIncl], [HouseCostExcl], [HouseCostIncl], [HouseProfit], [HouseGP],  "
                   "[Points], [TranTime]    ) VALUES ( '01','4711','003','POSVRI','R100','2024/02/28',"
                   "'18.26','0','0','35','0','0','0','0','0','0','0','0','-250','10:05:00')");
    }
protected:
    // Member 4711's transaction and summary of R100 (the first of two each), beside member 4712's
    // rows for the same number, into xTxan / xDocs of xDb (an empty name: none).
    static void addRedemptionRows(const QString &xDb, const QString &xTxan, const QString &xDocs) {
        if (!xTxan.isEmpty()) {
            addRow(xDb, xTxan, txanRow(redeemKey(4712), QStringLiteral("Other member"), -9));
            addRow(xDb, xTxan, txanRow(redeemKey(), QStringLiteral("Redeemed 'Mug'"), -250));
            addRow(xDb, xTxan, txanRow(redeemKey(), QStringLiteral("Second"), -1));
        }
        if (!xDocs.isEmpty()) {
            addRow(xDb, xDocs, docsRow(redeemKey(4712), 9, 9, -9));
            addRow(xDb, xDocs, docsRow(redeemKey(), 35, 18.26, -250));
            addRow(xDb, xDocs, docsRow(redeemKey(), 99, 99, -1));
        }
    }
    static void emptyTables(const QString &db, std::initializer_list<const char *> tables) {
        for (const char *table : tables)
            estate::exec(db, QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
};
