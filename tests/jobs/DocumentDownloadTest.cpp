/*
 * Runs the head-office trigger pass, sicssVIP_HQ_Triggers, over real store and head-office
 * databases and checks how a VIPVDD trigger brings one loyalty document into the branch. Each test
 * puts rows into GSMVIPDocs and GSMVIPTxan, queues a trigger at head office, runs the pass and
 * then reads back the trigger's status and message, the branch's POSVIPDocs and POSVIPTxan, and
 * the log. The rows must be in place before the pass, which reads them by the key the trigger
 * carries. Success leaves status 9 with an empty message, failure leaves status 2 with a reason
 * and an unchanged branch.
 */
#include "jobs/DocumentEstate.h"

#include <algorithm>
#include <vector>

namespace {

// Branch 01/003 takes down document D1 of member 4711 that store 05/009 uploaded.
class DocumentDownloadTest : public DocumentEstate {
protected:
    // CO and Branch address the store that is to take the document, while StockCode and LinkCode
    // carry the store where it arose, 05/009. Account is the member number and SubAccount the
    // document type. The returned id is what status() and message() look up in head office's
    // queue.
    int addHQTrigger() {
        return addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                            {QStringLiteral("Branch"), QStringLiteral("003")},
                            {QStringLiteral("TxTp"), QStringLiteral("VIPVDD")},
                            {QStringLiteral("StockCode"), QStringLiteral("05")},
                            {QStringLiteral("LinkCode"), QStringLiteral("009")},
                            {QStringLiteral("Account"), QStringLiteral("4711")},
                            {QStringLiteral("SubAccount"), QStringLiteral("INV")},
                            {QStringLiteral("DocNo"), QStringLiteral("D1")}});
    }
    // The quotes in the details are deliberate: the text must reach the branch unchanged, although
    // the batch has to double them.
    void addHQDocument() {
        addRow(hq, QStringLiteral("GSMVIPDocs"), document());
        addRow(hq, QStringLiteral("GSMVIPTxan"), transaction(QStringLiteral("Sale 'A'"), 12));
    }
    QString status(int recID) const { return column(hq, recID, "Status"); }
    QString message(int recID) const { return column(hq, recID, "ReturnMsg"); }
};

// The leading space lets the condition follow a table name or a SET list directly. CO and
// SourceBranch are the document's origin, 05/009, not the 01/003 the trigger is addressed to.
const QString kKey =
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D1' AND [CO] = "
                   "'05' AND [SourceBranch] = '009'");

// The branch batch for the document of addHQDocument().
const QString kWriteBatch =
    QStringLiteral("IF EXISTS ( SELECT RECID FROM POSVIPDocs WITH (NOLOCK)") + kKey +
    QStringLiteral(" ) UPDATE POSVIPDocs SET [TranDate] = '2024/02/28',[TotCostExcl] = '1234.5',"
                   "[TotCostIncl] = '0.333333333333333',[DocTotalExcl] = '100',[DocTotalIncl] = '0',"
                   "[Profit] = '0',[GP] = '0',[HouseExcl] = '0',[HouseIncl] = '0',[HouseCostExcl] = '0',"
                   "[HouseCostIncl] = '0',[HouseProfit] = '0',[HouseGP] = '-2.25',[Points] = '12'") +
    kKey +
    QStringLiteral(
        " ELSE INSERT INTO POSVIPDocs ( [CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], "
        "[TotCostExcl], [TotCostIncl],  [DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl], "
        "[HouseIncl], [HouseCostExcl],  [HouseCostIncl], [HouseProfit], [HouseGP], [Points]    ) "
        "VALUES ( '05','4711','009','INV','D1','2024/02/28','1234.5','0.333333333333333','100','0',"
        "'0','0','0','0','0','0','0','-2.25','12') ;\n"
        "IF EXISTS ( SELECT [RECID] FROM POSVIPTxan WITH (NOLOCK)") +
    kKey +
    QStringLiteral(" ) UPDATE POSVIPTxan SET [Details] = 'Sale ''A''',[DocNo] = 'D1',[Reference] = 'R1',"
                   "[DrCr] = 'C',[Points] = '12',[DTODate] = '2024/02/29',[DTOTime] = '09:00:00',"
                   "[DTOUser] = 'TILL1',[DTOMacID] = 'POS1'") +
    kKey +
    QStringLiteral(
        " ELSE INSERT INTO POSVIPTxan ( [CO], [SourceBranch], [VIPNo], [TranDate], [TxTp], [Details], "
        "[DocNo], [Reference], [DrCr], [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) "
        "VALUES ( '05','009','4711','2024/02/28','INV','Sale ''A''','D1','R1','C','12','2024/02/29',"
        "'09:00:00','TILL1','POS1') ;");

