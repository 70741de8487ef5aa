/*
 * Supplies the redemption rows and the expected SQL that the upload and download tests have in
 * common. redeemRow() and staleRow() agree in VIPNo, TxTp and DocNo, the three columns by which
 * the jobs find a redemption, so one can be seeded as the old state of the other. upsertText() and
 * txanValues() describe the result of copying such a row, as statement and as stored values. A
 * value changed in redeemRow() therefore has to be changed in upsertText() and in the tests'
 * expected strings too.
 */
#pragma once

#include "jobs/MemberEstate.h"

// The member estate with points redemption rows: member 4711 redeemed 250 points on document D1.
class PointsRedeemEstate : public MemberEstate {
protected:
    // A transaction row of member 4711, document D1, raised at co / sourceBranch.
    static QVariantMap redeemRow(const QString &co, const QString &sourceBranch, const QString &details,
                                 const QString &txTp = QStringLiteral("POSVRR")) {
        // Passing another txTp, such as "INV", gives a row that matches in member and document but
        // is not the redemption.
        return {{QStringLiteral("CO"), co},
                {QStringLiteral("SourceBranch"), sourceBranch},
                {QStringLiteral("VIPNo"), 4711},
                {QStringLiteral("TranDate"), QStringLiteral("2024/03/01")},
                {QStringLiteral("TxTp"), txTp},
                {QStringLiteral("Details"), details},
                {QStringLiteral("DocNo"), QStringLiteral("D1")},
                {QStringLiteral("Reference"), QStringLiteral("R9")},
                {QStringLiteral("DrCr"), QStringLiteral("D")},
                {QStringLiteral("Points"), 250},
                {QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}};
    }
    // The same row holding other values in every column but its key.
    static QVariantMap staleRow(const QString &co, const QString &sourceBranch) {
        // The differing values make an overwrite visible column by column: 5 points must become
        // 250, and "C" must become "D".
        return {{QStringLiteral("CO"), co},
                {QStringLiteral("SourceBranch"), sourceBranch},
                {QStringLiteral("VIPNo"), 4711},
                {QStringLiteral("TranDate"), QStringLiteral("2023/01/01")},
                {QStringLiteral("TxTp"), QStringLiteral("POSVRR")},
                {QStringLiteral("Details"), QStringLiteral("Old")},
                {QStringLiteral("DocNo"), QStringLiteral("D1")},
                {QStringLiteral("Reference"), QStringLiteral("OLD")},
                {QStringLiteral("DrCr"), QStringLiteral("C")},
                {QStringLiteral("Points"), 5},
                {QStringLiteral("DTODate"), QStringLiteral("2023/01/01")},
                {QStringLiteral("DTOTime"), QStringLiteral("08:00:00")},
                {QStringLiteral("DTOUser"), QStringLiteral("OLDUSER")},
                {QStringLiteral("DTOMacID"), QStringLiteral("OLDPC")}};
    }
    // The fourteen transaction columns of a row read back, as text, in insert order.
    static QString txanValues(const QVariantMap &row) {
        // A column missing from the row adds an empty part and does not shift the others, so a gap
        // shows at its own place. SourceBranch comes last, as in the INSERT list, and not beside
        // CO.
        QStringList out;
        for (const char *name : {"CO", "VIPNo", "TranDate", "TxTp", "Details", "DocNo", "Reference", "DrCr",
                                 "Points", "DTODate", "DTOTime", "DTOUser", "DTOMacID", "SourceBranch"})
            out << row.value(QLatin1String(name)).toString();
        return out.join(QLatin1Char('|'));
    }
    // The update-or-insert of the redemption of redeemRow(co, sourceBranch, "Redeemed 'gift'") into
    // table, keyed by the member number keyVIPNo, the existence test selecting idColumn.
    static QString upsertText(const QString &table, const QString &idColumn, const QString &co,
                              const QString &sourceBranch, const QString &keyVIPNo = QStringLiteral("4711")) {
        // Used twice, for the existence test and for the UPDATE, so that the row found is the row
        // changed. A keyVIPNo of "004711" appears in both places, while the inserted value stays
        // '4711'.
        const QString key =
            QStringLiteral(" WHERE [VIPNo] = '%1' AND [TxTp] = 'POSVRR' AND [DocNo] = 'D1'").arg(keyVIPNo);
        // Each arg() call fills just the literal before it, which is why %1 stands for idColumn in
        // the first piece and for table in the later ones. The UPDATE names neither VIPNo, TxTp
        // nor DocNo, as they are the key. The uneven spaces belong to the expected text.
        return QStringLiteral("IF EXISTS ( SELECT %1 FROM %2 WITH (NOLOCK)").arg(idColumn, table) + key +
               QStringLiteral(
                   " ) UPDATE %1 SET [CO] = '%2',[TranDate] = '2024/03/01',"
                   "[Details] = 'Redeemed ''gift''',[Reference] = 'R9',[DrCr] = 'D',[Points] = '250',"
                   "[DTODate] = '2024/02/29',[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',"
                   "[DTOMacID] = 'POS1',[SourceBranch] = '%3'")
                   .arg(table, co, sourceBranch) +
               key +
               QStringLiteral(
                   " ELSE INSERT INTO %1 ( [CO], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], "
                   "[Reference], [DrCr],  [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                   "[SourceBranch]    ) VALUES ( '%2','4711','2024/03/01','POSVRR',"
                   "'Redeemed ''gift''','D1','R9','D','250','2024/02/29','09:00:00','TILL1','POS1',"
                   "'%3') ;")
                   .arg(table, co, sourceBranch);
    }
};
