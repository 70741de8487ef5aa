/*
 * Checks how a redemption recorded in a branch reaches head office and is announced to the other
 * stores. A test seeds POSVIPTxan, queues a VIPVRR trigger in the branch, calls
 * sicssVIP_LOCAL_Triggers() and reads GSMVIPTxan and the head-office queue. The job reads the
 * branch row, upserts it at head office, then writes one VIPVRX trigger per other active store.
 * The upsert and the triggers stand or fall together, so the failure tests expect neither to
 * remain. Breakages and store lists must be in place before the pass.
 */
#include "jobs/PointsRedeemEstate.h"
#include "queue/SysTrigRecords.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

// Branch 01/003 uploads the redemption of document D1 by member 4711 through its own queue.
class PointsRedeemUploadTest : public PointsRedeemEstate {
protected:
    // The account is a parameter so that a test can pass it with leading zeros. The document stays
    // D1, which redemptions from addBranchRedeem() are expected to match.
    int addBranchTrigger(const QString &account = QStringLiteral("4711")) {
        return addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                               {QStringLiteral("Branch"), QStringLiteral("003")},
                               {QStringLiteral("TxTp"), QStringLiteral("VIPVRR")},
                               {QStringLiteral("Account"), account},
                               {QStringLiteral("DocNo"), QStringLiteral("D1")}});
    }
    // The default text holds quotes, so a copy that arrives intact also shows that the job escapes
    // them.
    void addBranchRedeem(const QString &details = QStringLiteral("Redeemed 'gift'")) {
        addRow(store, QStringLiteral("POSVIPTxan"),
               redeemRow(QStringLiteral("01"), QStringLiteral("003"), details));
    }
    // Uploads are queued in the branch, so their outcome is read from the branch database.
    QString status(int recID) const { return column(store, recID, "Status"); }
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
    QList<QVariantMap> hqTxan() const { return rowsOf(hq, QStringLiteral("GSMVIPTxan")); }
};

// Starts with company 01 and ends with source branch 003, the keys of the uploading branch, also
// when the head-office row belonged to another store before.
const QString kBranchValues = QStringLiteral(
    "01|4711|2024/03/01|POSVRR|Redeemed 'gift'|D1|R9|D|250|2024/02/29|09:00:00|TILL1|POS1|003");

TEST_F(PointsRedeemUploadTest, RedemptionIsInsertedOrOverwrittenAtHeadOfficeByMemberTypeAndDocument) {
    struct Case {
        const char *name;
        // Held as a function because the seeding has to run inside the loop, after the table has
        // been cleared for the case.
        std::function<void()> atHeadOffice;
        // Counts the rows of every type in GSMVIPTxan, so the sale that stays beside the
        // redemption makes it 2.
        int rowsAfter;
    };
    const std::vector<Case> cases{
        {"new at head office", [] {}, 1},
        // Company and source branch are no part of the key: the row is taken over.
        {"known at head office under another store",
         [this] {
             // After the pass this row must read 01 and 003 instead of 02 and 007, which the
             // comparison with kBranchValues checks.
             addRow(hq, QStringLiteral("GSMVIPTxan"), staleRow(QStringLiteral("02"), QStringLiteral("007")));
         },
         1},
        {"same document under another type stays",
         [this] {
             addRow(hq, QStringLiteral("GSMVIPTxan"),
                    redeemRow(QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Sale"),
                              QStringLiteral("INV")));
         },
         2},
    };
    // A sale on the same document in the branch is not the redemption.
    addRow(store, QStringLiteral("POSVIPTxan"),
           redeemRow(QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Sale"),
                     QStringLiteral("INV")));
    // Comes after the sale, so a read that ignored the type would pick up the wrong row first. The
    // branch rows serve all the cases; the loop resets just the head-office table.
    addBranchRedeem();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        estate::exec(hq, QStringLiteral("DELETE FROM GSMVIPTxan"));
        c.atHeadOffice();
        // MIN() returns a single null for an empty table, so the first case needs no special
        // handling here.
        const QVariant recIDBefore = estate::scalar(hq, QStringLiteral("SELECT MIN(RecID) FROM GSMVIPTxan"));
        host.logLines.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
        EXPECT_EQ(gData->remUpdSQL.text(), upsertText(QStringLiteral("GSMVIPTxan"), QStringLiteral("RECID"),
                                               QStringLiteral("01"), QStringLiteral("003")));
        // The filter leaves out the sale, so rows[0] is the redemption whatever else the table
        // holds.
        const QList<QVariantMap> rows =
            rowsOf(hq, QStringLiteral("GSMVIPTxan"), QStringLiteral("WHERE TxTp = 'POSVRR'"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(txanValues(rows[0]), kBranchValues);
        EXPECT_EQ(hqTxan().size(), c.rowsAfter);
        // Holds just for the row taken over from 02/007. In the first case recIDBefore is null; in
        // the third it belongs to the sale, which is not the row being compared.
        if (c.rowsAfter == 1 && !recIDBefore.isNull()) {
            EXPECT_EQ(rows[0].value("RecID"), recIDBefore);
        }
        // The first line quotes the trigger's type VIPVRR, the next two the row's type POSVRR;
        // mid(3, 3) skips the three lines before them.
        EXPECT_EQ(
            log().mid(3, 3),
            (QStringList{
                entry(lmtInformation, ldOut, QStringLiteral("Processing VIP Redeem Points : [VIPVRR] - D1")),
                entry(lmtInformation, ldNone, QStringLiteral("[POSVRR] - Account No: 4711")),
                entry(lmtInformation, ldNone, QStringLiteral("[POSVRR] - Document No.: D1"))}));
    }
}

TEST_F(PointsRedeemUploadTest, SecondRunOfTheSameRedemptionUpdatesTheOneHeadOfficeRow) {
    addBranchRedeem(QStringLiteral("First"));
    const int first = addBranchTrigger();
    sicssVIP_LOCAL_Triggers();
    // The doubled quotes are SQL escapes: the stored text is Redeemed 'gift'. The row now matches
    // kBranchValues, so the second pass must bring over the change and not just find the document
    // present.
    estate::exec(store, QStringLiteral("UPDATE POSVIPTxan SET Details = 'Redeemed ''gift''', Points = 250"));
    const int second = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(first), QStringLiteral("9"));
    EXPECT_EQ(status(second), QStringLiteral("9"));
    const QList<QVariantMap> rows = hqTxan();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(txanValues(rows[0]), kBranchValues);
}