TEST_F(DocumentDownloadTest, DocumentIsStoredUnderTheStoreWhereItAroseInsertedOrUpdatedInPlace) {
    struct Case {
        const char *name;
        QVariantMap inBranch; // key columns of a document the branch already holds; empty: none
        int docs;             // branch documents afterwards
    };
    // A held row counts as the same document only when all five key columns match. VIPNo 4711
    // repeats the key's own value and merely makes the map non-empty, so the second case is an
    // update. The third case holds D1 under 01/003, which does not match 05/009, so a second row
    // is added beside it.
    const std::vector<Case> cases{
        {"not held", {}, 1},
        {"held with the same key", {{QStringLiteral("VIPNo"), 4711}}, 1},
        {"same number of this store's own",
         {{QStringLiteral("CO"), QStringLiteral("01")},
          {QStringLiteral("SourceBranch"), QStringLiteral("003")}},
         2},
    };
    // The head-office rows are added once and serve all the cases; only the branch tables are
    // emptied on each turn.
    addHQDocument();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"POSVIPDocs", "POSVIPTxan"})
            estate::exec(store, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The held rows carry other figures than head office, 1 against 1234.5 and 1 point against
        // 12, so an update that did not happen would show.
        if (!c.inBranch.isEmpty()) {
            addRow(store, QStringLiteral("POSVIPDocs"),
                   with(document({{QStringLiteral("TotCostExcl"), 1.0},
                                  {QStringLiteral("Points"), 1},
                                  {QStringLiteral("TranTime"), QStringLiteral("08:00:00")}}),
                        c.inBranch));
            addRow(store, QStringLiteral("POSVIPTxan"),
                   with(transaction(QStringLiteral("Old"), 1,
                                    {{QStringLiteral("Reference"), QStringLiteral("R0")},
                                     {QStringLiteral("DrCr"), QStringLiteral("D")},
                                     {QStringLiteral("TranDate"), QStringLiteral("2024/01/01")}}),
                        c.inBranch));
        }
        // These ids are compared only in the update case, where the table holds exactly the one
        // row.
        const QVariant docBefore = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPDocs"));
        const QVariant txanBefore = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPTxan"));
        host.logLines.clear();
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QString());
        // The text is the same whether or not the branch holds the document: the choice between
        // UPDATE and INSERT is made by IF EXISTS inside the batch. A third arrives as
        // 0.333333333333333, figures the document does not give arrive as '0', and Sale 'A' is
        // sent as 'Sale ''A'''.
        EXPECT_EQ(gData->vUpdSQL.text(), kWriteBatch);
        EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPDocs")).size(), c.docs);
        // Filtering by origin leaves out the branch's own D1 in the third case, so one row is
        // expected here even where the table holds two.
        const QString origin = QStringLiteral("WHERE CO = '05' AND SourceBranch = '009'");
        const QList<QVariantMap> docs = rowsOf(store, QStringLiteral("POSVIPDocs"), origin);
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(docs[0].value("TotCostExcl").toDouble(), 1234.5);
        EXPECT_EQ(docs[0].value("Points").toInt(), 12);
        const QList<QVariantMap> txan = rowsOf(store, QStringLiteral("POSVIPTxan"), origin);
        ASSERT_EQ(txan.size(), 1);
        EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Sale 'A'"));
        EXPECT_EQ(txan[0].value("Reference").toString(), QStringLiteral("R1"));
        EXPECT_EQ(txan[0].value("DrCr").toString(), QStringLiteral("C"));
        EXPECT_EQ(txan[0].value("Points").toInt(), 12);
        // True for the second case only: the first has one document afterwards but held none, and
        // the third held one but ends with two.
        const bool updated = c.docs == 1 && !c.inBranch.isEmpty();
        // An update leaves the transaction's date and the document's time as the branch had them.
        EXPECT_EQ(txan[0].value("TranDate").toString(),
                  updated ? QStringLiteral("2024/01/01") : QStringLiteral("2024/02/28"));
        // TranTime is in neither column list of the batch, so a new row has none, even though head
        // office holds 17:45:00.
        EXPECT_EQ(docs[0].value("TranTime").toString(), updated ? QStringLiteral("08:00:00") : QString());
        if (updated) {
            // An unchanged RecID shows that the row was updated, not deleted and inserted again.
            EXPECT_EQ(docs[0].value("RecID"), docBefore);
            EXPECT_EQ(txan[0].value("RecID"), txanBefore);
        }
        QStringList keyLines;
        for (const char *text : {"VIPNo: 4711", "TxTp: INV", "DocNo: D1", "Company: 05", "Branch: 009"})
            keyLines << entry(lmtInformation, ldNone, QStringLiteral("[VIPVDD] - ") + QLatin1String(text));
        const QStringList lines = log();
        // The five key lines must follow one another in this order, so a slice as long as the list
        // is compared from the first of them.
        const qsizetype at = lines.indexOf(keyLines[0]);
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines.mid(at, keyLines.size()), keyLines);
    }
}

