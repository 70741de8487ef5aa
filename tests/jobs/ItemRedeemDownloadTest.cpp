#include "jobs/ItemRedeemEstate.h"

#include <functional>
#include <vector>

namespace {

// Branch 01/003 takes down item redemption R100 of member 4711 that another store uploaded.
class ItemRedeemDownloadTest : public ItemRedeemEstate {
protected:
    // Returns the RecID that status() and message() look up, so a test that queues several
    // triggers reads the outcome of its own. The trigger carries type GSMVRI, while the rows it
    // fetches carry POSVRI.
    int addHQTrigger() {
        return addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                            {QStringLiteral("Branch"), QStringLiteral("003")},
                            {QStringLiteral("TxTp"), QStringLiteral("GSMVRI")},
                            {QStringLiteral("Account"), QStringLiteral("4711")},
                            {QStringLiteral("DocNo"), QStringLiteral("R100")}});
    }
    QString status(int recID) const { return column(hq, recID, "Status"); }
    QString message(int recID) const { return column(hq, recID, "ReturnMsg"); }
};

TEST_F(ItemRedeemDownloadTest, TheFirstTransactionAndSummaryAreInsertedInTheBranch) {
    addRedemptionRows(hq, QStringLiteral("GSMVIPTxan"), QStringLiteral("GSMVIPDocs"));
    addRow(hq, QStringLiteral("GSMVIPTxan"),
           txanRow(redeemKey(4711, QStringLiteral("R101")), QStringLiteral("Other"), -5));
    addRow(hq, QStringLiteral("DOCHeader"),
           {{QStringLiteral("CO"), QStringLiteral("01")},
            {QStringLiteral("Branch"), QStringLiteral("004")},
            {QStringLiteral("TxTp"), QStringLiteral("POSVRI")},
            {QStringLiteral("DocNo"), QStringLiteral("R100")}});
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully"));
    EXPECT_EQ(gData->vUpdSQL.text(), txanInsert(QStringLiteral("POSVIPTxan")) + QStringLiteral(" ;\n") +
                                  docsInsert(QStringLiteral("POSVIPDocs")) + QStringLiteral(" ;"));
    const QList<QVariantMap> txan = rowsOf(store, QStringLiteral("POSVIPTxan"));
    ASSERT_EQ(txan.size(), 1);
    EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Redeemed 'Mug'"));
    EXPECT_EQ(txan[0].value("Points").toInt(), -250);
    const QList<QVariantMap> docs = rowsOf(store, QStringLiteral("POSVIPDocs"));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].value("TotCostExcl").toDouble(), 18.26);
    EXPECT_EQ(docs[0].value("TranTime").toString(), QStringLiteral("10:05:00"));
    EXPECT_TRUE(rowsOf(store, QStringLiteral("DOCHeader")).isEmpty());
}

