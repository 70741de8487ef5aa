#include "jobs/ItemRedeemEstate.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"

#include <functional>
#include <vector>

namespace {

// Branch 01/003 uploads item redemption R100 of member 4711 through its own queue.
class ItemRedeemUploadTest : public ItemRedeemEstate {
protected:
    // Queues in the branch database, so status() and message() of this class read the store and
    // not head office. The trigger type is VIPVRI, while the document it names is stored under
    // POSVRI.
    int addBranchTrigger() {
        return addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                               {QStringLiteral("Branch"), QStringLiteral("003")},
                               {QStringLiteral("TxTp"), QStringLiteral("VIPVRI")},
                               {QStringLiteral("Account"), QStringLiteral("4711")},
                               {QStringLiteral("DocNo"), QStringLiteral("R100")}});
    }
    // The four columns that identify a stock document. Unlike redeemKey they hold no member, so
    // rows meant to be passed over differ in branch or document number.
    static QVariantMap stockKey(const QString &branch, const QString &docNo) {
        return {{QStringLiteral("CO"), QStringLiteral("01")},
                {QStringLiteral("Branch"), branch},
                {QStringLiteral("TxTp"), QStringLiteral("POSVRI")},
                {QStringLiteral("DocNo"), docNo}};
    }
    static QVariantMap line(const QString &branch, const QString &docNo, int lineNo,
                            const QVariant &quantity) {
        QVariantMap row = stockKey(branch, docNo);
        row.insert({{QStringLiteral("LineNo"), lineNo},
                    {QStringLiteral("StockCode"), QStringLiteral("S%1").arg(lineNo)},
                    {QStringLiteral("Quantity"), quantity},
                    {QStringLiteral("Price"), 12.5}});
        return row;
    }
    // R100 in the branch: header, lines 3, 1 and 2 in that order, two transactions and two summaries;
    // beside it the same number at branch 004, document R101, and member 4712's rows for R100.
    void addBranchRedemption() {
        QVariantMap header = stockKey(QStringLiteral("003"), QStringLiteral("R100"));
        // The values exercise the way the insert is written: the quote in O'Hara must be doubled,
        // and a third comes out with fifteen digits as 0.333333333333333. Columns not set here
        // stay null and are expected as '' for text and '0' for numbers.
        header.insert({{QStringLiteral("TillNo"), QStringLiteral("01")},
                       {QStringLiteral("Account"), QStringLiteral("4711")},
                       {QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                       {QStringLiteral("TranTime"), QStringLiteral("10:05:00")},
                       {QStringLiteral("Name"), QStringLiteral("O'Hara")},
                       {QStringLiteral("TotalVAT"), 1.0 / 3},
                       {QStringLiteral("TotalExcl"), 100},
                       {QStringLiteral("TotalIncl"), 12.5},
                       {QStringLiteral("AP"), 7},
                       {QStringLiteral("DetailLines"), 3},
                       {QStringLiteral("LoyaltyPnts"), -250},
                       {QStringLiteral("EMail"), QStringLiteral("oh@example.com")}});
        addRow(store, QStringLiteral("DOCHeader"), header);
        addRow(store, QStringLiteral("DOCHeader"), stockKey(QStringLiteral("004"), QStringLiteral("R100")));
        addRow(store, QStringLiteral("DOCHeader"), stockKey(QStringLiteral("003"), QStringLiteral("R101")));
        // The lines of R100 go in out of order and with lines of other documents between them, so
        // the test can tell recorded order from LineNo order and sees whether the read filters by
        // branch and number.
        addRow(store, QStringLiteral("DOCDetails"),
               line(QStringLiteral("003"), QStringLiteral("R100"), 3, 2.5));
        addRow(store, QStringLiteral("DOCDetails"),
               line(QStringLiteral("004"), QStringLiteral("R100"), 9, 1));
        // An invalid QVariant is stored as null; the upload is expected to turn it into 0.
        addRow(store, QStringLiteral("DOCDetails"),
               line(QStringLiteral("003"), QStringLiteral("R100"), 1, QVariant()));
        addRow(store, QStringLiteral("DOCDetails"),
               line(QStringLiteral("003"), QStringLiteral("R101"), 8, 1));
        addRow(store, QStringLiteral("DOCDetails"),
               line(QStringLiteral("003"), QStringLiteral("R100"), 2, 1));
        addRedemptionRows(store, QStringLiteral("POSVIPTxan"), QStringLiteral("POSVIPDocs"));
    }
    QString status(int recID) const { return column(store, recID, "Status"); }
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
    // How many rows head office holds of the header, the lines, the transaction and the summary.
    QString hqCounts() const {
        // Joined in the order of the upload: "1/3/1/1" is a complete redemption and "0/0/0/0"
        // means that nothing arrived.
        QStringList counts;
        for (const char *table : {"DOCHeader", "DOCDetails", "GSMVIPTxan", "GSMVIPDocs"})
            counts << QString::number(rowsOf(hq, QLatin1String(table)).size());
        return counts.join(QLatin1Char('/'));
    }
};

