/*
 * Checks how a redemption held at head office is copied into a branch when the head-office queue
 * is worked through. A test seeds GSMVIPTxan, queues a VIPVRX trigger at head office, calls
 * sicssVIP_HQ_Triggers() and compares the branch's POSVIPTxan with the expected values. The
 * failure tests break one side before the pass and expect the branch rows to stay as they were.
 * Read errors at head office surface in a dialog, refused branch writes in a message box and an
 * error file.
 */
#include "jobs/PointsRedeemEstate.h"

#include <ostream>
#include <vector>

namespace {

// Branch 01/003 takes down the redemption of document D1 by member 4711, uploaded by store 05/009.
class PointsRedeemDownloadTest : public PointsRedeemEstate {
protected:
    // The StockCode the upload sets is not what the job looks for.
    int addHQTrigger() {
        return addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                            {QStringLiteral("Branch"), QStringLiteral("003")},
                            {QStringLiteral("TxTp"), QStringLiteral("VIPVRX")},
                            {QStringLiteral("StockCode"), QStringLiteral("POSVRI")},
                            {QStringLiteral("Account"), QStringLiteral("4711")},
                            {QStringLiteral("DocNo"), QStringLiteral("D1")}});
    }
    // The sale goes in first, so a lookup by member and document alone would meet it before the
    // redemption.
    void addHQRedeem() {
        // A sale on the same document at head office is not the redemption.
        addRow(hq, QStringLiteral("GSMVIPTxan"),
               redeemRow(QStringLiteral("05"), QStringLiteral("009"), QStringLiteral("Sale"),
                         QStringLiteral("INV")));
        addRow(hq, QStringLiteral("GSMVIPTxan"),
               redeemRow(QStringLiteral("05"), QStringLiteral("009"), QStringLiteral("Redeemed 'gift'")));
    }
    // The queue for downloads lies at head office, so the outcome is read there and not in the
    // branch.
    QString status(int recID) const { return column(hq, recID, "Status"); }
    QString message(int recID) const { return column(hq, recID, "ReturnMsg"); }
    QList<QVariantMap> branchTxan() const { return rowsOf(store, QStringLiteral("POSVIPTxan")); }
};

// Company 05 stands first and source branch 009 last: the copy keeps the keys of the uploading
// store and does not take those of the receiving branch 01/003.
const QString kHQValues = QStringLiteral(
    "05|4711|2024/03/01|POSVRR|Redeemed 'gift'|D1|R9|D|250|2024/02/29|09:00:00|TILL1|POS1|009");

TEST_F(PointsRedeemDownloadTest, RedemptionIsInsertedOrOverwrittenInTheBranch) {
    struct Case {
        const char *name;
        bool inBranch; // the branch already holds the redemption with other values
        int triggers;  // triggers for the same redemption in one pass
    };
    addHQRedeem();
    // With the same trigger twice, the first inserts the row and the second must find and
    // overwrite it, which leaves one row.
    for (const Case &c : {Case{"new in the branch", false, 1}, Case{"known in the branch", true, 1},
                          Case{"same trigger twice", false, 2}}) {
        SCOPED_TRACE(c.name);
        estate::exec(store, QStringLiteral("DELETE FROM POSVIPTxan"));
        estate::exec(hq, QStringLiteral("DELETE FROM SVRTrig"));
        // The stale row carries 01/003 and is still overwritten, so company and source branch play
        // no part in finding it.
        if (c.inBranch)
            addRow(store, QStringLiteral("POSVIPTxan"),
                   staleRow(QStringLiteral("01"), QStringLiteral("003")));
        const QVariant recIDBefore = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPTxan"));
        host.logLines.clear();
        std::vector<int> ids;
        // The triggers are queued before the pass starts, so a single call has to work through
        // both.
        for (int i = 0; i < c.triggers; ++i)
            ids.push_back(addHQTrigger());

        sicssVIP_HQ_Triggers();

        for (int id : ids) {
            EXPECT_EQ(status(id), QStringLiteral("9"));
            EXPECT_EQ(message(id), QString()); // the job set "9" itself
        }
        // The text is one upsert even after two triggers, so the batch has to start afresh for
        // each trigger and not pile up.
        EXPECT_EQ(gData->vUpdSQL.text(), upsertText(QStringLiteral("POSVIPTxan"), QStringLiteral("[RecID]"),
                                             QStringLiteral("05"), QStringLiteral("009")));
        const QList<QVariantMap> rows = branchTxan();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(txanValues(rows[0]), kHQValues);
        if (c.inBranch) {
            EXPECT_EQ(rows[0].value("RecID"), recIDBefore);
        }
        const QStringList lines = log();
        EXPECT_TRUE(
            lines.contains(entry(lmtInformation, ldNone, QStringLiteral("[VIPVRX] - Account No: 4711"))));
        EXPECT_TRUE(
            lines.contains(entry(lmtInformation, ldNone, QStringLiteral("[VIPVRX] - Document No.: D1"))));
        // A download ends in the branch: it must not queue anything there that would send the row
        // round again.
        EXPECT_TRUE(rowsOf(store, QStringLiteral("SVRTrig")).isEmpty());
    }
}