// Two branch rows share member, type and document and differ in Details. Copying both would let
// "Second" overwrite the first text, because the upsert finds the same head-office row again.
TEST_F(PointsRedeemUploadTest, OnlyTheFirstBranchRowIsCopied) {
    addBranchRedeem();
    addBranchRedeem(QStringLiteral("Second"));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    ASSERT_EQ(hqTxan().size(), 1);
    EXPECT_EQ(txanValues(hqTxan()[0]), kBranchValues);
}

// The key comes from the trigger's text, the stored values from the branch row. So '004711'
// appears in the SQL while the new row holds 4711.
TEST_F(PointsRedeemUploadTest, LeadingZerosOfTheTriggersMemberNumberStayInTheKeyButNotInTheNewRow) {
    addBranchRedeem();
    const int first = addBranchTrigger(QStringLiteral("004711"));
    sicssVIP_LOCAL_Triggers();
    // No store list: the fan-out batch is empty, so the last head-office batch is the write.
    EXPECT_EQ(gData->remUpdSQL.text(),
              upsertText(QStringLiteral("GSMVIPTxan"), QStringLiteral("RECID"), QStringLiteral("01"),
                         QStringLiteral("003"), QStringLiteral("004711")));
    // Added only after the batch text has been checked; with an active store the fan-out batch
    // would have been the last one at head office.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    const int second = addBranchTrigger(QStringLiteral("004711"));

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(first), QStringLiteral("9"));
    EXPECT_EQ(status(second), QStringLiteral("9"));
    // Still one row after the second pass: the key '004711' matched the stored 4711, so the upsert
    // updated it and did not insert a second.
    ASSERT_EQ(hqTxan().size(), 1);
    EXPECT_EQ(txanValues(hqTxan()[0]), kBranchValues);
    EXPECT_TRUE(
        log().contains(entry(lmtInformation, ldNone, QStringLiteral("[POSVRR] - Account No: 004711"))));
    ASSERT_EQ(hqTriggers().size(), 1);
    // The announcement passes on the account as the trigger gave it, zeros included.
    EXPECT_EQ(hqTriggers()[0].value("Account").toString(), QStringLiteral("004711"));
}