// The complete header insert for addBranchRedemption, all 134 values in column order. Each
// repeated() run covers neighbouring columns that the branch left null; the first, thirteen ''
// values, runs from Address1 to VATIndicator. A column added, moved or given another kind shifts
// these runs, so they must be recounted together with the column list.
const QString kHeaderInsert =
    QStringLiteral(
        "INSERT INTO DOCHeader ( "
        "[CO], [Branch], [TxTp], [TillNo], [DocNo], [Account], [TranDate], [TranTime], [Name], "
        "[Address1], [Address2], [Address3], [Address4], [Contact], [Telephone], [Fax], [VATNumber], "
        "[SalesRep], [Reference], [BaseType], [BaseRef], [VATIndicator], [DocDiscount], [TotalVAT], "
        "[TotalExcl], [TotalIncl], [TotalTaxable], [TotalExempt], [TotalCostExcl], [TotalCostIncl], "
        "[Profit], [AP], [WH], [PaymentDate], [Details], [Notes], [DeliveryMethod], [DeliveryDate], "
        "[Dispatch], [Cash], [Cheques], [CreditCards], [Vouchers], [Transfers], [TenderAmount1], "
        "[TenderAmount2], [TenderAmount3], [TenderAmount4], [Tendered], [TenderChange], [RoundingDown], "
        "[RoundingUp], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [CashUpnumber], [CashUpdate], "
        "[CashUptime], [UField1], [UField2], [UField3], [UField4], [UnAllocated], [ReturnInvoice], "
        "[Deposit], [Paid], [Balance], [RefInv], [OrderBy], [PurchaseOrder], [TermDays], [Status], "
        "[PrintCount], [SBO_TimeStamp], [DeliveryAddress1], [DeliveryAddress2], [DeliveryAddress3], "
        "[DeliveryAddress4], [EODDate], [Supervisor], [SAPDocNo], [ServerStatus], [ServerDate], "
        "[ServerTime], [DCurr], [D030], [D060], [D090], [D120], [D150], [D180], [DOver], "
        "[TotalLineDisc], [TotalRebAmnt], [Weight], [Cases], [Pallets], [Dimensions], [DrCr], "
        "[DetailLines], [TotalDiscount], [FinalTotal], [ManProfit], [ManDiscount], [ManVAT], [ManTotal],"
        " [Version], [ScanUser], [ScanDate], [ScanTime], [SourceBranch], [InUse], [CellPhone], "
        "[DocDiscVAT], [DropSafe], [DispatchBranch], [OnlineAccount], [Wallets], [LoyaltyPnts], "
        "[LicenseNo], [LicenseExpDate], [CashierID], [ExportDoc], [Transport], [CCYSale], [RegNo], "
        "[PelkoDiscExcl], [PelkoDiscIncl], [PelkoDiscVAT], [InUsePick], [DocOrigin], [DocOriginRef], "
        "[EMail] ) VALUES ( "
        "'01','003','POSVRI','01','R100','4711','2024/02/28','10:05:00','O''Hara',") +
    QStringLiteral("'',").repeated(13) + QStringLiteral("'0','0.333333333333333','100','12.5',") +
    QStringLiteral("'0',").repeated(5) + QStringLiteral("'7',") + QStringLiteral("'',").repeated(7) +
    QStringLiteral("'0',").repeated(13) + QStringLiteral("'',").repeated(4) + QStringLiteral("'0',") +
    QStringLiteral("'',").repeated(8) + QStringLiteral("'0',").repeated(3) +
    QStringLiteral("'',").repeated(3) + QStringLiteral("'0','','0',") + QStringLiteral("'',").repeated(11) +
    QStringLiteral("'0',").repeated(14) + QStringLiteral("'','3',") + QStringLiteral("'0',").repeated(6) +
    QStringLiteral("'',").repeated(7) + QStringLiteral("'0','0','','','0','-250',") +
    QStringLiteral("'',").repeated(4) + QStringLiteral("'0','','',") + QStringLiteral("'0',").repeated(3) +
    QStringLiteral("'',").repeated(3) + QStringLiteral("'oh@example.com')");