// Both head-office rows share the document's key, yet the branch ends up with the details and
// reference of the first. The upload differs: there each row is written in turn and the second
// changes what the first left.
TEST_F(DocumentDownloadTest, OnlyTheFirstTransactionRowIsTakenDown) {
    addHQDocument();
    addRow(hq, QStringLiteral("GSMVIPTxan"),
           transaction(QStringLiteral("Second"), 20, {{QStringLiteral("Reference"), QStringLiteral("R2")}}));
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    const QList<QVariantMap> txan = rowsOf(store, QStringLiteral("POSVIPTxan"));
    ASSERT_EQ(txan.size(), 1);
    EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Sale 'A'"));
    EXPECT_EQ(txan[0].value("Reference").toString(), QStringLiteral("R1"));
}

TEST_F(DocumentDownloadTest, UnreadableOrMissingHeadOfficeRowsFailTheTriggerAndLeaveTheBranch) {
    struct Case {
        const char *name;
        bool doc, txan;
        const char *dropped; // head-office table dropped, or none
        const char *reason;  // the job's reason after "[VIPVDD] - " (read errors: its start)
    };
    const std::vector<Case> cases{
        {"no document", false, true, nullptr, "GSMVIPDocs Record NOT FOUND"},
        {"document without transactions", true, false, nullptr, "GSMVIPTxan Record NOT FOUND"},
        {"documents unreadable", true, true, "GSMVIPDocs", "SQL Error Reading : GSMVIPDocs\r"},
        {"transactions unreadable", true, true, "GSMVIPTxan", "SQL Error Reading : GSMVIPTxan\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A dropped table would stay dropped for the next case, so each case starts on new
        // databases.
        resetDatabases();
        if (c.doc)
            addRow(hq, QStringLiteral("GSMVIPDocs"), document());
        if (c.txan)
            addRow(hq, QStringLiteral("GSMVIPTxan"), transaction(QStringLiteral("Sale"), 12));
        if (c.dropped)
            estate::exec(hq, QStringLiteral("DROP TABLE ") + QLatin1String(c.dropped));
        host.logLines.clear();
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        const QString reason = QStringLiteral("[VIPVDD] - ") + QLatin1String(c.reason);
        EXPECT_TRUE(
            message(id).startsWith(QStringLiteral("VIP Reward Promotions Download FAILED: ") + reason))
            << message(id).toStdString();
        const QStringList lines = log();
        // A read error goes on with the database's own words, so the line is sought by how it
        // begins.
        const auto logged = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return line.startsWith(entry(lmtInformation, ldNone, reason));
        });
        ASSERT_NE(logged, lines.cend());
        // The NOT FOUND reasons are complete as given and are compared whole; only a read error
        // has more text after the reason.
        if (c.dropped) {
            // The database's message is logged first on its own, then under the trigger's type.
            const QString error = logged->mid(logged->indexOf(QLatin1String(c.reason)));
            EXPECT_TRUE(error.contains(QLatin1String(c.dropped)));
            EXPECT_EQ(*(logged - 1), entry(lmtInformation, ldNone, error));
        } else {
            EXPECT_EQ(*logged, entry(lmtInformation, ldNone, reason));
            EXPECT_EQ(message(id), QStringLiteral("VIP Reward Promotions Download FAILED: ") + reason);
        }
        // This also covers a document that was read before its transactions turned out missing or
        // unreadable: it must not be stored alone.
        EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPDocs")).isEmpty());
        EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPTxan")).isEmpty());
    }
}

// The batch writes the document before the transaction, and the refusal hits the second statement.
// An empty POSVIPDocs therefore shows that the document's insert was undone with it.
TEST_F(DocumentDownloadTest, AFailedBranchWriteLeavesTheBranchAsItWas) {
    addHQDocument();
    refuseInserts(store, "POSVIPTxan", "txan refused");
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id),
              QStringLiteral("VIP Reward Promotions Download FAILED: [VIPVDD] - Failed to add data"));
    EXPECT_TRUE(
        log().contains(entry(lmtInformation, ldNone, QStringLiteral("[VIPVDD] - Failed to add data"))));
    // The refused batch is kept word for word in this file.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")), kWriteBatch);
    EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPDocs")).isEmpty());
}

} // namespace