TEST_F(ItemRedeemDownloadTest, OutcomeFollowsWhatHeadOfficeHoldsAndWhatTheBranchTakes) {
    struct Case {
        const char *name;
        const char *txan, *docs; // head-office tables holding R100 ("" for none)
        std::function<void(const QString &store)> prepare;
        const char *status, *message, *logLine; // logLine: the job's own, "" for none
        int txanRows, docsRows;                 // branch rows afterwards
    };
    const auto nothing = [](const QString &) {};
    const std::vector<Case> cases{
        {"transaction and summary", "GSMVIPTxan", "GSMVIPDocs", nothing, "9", "Processed Successfully", "", 1,
         1},
        // An empty summary is not written; the transaction goes down alone.
        {"no summary at head office", "GSMVIPTxan", "", nothing, "9", "Processed Successfully", "", 1, 0},
        {"no transaction at head office", "", "GSMVIPDocs", nothing, "2",
         "VIP Download Item Redeems FAILED: [GSMVRI] - No GSM Transactions Found ",
         "[GSMVRI] - No GSM Transactions Found", 0, 0},
        // The same announcement taken again (its upload ran twice, or its outcome was never
        // written): the branch keeps the rows it holds.
        {"already in the branch", "GSMVIPTxan", "GSMVIPDocs",
         [](const QString &db) {
             // Puts three rows into each branch table, one of member 4712 and two of 4711. The
             // expected 3 and 3 therefore mean that nothing was added; a repeated write would give
             // 4.
             addRedemptionRows(db, QStringLiteral("POSVIPTxan"), QStringLiteral("POSVIPDocs"));
         },
         "9", "Processed Successfully", "[GSMVRI] - Already in this branch", 3, 3},
        {"branch refuses the summary", "GSMVIPTxan", "GSMVIPDocs",
         [](const QString &db) { refuseInserts(db, "POSVIPDocs", "summary refused"); }, "2",
         "VIP Download Item Redeems FAILED: [GSMVRI] - Failed to Write Local Transactions Found",
         "[GSMVRI] - Failed to Write Local Transactions Found", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one pair of databases, so the refusal set by an earlier case must go
        // before the next one fills or writes the branch tables.
        estate::exec(store, QStringLiteral("DROP TRIGGER IF EXISTS Refuse"));
        emptyTables(store, {"POSVIPTxan", "POSVIPDocs"});
        // The trigger queue is not emptied here. Earlier triggers stay with their outcome, and
        // each case looks at its own id.
        emptyTables(hq, {"GSMVIPTxan", "GSMVIPDocs"});
        // An empty table name makes addRedemptionRows skip that table, which is how the cases
        // without a transaction or summary are built.
        addRedemptionRows(hq, QLatin1String(c.txan), QLatin1String(c.docs));
        c.prepare(store);
        host.logLines.clear();
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QLatin1String(c.status));
        EXPECT_EQ(message(id), QLatin1String(c.message));
        // Tests the first character, so a case with "" skips the log check.
        if (*c.logLine) {
            EXPECT_TRUE(log().contains(entry(lmtInformation, ldNone, QLatin1String(c.logLine))));
        }
        // In the refused case the transaction insert comes first and would succeed alone; the
        // expected 0 rows show that both inserts stand or fall together.
        EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPTxan")).size(), c.txanRows);
        EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPDocs")).size(), c.docsRows);
    }
}

// A head-office read error is shown in the error dialog and ends the pass: the trigger stays
// pending and the branch is unchanged.
TEST_F(ItemRedeemDownloadTest, AHeadOfficeReadErrorFailsTheTriggerAfterTheDialog) {
    for (const char *table : {"GSMVIPTxan", "GSMVIPDocs"}) {
        SCOPED_TRACE(table);
        host.dialogs.clear();
        // Leaves just this round's trigger in the queue, so exactly one dialog can be expected.
        emptyTables(hq, {"SVRTrig"});
        addRedemptionRows(hq, QStringLiteral("GSMVIPTxan"), QStringLiteral("GSMVIPDocs"));
        // Renaming makes the read fail as for a missing table but keeps the rows, and the rename
        // at the end of the round restores the table for the next one.
        estate::exec(hq, QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QLatin1String(table)));
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        ASSERT_EQ(host.dialogs.size(), 1u);
        EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
        EXPECT_TRUE(host.dialogs[0].message.startsWith(QStringLiteral("\rSQL Error on Table: ") +
                                                       QLatin1String(table) + QStringLiteral(" :-\r")))
            << host.dialogs[0].message.toStdString();
        EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("vipvri_Download_SourceData"));
        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_TRUE(column(hq, id, "ReturnMsg").contains(QStringLiteral("no such table"))) << table;
        // In the GSMVIPDocs round the transaction itself is readable, yet nothing may reach the
        // branch when only half of the redemption could be read.
        EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPTxan")).isEmpty());
        estate::exec(hq, QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QLatin1String(table)));
    }
}

} // namespace
