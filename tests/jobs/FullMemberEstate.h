/*
 * Builds the member data shared by the download and upload tests. The small row builders return
 * column maps, which addMemberWithDetails() writes to the five tables of one side, while
 * addPlainMembers() fills a member table in bulk for tests that need only numbers. The fixed
 * values (stamp, dates, amounts, D1, R1) appear again as literals in the SQL expected by both
 * tests, so a change here has to be repeated there.
 */
#pragma once

#include "jobs/MemberEstate.h"

// Members with every kind of detail, on either side: side "POSVIP" (branch tables) or "GSMVIP"
// (head-office tables).
class FullMemberEstate : public MemberEstate {
protected:
    // Works on its own copy of the row. Inserting a map overwrites equal keys, so a test that
    // wants another stamp value must set it after this call.
    static QVariantMap stamped(QVariantMap row) {
        row.insert({{QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                    {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                    {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                    {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}});
        return row;
    }
    // Company is stored but is not what the jobs match on; they look for member number and
    // category code.
    static QVariantMap category(int vipNo, const QString &co, const QString &code) {
        return stamped({{QStringLiteral("CO"), co},
                        {QStringLiteral("VIPNo"), vipNo},
                        {QStringLiteral("VIPCatCode"), code}});
    }
    static QVariantMap card(int vipNo, const QString &co, const QString &oldCard, const QString &newCard,
                            const QString &sourceBranch) {
        return stamped({{QStringLiteral("CO"), co},
                        {QStringLiteral("VIPNo"), vipNo},
                        {QStringLiteral("OldCardNo"), oldCard},
                        {QStringLiteral("NewCardNo"), newCard},
                        {QStringLiteral("SourceBranch"), sourceBranch}});
    }
    // The five columns by which both jobs recognise a document or a transaction. Changing one of
    // them makes a row count as new.
    static QVariantMap docKey(int vipNo, const QString &co, const QString &sourceBranch) {
        return {{QStringLiteral("VIPNo"), vipNo},
                {QStringLiteral("TxTp"), QStringLiteral("INV")},
                {QStringLiteral("DocNo"), QStringLiteral("D1")},
                {QStringLiteral("CO"), co},
                {QStringLiteral("SourceBranch"), sourceBranch}};
    }
    // Carries no stamp, as the document statements of both jobs have no DTO columns. The amounts
    // not set here are expected as '0' in the batches.
    static QVariantMap document(QVariantMap key, double costExcl, int points) {
        key.insert({{QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                    {QStringLiteral("TotCostExcl"), costExcl},
                    {QStringLiteral("TotCostIncl"), 3},
                    {QStringLiteral("Points"), points}});
        return key;
    }
    // Extends the key with the transaction's own columns and, unlike document(), adds the stamp.
    static QVariantMap transaction(QVariantMap key, const QString &details) {
        key.insert({{QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                    {QStringLiteral("Details"), details},
                    {QStringLiteral("Reference"), QStringLiteral("R1")},
                    {QStringLiteral("DrCr"), QStringLiteral("C")},
                    {QStringLiteral("Points"), 12}});
        return stamped(key);
    }

    // Member vipNo under co / sourceBranch with category GOLD, card change C0 -> C<vipNo>,
    // document INV D1 (cost 1234.5, 12 points) and its transaction "Sale 'A'".
    static void addMemberWithDetails(const QString &db, const QString &side, int vipNo, const QString &co,
                                     const QString &sourceBranch, const QString &name) {
        // The side prefix must suit the database: the tests pair "GSMVIP" with hq and "POSVIP"
        // with store.
        addRow(db, side + QStringLiteral("Members"), memberRow(vipNo, co, sourceBranch, name));
        addRow(db, side + QStringLiteral("MemCats"), category(vipNo, co, QStringLiteral("GOLD")));
        addRow(db, side + QStringLiteral("MemCards"),
               card(vipNo, co, QStringLiteral("C0"), QStringLiteral("C%1").arg(vipNo), sourceBranch));
        // Document and transaction get the same key. D1 can be reused for each member because the
        // member number is part of that key.
        addRow(db, side + QStringLiteral("Docs"), document(docKey(vipNo, co, sourceBranch), 1234.5, 12));
        addRow(db, side + QStringLiteral("Txan"),
               transaction(docKey(vipNo, co, sourceBranch), QStringLiteral("Sale 'A'")));
    }

    // Members 1..count with nothing but their row.
    static void addPlainMembers(const QString &db, const QString &table, int count) {
        // One recursive statement instead of a loop of inserts. The seed row 1 is produced
        // unconditionally, so count has to be at least 1; with 3 the steps give 1, 2, 3 and stop
        // because 3 < 3 is false.
        estate::exec(db, QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n "
                                        "WHERE v < %1) INSERT INTO %2 (CO, VIPNo, SourceBranch, Name) "
                                        "SELECT '01', v, '003', 'M' || v FROM n")
                             .arg(count)
                             .arg(table));
    }

    // Empties the member, category, card, document and transaction tables on both sides.
    void clearMemberTables() const {
        // Runs both prefixes against both databases, 20 deletes in all, so a table renamed by a
        // test has to be back in place first.
        for (const QString &db : {store, hq})
            for (const char *side : {"POSVIP", "GSMVIP"})
                for (const char *table : {"Members", "MemCats", "MemCards", "Docs", "Txan"})
                    estate::exec(db,
                                 QStringLiteral("DELETE FROM ") + QLatin1String(side) + QLatin1String(table));
    }

    // The log lines (without stamps) that begin with xPrefix.
    QStringList logLinesStarting(const QString &xPrefix) const {
        QStringList out;
        // Only entries of this type and direction can match. The cut below removes what entry()
        // puts in front but keeps xPrefix itself, so callers compare with the full message text.
        const QString marked = entry(lmtInformation, ldNone, xPrefix);
        for (const QString &line : log())
            if (line.startsWith(marked))
                out << line.mid(marked.size() - xPrefix.size());
        return out;
    }
};
