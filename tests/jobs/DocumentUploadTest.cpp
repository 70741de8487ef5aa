/*
 * Runs the branch's own trigger pass, sicssVIP_LOCAL_Triggers, and checks how a VIPVDC trigger
 * carries one loyalty document up to head office and announces it to other stores. The pass reads
 * POSVIPDocs and POSVIPTxan by the trigger's key, writes GSMVIPDocs and GSMVIPTxan, then reads
 * POSVIPStores and queues a VIPVDD trigger at head office for each other active store. Tests seed
 * the store database first, run the pass, and read the outcome from the store's queue, head
 * office's tables and the log. The write and the announcement stand or fall together.
 */
#include "jobs/DocumentEstate.h"
#include "queue/SysSvrTrig.h"

#include <vector>

namespace {

// Branch 01/003 uploads its document D1 of member 4711 through its own queue.
class DocumentUploadTest : public DocumentEstate {
protected:
    // The base class places the document at 05/009. An upload starts where the document arose, so
    // the origin must equal the trigger's CO and Branch, or the pass would not find the rows;
    // docKey() reads both fields whenever a row is built.
    DocumentUploadTest() {
        docCO = QStringLiteral("01");
        docBranch = QStringLiteral("003");
    }
    // Unlike the download trigger, this one has no StockCode or LinkCode: its own CO and Branch
    // are the document's origin. It goes into the store's queue, so status() and message() read
    // from there too.
    int addBranchTrigger() {
        return addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                               {QStringLiteral("Branch"), QStringLiteral("003")},
                               {QStringLiteral("TxTp"), QStringLiteral("VIPVDC")},
                               {QStringLiteral("Account"), QStringLiteral("4711")},
                               {QStringLiteral("SubAccount"), QStringLiteral("INV")},
                               {QStringLiteral("DocNo"), QStringLiteral("D1")}});
    }
    void addBranchDocument() {
        addRow(store, QStringLiteral("POSVIPDocs"), document());
        addRow(store, QStringLiteral("POSVIPTxan"), transaction(QStringLiteral("Sale 'A'"), 12));
    }
    QString status(int recID) const { return column(store, recID, "Status"); }
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
};

// The same condition serves the existence check and the UPDATE of both tables. In the batch below,
// the transaction's UPDATE sets only the details, the points and the DTO columns; date, reference
// and DrCr are written by the INSERT alone. The download's batch differs here, as it also updates
// the reference and DrCr.
const QString kKey =
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D1' AND [CO] = "
                   "'01' AND [SourceBranch] = '003'");

// The head-office batch for the document of addBranchDocument().
const QString kWriteBatch =
    QStringLiteral("IF EXISTS ( SELECT [RecID] FROM GSMVIPDocs WITH (NOLOCK)") + kKey +
    QStringLiteral(" ) UPDATE GSMVIPDocs SET [TranDate] = '2024/02/28',[TotCostExcl] = '1234.5',"
                   "[TotCostIncl] = '0.333333333333333',[DocTotalExcl] = '100',[DocTotalIncl] = '0',"
                   "[Profit] = '0',[GP] = '0',[HouseExcl] = '0',[HouseIncl] = '0',[HouseCostExcl] = '0',"
                   "[HouseCostIncl] = '0',[HouseProfit] = '0',[HouseGP] = '-2.25',[Points] = '12'") +
    kKey +
    QStringLiteral(
        " ELSE INSERT INTO GSMVIPDocs ( [CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], "
        "[TotCostExcl], [TotCostIncl],  [DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl], "
        "[HouseIncl], [HouseCostExcl],  [HouseCostIncl], [HouseProfit], [HouseGP], [Points]    ) "
        "VALUES ( '01','4711','003','INV','D1','2024/02/28','1234.5','0.333333333333333','100','0',"
        "'0','0','0','0','0','0','0','-2.25','12') ;\n"
        "IF EXISTS ( SELECT [RECID] FROM GSMVIPTxan WITH (NOLOCK)") +
    kKey +
    QStringLiteral(
        " ) UPDATE GSMVIPTxan SET [Details] = 'Sale ''A''',[Points] = '12',[DTODate] = '2024/02/29',"
        "[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',[DTOMacID] = 'POS1'") +
    kKey +
    QStringLiteral(
        " ELSE INSERT INTO GSMVIPTxan ( [CO], [SourceBranch], [VIPNo], [TranDate], [TxTp], [Details], "
        "[DocNo], [Reference], [DrCr],  [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) "
        "VALUES ( '01','003','4711','2024/02/28','INV','Sale ''A''','D1','R1','C','12','2024/02/29',"
        "'09:00:00','TILL1','POS1') ;");