// The same statements that the download test expects, with only the table name changed. The
// helpers are public and static in ItemRedeemEstate so that these constants can be built outside a
// fixture.
const QString kTxanInsert = ItemRedeemEstate::txanInsert(QStringLiteral("GSMVIPTxan"));
const QString kDocsInsert = ItemRedeemEstate::docsInsert(QStringLiteral("GSMVIPDocs"));

// The stock document columns and kinds the job writes are those the store and head-office
// databases declare, in the same order: decimals as REAL, whole numbers as INTEGER.
TEST_F(ItemRedeemUploadTest, StockDocumentColumnsAndKindsAreTheTablesOwn) {
    // Columns and kinds are references to the lists in VipColumns, so the comparison is with the
    // very lists declared there.
    struct Case {
        const char *table;
        const QStringList &columns;
        const TVipColumnKinds &kinds;
        // Written out as a number so that a column dropped from both the list and the table is
        // still noticed; comparing the two alone would pass.
        qsizetype count;
    };
    for (const Case &c :
         {Case{"DOCHeader", VipColumns::DocHeaderColumns, VipColumns::DocHeaderKinds, 134},
          Case{"DOCDetails", VipColumns::DocDetailsColumns, VipColumns::DocDetailsKinds, 136}}) {
        SCOPED_TRACE(c.table);
        QStringList names, integers, decimals;
        for (const QVariantMap &col :
             estate::rows(hq, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(c.table)))) {
            const QString name = col.value("name").toString();
            // RecID is the row's own number in each database and is not among the columns the
            // inserts name.
            if (name == QLatin1String("RecID"))
                continue;
            names << name;
            // A column of any other type goes into neither list, which is how text columns are
            // told apart: they appear in names alone.
            if (col.value("type").toString() == QLatin1String("INTEGER"))
                integers << name;
            if (col.value("type").toString() == QLatin1String("REAL"))
                decimals << name;
        }
        EXPECT_EQ(c.columns.size(), c.count);
        EXPECT_EQ(c.columns, names);
        // Sorted copies, because the order within a kind has no meaning; the column list above is
        // compared unsorted, because its order decides which value lands where.
        QStringList kindIntegers = c.kinds.integers, kindDecimals = c.kinds.decimals;
        kindIntegers.sort();
        kindDecimals.sort();
        integers.sort();
        decimals.sort();
        EXPECT_EQ(kindIntegers, integers);
        EXPECT_EQ(kindDecimals, decimals);
    }
}