TEST_F(PointsRedeemUploadTest, DownloadTriggersGoToEveryOtherActiveStore) {
    struct Case {
        const char *name;
        std::vector<TStore> stores;
        const char *addressed; // "CO/Branch" of the triggers written, in order
    };
    // Of the six stores in the second case three are addressed. 01/003 is the uploading branch,
    // 01/005 has status X and the entry with an empty branch cannot be addressed. The rest come
    // out by company and branch: 01/001, 01/009, 02/003.
    const std::vector<Case> cases{
        {"no other active store", {{"01", "003", "A"}, {"01", "004", "I"}}, ""},
        {"other stores",
         {{"02", "003", "A"},
          {"01", "003", "A"},
          {"01", "001", "A"},
          {"01", "", "A"},
          {"01", "005", "X"},
          {"01", "009", "A"}},
         "01/001|01/009|02/003"},
    };
    addBranchRedeem();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        replaceStores(c.stores);
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
        // Checks the content of each trigger; that the right number was written follows from the
        // addressees() comparison after the loop.
        for (const QVariantMap &t : hqTriggers()) {
            EXPECT_EQ(t.value("Status").toString(), QStringLiteral("0"));
            EXPECT_EQ(t.value("TxTp").toString(), QStringLiteral("VIPVRX"));
            EXPECT_EQ(t.value("Account").toString(), QStringLiteral("4711"));
            // A redemption needs more than the account to be found again, so the document and the
            // row type travel in the trigger as well.
            EXPECT_EQ(t.value("DocNo").toString(), QStringLiteral("D1"));
            EXPECT_EQ(t.value("StockCode").toString(), QStringLiteral("POSVRR"));
            for (const char *empty : {"LinkCode", "Description1", "PriceCode", "SubAccount", "Text1"})
                EXPECT_EQ(t.value(QLatin1String(empty)).toString(), QString()) << empty;
        }
        EXPECT_EQ(addressees(), QLatin1String(c.addressed));
    }
}

// Listed in the order in which the job gets there: reading the branch, writing head office,
// reading the store list, writing the triggers.
enum class UploadBreak {
    NoBranchRow,
    OtherTypeOnly,
    BranchUnreadable,
    WriteRefused,
    StoresUnreadable,
    TriggersRefused
};

struct UploadFailure {
    const char *name;
    UploadBreak breakage;
    const char *reason; // sysh_ReturnMsg; a trailing "*" means "begins with"
    int hqRows;         // GSMVIPTxan rows afterwards
    // A null pointer means that no dialog and no message box may appear.
    const char *shown;  // text the one error dialog or message box holds, or none shown
};

void PrintTo(const UploadFailure &c, std::ostream *out) {
    *out << c.name;
}

class PointsRedeemUploadFailureTest : public PointsRedeemUploadTest,
                                      public ::testing::WithParamInterface<UploadFailure> {
protected:
    // Runs after the test has added its active store and before the trigger is queued. Each case
    // past the read steps also seeds a valid redemption, so the job gets as far as the broken
    // step.
    void arrange(UploadBreak breakage) {
        switch (breakage) {
        case UploadBreak::NoBranchRow:
            return;
        case UploadBreak::OtherTypeOnly:
            // Same member and document but type POSVRI; the job must report the document as not
            // found and not upload this row.
            addRow(store, QStringLiteral("POSVIPTxan"),
                   redeemRow(QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("x"),
                             QStringLiteral("POSVRI")));
            return;
        case UploadBreak::BranchUnreadable:
            addBranchRedeem();
            estate::exec(store, QStringLiteral("ALTER TABLE POSVIPTxan RENAME TO Gone"));
            return;
        case UploadBreak::WriteRefused:
            addBranchRedeem();
            // Head office holds no redemption yet, so the upsert takes its INSERT path and meets
            // the refusal.
            refuseInserts(hq, "GSMVIPTxan", "txan refused");
            return;
        case UploadBreak::StoresUnreadable:
            addBranchRedeem();
            // The store list is read from the branch after the redemption has been written to head
            // office, so this case also tests the rollback.
            estate::exec(store, QStringLiteral("DROP TABLE POSVIPStores"));
            return;
        case UploadBreak::TriggersRefused:
            addBranchRedeem();
            refuseInserts(hq, "SVRTrig", "queue refused");
            return;
        }
    }
};