TEST_F(DocumentUploadTest, DocumentIsInsertedAtHeadOfficeOrUpdatedInPlaceByItsFiveColumnKey) {
    struct Case {
        const char *name;
        QVariantMap atHeadOffice; // key columns that differ from the branch document; empty: none held
        int docs;                 // head-office documents afterwards
    };
    // VIPNo 4711 equals the key's own value and serves only to mark a row as held, so that case is
    // an update. Changing SourceBranch to 004 or TxTp to CRN breaks the match on one key column,
    // and the upload must then add a row next to the held one, making two.
    const std::vector<Case> cases{
        {"not held", {}, 1},
        {"held with the same key", {{QStringLiteral("VIPNo"), 4711}}, 1},
        {"same number from another branch", {{QStringLiteral("SourceBranch"), QStringLiteral("004")}}, 2},
        {"same number under another type", {{QStringLiteral("TxTp"), QStringLiteral("CRN")}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the row written in one case would still be at head office in the next and
        // turn its insert into an update.
        clearDocuments();
        addBranchDocument();
        // The held rows differ from the branch's in cost, points, time, details and reference, so
        // the checks can tell which columns an update replaces and which it leaves.
        if (!c.atHeadOffice.isEmpty()) {
            addRow(hq, QStringLiteral("GSMVIPDocs"),
                   with(document({{QStringLiteral("TotCostExcl"), 1.0},
                                  {QStringLiteral("Points"), 1},
                                  {QStringLiteral("TranTime"), QStringLiteral("08:00:00")}}),
                        c.atHeadOffice));
            addRow(hq, QStringLiteral("GSMVIPTxan"),
                   with(transaction(QStringLiteral("Old"), 1,
                                    {{QStringLiteral("Reference"), QStringLiteral("R0")}}),
                        c.atHeadOffice));
        }
        // Used only when the held row is the one updated; it is then the sole row in the table.
        const QVariant recIDBefore = estate::scalar(hq, QStringLiteral("SELECT RecID FROM GSMVIPDocs"));
        host.logLines.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
        // With no store list the fan-out batch is empty, so the last head-office batch is the write.
        EXPECT_EQ(gData->remUpdSQL.text(), kWriteBatch);
        // The held row of another branch or type falls outside this filter, so exactly one row
        // must remain, while the unfiltered count covers both.
        const QList<QVariantMap> docs = rowsOf(hq, QStringLiteral("GSMVIPDocs"),
                                               QStringLiteral("WHERE SourceBranch = '003' AND TxTp = 'INV'"));
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(rowsOf(hq, QStringLiteral("GSMVIPDocs")).size(), c.docs);
        EXPECT_EQ(docs[0].value("CO").toString(), QStringLiteral("01"));
        EXPECT_EQ(docs[0].value("TotCostExcl").toDouble(), 1234.5);
        EXPECT_EQ(docs[0].value("HouseGP").toDouble(), -2.25);
        EXPECT_EQ(docs[0].value("Points").toInt(), 12);
        // Only the second case qualifies: one document afterwards and one held before.
        const bool updated = c.docs == 1 && !c.atHeadOffice.isEmpty();
        // The branch's TranTime is carried neither into a new row nor over a known one.
        EXPECT_EQ(docs[0].value("TranTime").toString(), updated ? QStringLiteral("08:00:00") : QString());
        if (updated) {
            // The same RecID means the row was changed in place, not replaced.
            EXPECT_EQ(docs[0].value("RecID"), recIDBefore);
        }
        const QList<QVariantMap> txan = rowsOf(hq, QStringLiteral("GSMVIPTxan"),
                                               QStringLiteral("WHERE SourceBranch = '003' AND TxTp = 'INV'"));
        ASSERT_EQ(txan.size(), 1);
        EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Sale 'A'"));
        EXPECT_EQ(txan[0].value("Points").toInt(), 12);
        // An update leaves the row's reference as head office had it.
        EXPECT_EQ(txan[0].value("Reference").toString(),
                  updated ? QStringLiteral("R0") : QStringLiteral("R1"));
        // No store was listed, so nobody is told of the document, and the trigger still ends as
        // processed.
        EXPECT_TRUE(hqTriggers().isEmpty());
    }
}

// Both rows carry the document's key and nothing that tells them apart. The first is inserted; the
// second then finds it through IF EXISTS and updates it. The result is a mixture of the two, which
// the checks below take apart.
TEST_F(DocumentUploadTest, EveryTransactionRowIsWrittenByTheDocumentsKeySoTwoNewRowsMeetInOne) {
    addRow(store, QStringLiteral("POSVIPDocs"), document());
    addRow(store, QStringLiteral("POSVIPTxan"), transaction(QStringLiteral("First"), 10));
    addRow(store, QStringLiteral("POSVIPTxan"),
           transaction(QStringLiteral("Second"), 20,
                       {{QStringLiteral("TranDate"), QStringLiteral("2024/02/29")},
                        {QStringLiteral("Reference"), QStringLiteral("R2")},
                        {QStringLiteral("DrCr"), QStringLiteral("D")},
                        {QStringLiteral("DTOUser"), QStringLiteral("TILL2")}}));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    const QList<QVariantMap> txan = rowsOf(hq, QStringLiteral("GSMVIPTxan"));
    ASSERT_EQ(txan.size(), 1);
    // These three columns are not in the UPDATE, so they keep the first row's values.
    EXPECT_EQ(txan[0].value("TranDate").toString(), QStringLiteral("2024/02/28"));
    EXPECT_EQ(txan[0].value("Reference").toString(), QStringLiteral("R1"));
    EXPECT_EQ(txan[0].value("DrCr").toString(), QStringLiteral("C"));
    // These three are in the UPDATE and come from the second row. Points are overwritten, not
    // added up: 10 and then 20 gives 20, not 30.
    EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Second"));
    EXPECT_EQ(txan[0].value("Points").toInt(), 20);
    EXPECT_EQ(txan[0].value("DTOUser").toString(), QStringLiteral("TILL2"));
}

TEST_F(DocumentUploadTest, MissingBranchRowsFailTheTriggerAndWriteNothing) {
    struct Case {
        const char *name;
        bool doc, txan;
        QVariantMap branchKey; // key columns of the branch rows that differ from the trigger's
        const char *reason;
    };
    // In the second case both rows lie under company 02 while the trigger names 01, so neither can
    // be found, yet the reason names only the document. The third reason begins with a dash of its
    // own, which follows the colon in the message.
    const std::vector<Case> cases{
        {"no document", false, true, {}, "POSVIPDocs Record NOT FOUND"},
        {"document under another company",
         true,
         true,
         {{QStringLiteral("CO"), QStringLiteral("02")}},
         "POSVIPDocs Record NOT FOUND"},
        {"document without transactions", true, false, {}, " - POSVIPTxan Record NOT FOUND"},
    };
    // With another active store listed, a missing announcement can only come from the failure and
    // not from an empty list.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearDocuments();
        if (c.doc)
            addRow(store, QStringLiteral("POSVIPDocs"), with(document(), c.branchKey));
        if (c.txan)
            addRow(store, QStringLiteral("POSVIPTxan"),
                   with(transaction(QStringLiteral("Sale"), 12), c.branchKey));
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        // The trigger's message joins the reason with a colon and a space, whereas the log entry
        // has a carriage return in that place.
        EXPECT_EQ(message(id),
                  QStringLiteral("[VIPVDC] - Source Data not Found: ") + QLatin1String(c.reason));
        EXPECT_TRUE(log().contains(
            entry(lmtInformation, ldNone,
                  QStringLiteral("[VIPVDC] - Source Data not Found\r") + QLatin1String(c.reason))));
        EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPDocs")).isEmpty());
        EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPTxan")).isEmpty());
        EXPECT_TRUE(hqTriggers().isEmpty());
    }
}

// A table that cannot be read gives the same heading as a missing row but no reason after it. What
// went wrong is found only in the log, in the entry just before that heading.
TEST_F(DocumentUploadTest, ABranchReadErrorIsLoggedAndTheTriggerFailsWithAnEmptyReason) {
    for (const char *table : {"POSVIPDocs", "POSVIPTxan"}) {
        SCOPED_TRACE(table);
        // Each turn drops a table, so the next one needs fresh databases.
        resetDatabases();
        addBranchDocument();
        estate::exec(store, QStringLiteral("DROP TABLE ") + QLatin1String(table));
        host.logLines.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QStringLiteral("[VIPVDC] - Source Data not Found: "));
        const QStringList lines = log();
        // The entry is matched whole, so ending at the carriage return proves that no reason was
        // added.
        const qsizetype at = lines.indexOf(
            entry(lmtInformation, ldNone, QStringLiteral("[VIPVDC] - Source Data not Found\r")));
        // Greater than zero, not merely found, because the entry before it is read next.
        ASSERT_GT(at, 0);
        const QString readError =
            QStringLiteral("SQL Error Reading : ") + QLatin1String(table) + QStringLiteral(": \r");
        EXPECT_TRUE(lines[at - 1].startsWith(entry(lmtInformation, ldNone, readError)))
            << lines[at - 1].toStdString();
        EXPECT_TRUE(lines[at - 1].contains(QLatin1String(table))); // the database's message names it
        // When only the transactions are unreadable, the document itself could still be read, and
        // even so it must not be sent alone.
        EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPDocs")).isEmpty());
    }
}