TEST_F(ItemRedeemUploadTest, HeaderLinesTransactionAndSummaryArriveInOneBatch) {
    addBranchRedemption();
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
    EXPECT_TRUE(log().contains(entry(lmtInformation, ldOut,
                                     QStringLiteral("Processing VIP Item Redeem Transaction to Global: "
                                                    "[VIPVRI] - 4711"))));
    // With no store list the fan-out batch is empty, so the last head-office batch is the write.
    const QStringList batch = gData->remUpdSQL.text().split(QStringLiteral(" ;\n"));
    ASSERT_EQ(batch.size(), 6);
    EXPECT_EQ(batch[0], kHeaderInsert);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(batch[i].startsWith(
            QStringLiteral("INSERT INTO DOCDetails ( [CO], [Branch], [TxTp], [TillNo], [DocNo], [Account], "
                           "[TranDate], [LineNo], [StockCode], ")))
            << batch[i].toStdString();
    // Whole numbers in decimal, decimals in the general form, a null decimal as 0, text as it is.
    EXPECT_TRUE(batch[2].contains(QStringLiteral("[POReqQty], [EMail] ) VALUES ( '01','003','POSVRI','',"
                                                 "'R100','','','1','S1','','','','0','12.5','0',")))
        << batch[2].toStdString();
    EXPECT_TRUE(batch[3].contains(QStringLiteral("'R100','','','2','S2','','','','1','12.5','0',")));
    EXPECT_EQ(batch[4], kTxanInsert);
    EXPECT_EQ(batch[5], kDocsInsert + QStringLiteral(" ;"));

    const QList<QVariantMap> header = rowsOf(hq, QStringLiteral("DOCHeader"));
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0].value("Name").toString(), QStringLiteral("O'Hara"));
    EXPECT_EQ(header[0].value("TotalIncl").toDouble(), 12.5);
    EXPECT_EQ(header[0].value("LoyaltyPnts").toInt(), -250);
    const QList<QVariantMap> lines = rowsOf(hq, QStringLiteral("DOCDetails"));
    EXPECT_EQ(column(lines, "LineNo"), QStringLiteral("3|1|2"));
    EXPECT_EQ(column(lines, "StockCode"), QStringLiteral("S3|S1|S2"));
    EXPECT_EQ(column(lines, "Quantity"), QStringLiteral("2.5|0|1")); // a null quantity arrives as 0
    EXPECT_EQ(column(lines, "Branch"), QStringLiteral("003|003|003"));
    const QList<QVariantMap> txan = rowsOf(hq, QStringLiteral("GSMVIPTxan"));
    ASSERT_EQ(txan.size(), 1);
    EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Redeemed 'Mug'"));
    const QList<QVariantMap> docs = rowsOf(hq, QStringLiteral("GSMVIPDocs"));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].value("TranTime").toString(), QStringLiteral("10:05:00"));
    EXPECT_EQ(docs[0].value("Points").toInt(), -250);
}

// Takes away one of the four parts at a time. Each case has its own message, so the outcome tells
// which part was not found.
TEST_F(ItemRedeemUploadTest, AMissingPartFailsTheReadAndWritesNothing) {
    struct Case {
        const char *missing; // the branch table emptied
        const char *message;
    };
    const std::vector<Case> cases{
        {"DOCHeader", "Redeem Document Header Not Found : [POSVRI] R100"},
        {"DOCDetails", "Redeem Document Details Not Found : [POSVRI] R100"},
        {"POSVIPTxan", "Redeem Txans Details Not Found : [POSVRI] R100"},
        {"POSVIPDocs", "Redeem VIP Documents Not Found : [POSVRI] R100"},
    };
    // An active store other than the sender. Without one there would be nobody to announce to, and
    // the check for an empty head-office queue would prove nothing.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        // addBranchRedemption adds the full set again, so what the previous case left must go
        // first.
        emptyTables(store, {"DOCHeader", "DOCDetails", "POSVIPTxan", "POSVIPDocs"});
        addBranchRedemption();
        // Deletes R100 for every branch and member but leaves R101 in the header and line tables.
        // There the read must fail because nothing matches, even though the table still has rows.
        estate::exec(store,
                     QStringLiteral("DELETE FROM %1 WHERE DocNo = 'R100'").arg(QLatin1String(c.missing)));
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QLatin1String(c.message));
        EXPECT_TRUE(log().contains(entry(lmtInformation, ldNone, QLatin1String(c.message))));
        EXPECT_EQ(hqCounts(), QStringLiteral("0/0/0/0"));
        EXPECT_TRUE(hqTriggers().isEmpty());
        // An empty batch shows that the job gave up before it sent anything, not that a write was
        // undone.
        EXPECT_TRUE(gData->remUpdSQL.isEmpty());
        // Whichever part is missing, none of the four branch queries may remain open when the job
        // leaves early.
        for (Query *q : {&gData->vQuery1, &gData->vQuery2, &gData->vQuery3, &gData->vQuery4})
            EXPECT_FALSE(q->isActive()) << q->name().toStdString();
    }
}