enum class DownloadBreak { NoHQRow, HQUnreadable, BranchWriteRefused };

struct DownloadFailure {
    const char *name;
    DownloadBreak breakage;
    const char *reason; // the job's reason, after the pass's failure text
};

// GoogleTest finds this overload by the parameter's type, so it must stay in the same namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DownloadFailure &c, std::ostream *out) {
    *out << c.name;
}

class PointsRedeemDownloadFailureTest : public PointsRedeemDownloadTest,
                                        public ::testing::WithParamInterface<DownloadFailure> {
protected:
    // Breaks one step of the download. NoHQRow needs no action, since head office starts without
    // the redemption.
    void arrange(DownloadBreak breakage) {
        switch (breakage) {
        case DownloadBreak::NoHQRow:
            return;
        case DownloadBreak::HQUnreadable:
            addHQRedeem();
            // Renaming keeps the rows but makes the job's query fail, which separates a read error
            // from a document that is not there.
            estate::exec(hq, QStringLiteral("ALTER TABLE GSMVIPTxan RENAME TO Gone"));
            return;
        case DownloadBreak::BranchWriteRefused:
            addHQRedeem();
            // Both events are refused because the test's stale row turns the upsert into an
            // UPDATE, which an INSERT trigger would let through. arg() replaces both %1, giving
            // RefuseINSERT BEFORE INSERT and RefuseUPDATE BEFORE UPDATE.
            for (const char *event : {"INSERT", "UPDATE"})
                estate::exec(store, QStringLiteral("CREATE TRIGGER Refuse%1 BEFORE %1 ON POSVIPTxan "
                                                   "BEGIN SELECT RAISE(ABORT, 'branch refused'); END")
                                        .arg(QLatin1String(event)));
            return;
        }
    }
};

TEST_P(PointsRedeemDownloadFailureTest, FailureIsRecordedWithTheSharedLabelAndLeavesTheBranchAlone) {
    const DownloadFailure &c = GetParam();
    // Has to come before arrange(), whose refusal trigger would otherwise reject this insert too.
    addRow(store, QStringLiteral("POSVIPTxan"), staleRow(QStringLiteral("01"), QStringLiteral("003")));
    const QList<QVariantMap> before = branchTxan();
    arrange(c.breakage);
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id),
              QStringLiteral("VIP Reward Promotions Download FAILED: ") + QLatin1String(c.reason));
    // The log gets the bare reason, once, while the trigger's message carries the label in front
    // of it.
    EXPECT_EQ(log().count(entry(lmtInformation, ldNone, QLatin1String(c.reason))), 1);
    EXPECT_EQ(branchTxan(), before);
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Download, PointsRedeemDownloadFailureTest,
    ::testing::Values(DownloadFailure{"NoHeadOfficeRow", DownloadBreak::NoHQRow,
                                      "[POSVRR] - Document No.: D1 NOT FOUND"},
                      // The dialog is the only report; the job's reason stays empty.
                      DownloadFailure{"HeadOfficeUnreadable", DownloadBreak::HQUnreadable,
                                      "SQL Error on Table: GSMVIPTxan"},
                      DownloadFailure{"BranchWriteRefused", DownloadBreak::BranchWriteRefused,
                                      "[VIPVRX] - Failed to download data"}),
    [](const ::testing::TestParamInfo<DownloadFailure> &info) { return std::string(info.param.name); });

TEST_F(PointsRedeemDownloadTest, AHeadOfficeReadErrorIsShownInTheErrorDialog) {
    addHQRedeem();
    estate::exec(hq, QStringLiteral("ALTER TABLE GSMVIPTxan RENAME TO Gone"));
    addHQTrigger();

    sicssVIP_HQ_Triggers();

    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
    EXPECT_TRUE(host.dialogs[0].message.startsWith(QStringLiteral("\rSQL Error on Table: GSMVIPTxan :-\r")))
        << host.dialogs[0].message.toStdString();
    // Anything beyond the heading is the database's own error text; its wording is left open, but
    // it must not be empty.
    EXPECT_GT(host.dialogs[0].message.size(), QStringLiteral("\rSQL Error on Table: GSMVIPTxan :-\r").size());
    EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("vipvrrdn_GetSourceData"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PointsRedeemDownloadTest, ARefusedBranchWriteLeavesItsStatementInTheErrorFile) {
    addHQRedeem();
    // Refusing inserts is enough here, because the branch holds no row that could be updated.
    refuseInserts(store, "POSVIPTxan", "branch refused");
    addHQTrigger();

    sicssVIP_HQ_Triggers();

    // Branch statements have their own error file, apart from the SQLError-RemoteDB.TXT that takes
    // refused head-office batches.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")),
              upsertText(QStringLiteral("POSVIPTxan"), QStringLiteral("[RecID]"), QStringLiteral("05"),
                         QStringLiteral("009")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("branch refused")));
}

} // namespace