TEST_F(DocumentUploadTest, DownloadTriggersGoToEveryOtherActiveStoreWithTheDocumentsKeys) {
    struct Case {
        const char *name;
        std::vector<TStore> stores;
        const char *addressed; // "CO/Branch" of the triggers written, in order
    };
    const std::vector<Case> cases{
        {"no other active store", {{"01", "003", "A"}, {"01", "004", "I"}}, ""},
        {"other stores",
         {{"02", "003", "A"}, {"01", "003", "A"}, {"01", "001", "A"}, {"01", "005", "X"}, {"01", "", "A"}},
         "01/|01/001|02/003"},
    };
    // The document is added once, so the second pass sends it again and finds it already at head
    // office; the announcements go out all the same.
    addBranchDocument();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        replaceStores(c.stores);
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        // StockCode and LinkCode hold the uploading store, which the download then uses as the
        // document's CO and SourceBranch. The creation date is that of the run, 2024/03/01, not
        // the document's 2024/02/28. With no triggers this loop checks nothing, so the list of
        // addressees below has to prove that none were written.
        for (const QVariantMap &t : hqTriggers()) {
            EXPECT_EQ(t.value("Status").toString(), QStringLiteral("0"));
            EXPECT_EQ(t.value("TxTp").toString(), QStringLiteral("VIPVDD"));
            EXPECT_EQ(t.value("StockCode").toString(), QStringLiteral("01"));
            EXPECT_EQ(t.value("LinkCode").toString(), QStringLiteral("003"));
            EXPECT_EQ(t.value("Account").toString(), QStringLiteral("4711"));
            EXPECT_EQ(t.value("SubAccount").toString(), QStringLiteral("INV"));
            EXPECT_EQ(t.value("DocNo").toString(), QStringLiteral("D1"));
            EXPECT_EQ(t.value("CreateDate").toString(), QStringLiteral("2024/03/01"));
            EXPECT_EQ(t.value("CreateTime").toString(), QStringLiteral("10:15:00"));
        }
        // The batch has one statement per line in this same order, so the line at index 1,
        // examined below, is the one for 01/001.
        EXPECT_EQ(addressees(), QLatin1String(c.addressed));
    }
    // The statement of one trigger, as the last batch of the last case sent it.
    EXPECT_EQ(
        gData->remUpdSQL.text().section(QLatin1Char('\n'), 1, 1),
        QStringLiteral("INSERT INTO SVRTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], "
                       "[Description1], [PriceCode],  [Account], [SubAccount], [DocNo], [Text1], [Text2], "
                       "[Text3], [CreateDate], [CreateTime],  [CreateUser], [CreateMacID], [ProcessDate], "
                       "[ProcessTime], [ProcessUser], [ProcessMacID],  [ReturnMsg], [SAPRetnCode], "
                       "[SAPRetnMsg], [SAPKey]    ) VALUES ( '0','01','001','VIPVDD','01','003','','',"
                       "'4711','INV','D1','','','','2024/03/01','10:15:00','SYSTEM','PC01','','','','','',"
                       "'','',") +
            QuotedStr(svrtrig_Origin()) + QStringLiteral(") ;"));
}