// The refused insert is the last of the batch in one case and the first in the other; both must
// leave head office as it was before the run.
TEST_F(ItemRedeemUploadTest, AnyRefusedInsertLeavesHeadOfficeWithoutAnyPart) {
    struct Case {
        const char *name;
        std::function<void(const QString &hq)> prepare;
        const char *counts; // head-office rows afterwards
    };
    const std::vector<Case> cases{
        {"summary refused", [](const QString &db) { refuseInserts(db, "GSMVIPDocs", "summary refused"); },
         "0/0/0/0"},
        {"header already at head office",
         [](const QString &db) {
             // Just the header key, with no lines, transaction or summary. Head office does not
             // hold the document whole, so the job tries to write it and is refused. The 1 in the
             // expected counts is this row.
             addRow(db, QStringLiteral("DOCHeader"), stockKey(QStringLiteral("003"), QStringLiteral("R100")));
         },
         "1/0/0/0"},
    };
    addBranchRedemption();
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        estate::exec(hq, QStringLiteral("DROP TRIGGER IF EXISTS Refuse"));
        // Clears what earlier cases left, including the seeded header. The branch rows are kept,
        // as a failed upload is sent again from the same data.
        emptyTables(hq, {"DOCHeader", "DOCDetails", "GSMVIPTxan", "GSMVIPDocs", "SVRTrig"});
        // Cleared for each case so that the single message expected at the end belongs to this
        // run.
        host.messages.clear();
        c.prepare(hq);
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QStringLiteral("[VIPVRI] - Failed to add data"));
        EXPECT_TRUE(
            log().contains(entry(lmtInformation, ldNone, QStringLiteral("[VIPVRI] - Failed to add data"))));
        EXPECT_EQ(hqCounts(), QLatin1String(c.counts));
        EXPECT_TRUE(hqTriggers().isEmpty());
        // The failed batch is kept in this file in full, from the header insert to the summary
        // insert, even if the very first statement was the one refused.
        const QString failed = readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT"));
        EXPECT_TRUE(failed.startsWith(kHeaderInsert + QStringLiteral(" ;\n")));
        EXPECT_TRUE(failed.endsWith(kDocsInsert + QStringLiteral(" ;")));
        EXPECT_EQ(host.messages.size(), 1u);
    }
}

// Checks both the content of each announcement and who receives one.
TEST_F(ItemRedeemUploadTest, DownloadTriggersGoToEveryOtherActiveStore) {
    addBranchRedemption();
    replaceStores({{"02", "003", "A"}, {"01", "003", "A"}, {"01", "001", "A"}, {"01", "005", "I"}});
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    // This loop would also pass on an empty queue; the addressees check below proves that the
    // triggers exist.
    for (const QVariantMap &t : hqTriggers()) {
        EXPECT_EQ(t.value("Status").toString(), QStringLiteral("0"));
        EXPECT_EQ(t.value("TxTp").toString(), QStringLiteral("GSMVRI"));
        EXPECT_EQ(t.value("Account").toString(), QStringLiteral("4711"));
        EXPECT_EQ(t.value("DocNo").toString(), QStringLiteral("R100"));
        // Qt treats a null string and an empty one as equal here, so the column may hold either.
        EXPECT_EQ(t.value("StockCode").toString(), QString());
        EXPECT_EQ(t.value("SubAccount").toString(), QString());
    }
    EXPECT_EQ(addressees(), QStringLiteral("01/001|02/003"));
    EXPECT_EQ(hqCounts(), QStringLiteral("1/3/1/1"));
}