TEST_P(PointsRedeemUploadFailureTest, FailureLeavesItsReasonAndWritesNoTriggers) {
    const UploadFailure &c = GetParam();
    // Must precede arrange(), which may drop the store table. With 01/001 active, a completed job
    // would have written a trigger, so the empty queue below is a real result.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    arrange(c.breakage);
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    const QString reason = QLatin1String(c.reason);
    // For example "SQL Error on Table: POSVIPTxan :-\r*" loses its star and is compared as a
    // prefix, because the database's own text follows.
    if (reason.endsWith(QLatin1Char('*'))) {
        EXPECT_TRUE(message(id).startsWith(reason.chopped(1))) << message(id).toStdString();
    } else {
        EXPECT_EQ(message(id), reason);
    }
    if (!reason.isEmpty()) {
        // Looks for the full message and not the table's reason, which may be just a prefix. The
        // count of 1 rules out logging the failure twice.
        EXPECT_EQ(log().count(entry(lmtInformation, ldNone, message(id))), 1);
    }
    EXPECT_EQ(hqTxan().size(), c.hqRows);
    EXPECT_TRUE(hqTriggers().isEmpty());
    // Dialogs and message boxes are pooled, so the single-entry check below also fails if one
    // error is reported through both.
    QStringList shown;
    for (const auto &d : host.dialogs)
        shown << d.message;
    for (const auto &m : host.messages)
        shown << m.text;
    if (c.shown == nullptr) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    } else {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.shown))) << shown[0].toStdString();
    }
}

// The last two cases give the trigger the same reason; the text shown tells whether the store list
// or the trigger batch failed. Both expect 0 rows although the redemption had been written before.
INSTANTIATE_TEST_SUITE_P(
    Upload, PointsRedeemUploadFailureTest,
    ::testing::Values(UploadFailure{"NoBranchRow", UploadBreak::NoBranchRow,
                                    "[POSVRR] - Document No.: D1 NOT FOUND", 0, nullptr},
                      UploadFailure{"OnlyAnotherTypeInTheBranch", UploadBreak::OtherTypeOnly,
                                    "[POSVRR] - Document No.: D1 NOT FOUND", 0, nullptr},
                      UploadFailure{"BranchTableUnreadable", UploadBreak::BranchUnreadable,
                                    "SQL Error on Table: POSVIPTxan :-\r*", 0, nullptr},
                      UploadFailure{"HeadOfficeWriteRefused", UploadBreak::WriteRefused,
                                    "[VIPVRR] - Failed to add data", 0, "txan refused"},
                      UploadFailure{"StoreListUnreadable", UploadBreak::StoresUnreadable,
                                    "[VIPVRR] - Failed to Write Branch Triggers", 0,
                                    "SQL Error on Table: POSVIPStores :-"},
                      UploadFailure{"TriggerBatchRefused", UploadBreak::TriggersRefused,
                                    "[VIPVRR] - Failed to Write Branch Triggers", 0, "queue refused"}),
    [](const ::testing::TestParamInfo<UploadFailure> &info) { return std::string(info.param.name); });

// No store is added, as the read of the dropped table fails before any store could matter. The
// routine name is what points to the fan-out step.
TEST_F(PointsRedeemUploadTest, StoreListErrorNamesTheFanOutStep) {
    addBranchRedeem();
    estate::exec(store, QStringLiteral("DROP TABLE POSVIPStores"));
    addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
    EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("vipvrrup_Write_BranchTriggers"));
}

// A later trigger has to repeat the write as well as the announcement, because the failed attempt
// left nothing to build on.
TEST_F(PointsRedeemUploadTest, AFailedFanOutIsRetriedWholeByTheNextTrigger) {
    addBranchRedeem();
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    refuseInserts(hq, "SVRTrig", "queue refused");
    const int failed = addBranchTrigger();
    sicssVIP_LOCAL_Triggers();
    // The redemption and its announcement are one transaction: neither stayed.
    EXPECT_TRUE(hqTxan().isEmpty());
    // Lifts the refusal that refuseInserts() set up, so the next pass can write to the queue.
    estate::exec(hq, QStringLiteral("DROP TRIGGER Refuse"));
    const int retry = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    // The failed trigger keeps its "2" through the second pass. It takes a new trigger to send the
    // redemption, and the single announcement shows that the old one was not run again.
    EXPECT_EQ(status(failed), QStringLiteral("2"));
    EXPECT_EQ(status(retry), QStringLiteral("9"));
    ASSERT_EQ(hqTxan().size(), 1);
    ASSERT_EQ(hqTriggers().size(), 1);
    EXPECT_EQ(hqTriggers()[0].value("Branch").toString(), QStringLiteral("001"));
}

} // namespace