TEST_F(DocumentUploadTest, TheJobLogsEachStepUnderTheTriggersType) {
    addBranchDocument();
    // One other active store gives the fan-out steps something to write.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    const QStringList lines = log();
    // The opening entry goes out with ldOut and the steps after it with ldNone, so the opening one
    // is located separately.
    const qsizetype at = lines.indexOf(
        entry(lmtInformation, ldOut, QStringLiteral("Processing VIP Document Upload : [VIPVDC] - D1")));
    ASSERT_GE(at, 0);
    QStringList expected;
    for (const char *text :
         {"VIPNo: 4711", "TxTp: INV", "DocNo: D1", "Company: 01", "Branch: 003", "Reading Source Data",
          "Reading Source Data - DONE", "Writing Target Data", "Writing Target Data - DONE",
          "Reading POSVIPStores", "Reading POSVIPStores - DONE", "Writing VIPVDD to Branches",
          "Writing VIPVDD to Branches - DONE"})
        expected << entry(lmtInformation, ldNone, QStringLiteral("[VIPVDC] - ") + QLatin1String(text));
    // The thirteen steps are compared as one unbroken run, so a step that is missing, added or
    // moved makes the test fail.
    EXPECT_EQ(lines.mid(at + 1, expected.size()), expected);
}

// In the batch the document's statement precedes the transaction's, and only the latter is
// refused. Finding no document at head office shows that the first statement was undone as well.
TEST_F(DocumentUploadTest, AFailedHeadOfficeWriteLeavesHeadOfficeAsItWas) {
    addBranchDocument();
    // This store would receive a trigger if the pass went on after the failed write; the last
    // check relies on that.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    refuseInserts(hq, "GSMVIPTxan", "txan refused");
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("[VIPVDC] - Failed to add data"));
    EXPECT_TRUE(
        log().contains(entry(lmtInformation, ldNone, QStringLiteral("[VIPVDC] - Failed to add data"))));
    // The file holds the document batch and no trigger statements.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT")), kWriteBatch);
    EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPDocs")).isEmpty());
    EXPECT_TRUE(hqTriggers().isEmpty());
}