// The fan-out fails after the document is at head office; the same trigger sent again finds the
// document whole there and announces it without writing it twice. So does a trigger whose run
// finished but whose outcome was never written (the process ended in between).
TEST_F(ItemRedeemUploadTest, AFailedAnnouncementLeavesNothingAndARunAgainAnnouncesOnce) {
    addBranchRedemption();
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    // Refuses only the queue at head office, so the document inserts succeed and the failure comes
    // after them.
    refuseInserts(hq, "SVRTrig", "queue refused");
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    // The stored message ends with a space and the log entry does not; both forms are checked as
    // they are.
    EXPECT_EQ(message(id), QStringLiteral("[VIPVRI] - Failed to Write Branch Triggers "));
    EXPECT_TRUE(log().contains(
        entry(lmtInformation, ldNone, QStringLiteral("[VIPVRI] - Failed to Write Branch Triggers"))));
    // The document and its announcement are one transaction.
    EXPECT_EQ(hqCounts(), QStringLiteral("0/0/0/0"));
    EXPECT_TRUE(hqTriggers().isEmpty());

    // Without IF EXISTS, as the refusal set above must still be there at this point.
    estate::exec(hq, QStringLiteral("DROP TRIGGER Refuse"));
    // A second trigger for the same document; the first keeps its status 2. As the failed run left
    // nothing behind, this one writes the document for the first time.
    const int again = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(again), QStringLiteral("9"));
    EXPECT_EQ(hqCounts(), QStringLiteral("1/3/1/1"));
    EXPECT_EQ(addressees(), QStringLiteral("01/001"));

    // The same trigger run again, its outcome lost: the document is held and its announcement
    // already made, so nothing is written twice.
    estate::exec(store, QStringLiteral("UPDATE SVRTrig SET Status = '0' WHERE RecID = %1").arg(again));
    // Leaves text that is not SQL in the batch. If the job did not start from an empty batch, this
    // would be sent along and spoil the run, so status 9 also shows that it was dropped.
    sfg_AddSQL(QStringLiteral("left over by an earlier job"));

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(again), QStringLiteral("9"));
    EXPECT_TRUE(log().contains(
        entry(lmtInformation, ldNone,
              QStringLiteral("[VIPVRI] - Already at head office: announcing it to the other stores"))));
    EXPECT_EQ(hqCounts(), QStringLiteral("1/3/1/1"));
    // Still the one trigger for 01/001 from the run before: finding the document held must not
    // queue a second announcement.
    EXPECT_EQ(hqTriggers().size(), 1);
}

// A branch read error is shown in the error dialog and ends the pass: the trigger and those after
// it stay pending.
TEST_F(ItemRedeemUploadTest, ABranchReadErrorFailsEachTriggerAfterItsDialog) {
    addBranchRedemption();
    // The summary is the last of the four parts checked, so the others can be read and the failure
    // comes late in the job.
    estate::exec(store, QStringLiteral("DROP TABLE POSVIPDocs"));
    const int id = addBranchTrigger();
    // A second trigger behind the first shows what one failure does to the rest of the pass: both
    // are taken, both end with status 2, and each raises its own dialog.
    const int next = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
    EXPECT_TRUE(host.dialogs[0].message.startsWith(QStringLiteral("\rSQL Error on Table: POSVIPDocs :-\r")))
        << host.dialogs[0].message.toStdString();
    EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("vipvri_GetSourceData"));
    // A missing table is no passing condition: each trigger fails alone and the pass goes on.
    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(status(next), QStringLiteral("2"));
    // The stored message puts the trigger type in front of the database's own error text, so the
    // cause can be read from the queue without the dialog.
    EXPECT_TRUE(message(id).startsWith(QStringLiteral("[VIPVRI] - no such table: POSVIPDocs")))
        << message(id).toStdString();
    EXPECT_EQ(hqCounts(), QStringLiteral("0/0/0/0"));
    // The read error must not leave the first query open, just as in the cases with a missing
    // part.
    EXPECT_FALSE(gData->vQuery1.isActive());
}

} // namespace