TEST_F(DocumentUploadTest, AFailedFanOutLeavesHeadOfficeWithoutTheDocumentOrTriggers) {
    struct Case {
        const char *name;
        const char *breakIt; // statement run before the pass
        bool dialog;         // the store list's error dialog
    };
    // The two cases break different halves of the fan-out: reading the store list in the branch
    // database, and writing the triggers into head office's queue. Only the first raises the error
    // dialog, but both leave the same message on the trigger.
    const std::vector<Case> cases{
        {"store list unreadable", "DROP TABLE POSVIPStores", true},
        {"trigger insert refused", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The dropped store list and the refused queue must not carry over into the next case.
        resetDatabases();
        addBranchDocument();
        addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
        if (c.breakIt)
            estate::exec(store, QLatin1String(c.breakIt));
        else
            refuseInserts(hq, "SVRTrig", "queue refused");
        // Dialogs are counted for each case, so one left from an earlier case would spoil the
        // count.
        host.dialogs.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QStringLiteral("[VIPVDC] - Failed to Write Branch Triggers"));
        // The document and its announcement are one transaction.
        EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPDocs")).isEmpty());
        EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPTxan")).isEmpty());
        EXPECT_TRUE(hqTriggers().isEmpty());
        // The count is asserted first because the dialog's fields are read from the first element.
        ASSERT_EQ(host.dialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
            EXPECT_TRUE(host.dialogs[0].message.startsWith(
                QStringLiteral("\rSQL Error on Table: POSVIPStores :-\r")));
            EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("vipdocup_Write_BranchTriggers"));
        }
    }
}

} // namespace
