#include "base/CloseRequest.h"
#include "db/platform/DbError.h"
#include "queue/QueueEstate.h"
#include "queue/SysICSSVIPJobTable.h"
#include "queue/SysTrigRecords.h"

#include <vector>

namespace {

// The pass selects company 01 and branch 003, so the helpers here write that key; a row under
// another key would stay untouched and prove nothing about job handling.
class BranchQueueTest : public QueueEstate {
protected:
    // The pass is driven with the stand-in jobs of each test, not the service's own.
    void SetUp() override {
        QueueEstate::SetUp();
        // Cleared after the base set-up, so the table is empty whatever the base left in it. With
        // no entries, a selected row ends at "5".
        sicssVIP_LOCAL_Jobs.clear();
    }

    // ProcessMacID and SAPRetnCode start with old values so that a test can tell whether the
    // write-back touches them. DocNo is fixed at D1 for job entries that log the document instead
    // of the account. Status is not given, yet the row arrives pending: untouched rows read back
    // as "0".
    int addLocal(const QString &txTp, const QString &account = QString()) {
        return addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                               {QStringLiteral("Branch"), QStringLiteral("003")},
                               {QStringLiteral("TxTp"), txTp},
                               {QStringLiteral("Account"), account},
                               {QStringLiteral("DocNo"), QStringLiteral("D1")},
                               {QStringLiteral("ProcessMacID"), QStringLiteral("old mac")},
                               {QStringLiteral("SAPRetnCode"), QStringLiteral("old code")}});
    }
    // Reads the stored row, not sysh_Status, so a status that was set in memory but failed to
    // reach the database shows up as a difference.
    QString status(int recID) const { return column(store, recID, "Status"); }
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
};

// With an empty job table the pass still writes back what it selects, as "5" with a fixed message.
// Rows outside the selection must keep "0" and a blank message.
TEST_F(BranchQueueTest, TypesWithoutAJobAreMarkedNotCatered) {
    struct Case {
        const char *co, *txTp;
        const char *status, *message;
    };
    // Selection looks for VIP anywhere in the code: XVIPX is taken because of its middle, while
    // GSMVCT does not contain those three letters in a row and stays pending.
    const std::vector<Case> cases{
        {"01", "VIPSTO", "5", "Transaction Type NOT catered for in Service"},
        {"01", "VIPALM", "5", "Transaction Type NOT catered for in Service"},
        {"01", "VIPVMA", "5", "Transaction Type NOT catered for in Service"},
        {"01", "XVIPX", "5", "Transaction Type NOT catered for in Service"},
        {"01", "GSMVCT", "0", ""}, // never selected
        {"02", "VIPSTO", "0", ""}, // another company's row
    };
    // Filled in case order, so ids[i] is the row of cases[i] once the single pass has handled them
    // together.
    std::vector<int> ids;
    for (const Case &c : cases)
        ids.push_back(addTrig(store, QLatin1String(c.co), QStringLiteral("003"), QLatin1String(c.txTp)));
    // Case has no branch column, so the row of the neighbouring branch is added by hand. Its code
    // would be selected under branch 003; the branch alone keeps it out.
    const int otherBranch =
        addTrig(store, QStringLiteral("01"), QStringLiteral("004"), QStringLiteral("VIPSTO"));
    sicssVIP_LOCAL_Triggers();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].txTp);
        EXPECT_EQ(status(ids[i]), QLatin1String(cases[i].status));
        EXPECT_EQ(message(ids[i]), QLatin1String(cases[i].message));
    }
    EXPECT_EQ(status(otherBranch), QStringLiteral("0"));
}

// The RecIDs go in as 7, 5, 9, so insertion order and record order differ. The log must show 5, 7,
// 9, which the ORDER BY in the query provides.
TEST_F(BranchQueueTest, RowsAreTakenInRecordOrderAndLogged) {
    for (int id : {7, 5, 9})
        addTrig(store, {{QStringLiteral("RecID"), id},
                        {QStringLiteral("CO"), QStringLiteral("01")},
                        {QStringLiteral("Branch"), QStringLiteral("003")},
                        {QStringLiteral("TxTp"), QStringLiteral("VIPT%1").arg(id)}});
    sicssVIP_LOCAL_Triggers();
    const QString notCatered = QStringLiteral("Transaction Type NOT catered for in Service");
    // Compares the complete log, so an extra, missing or swapped line fails too. The total is
    // logged ahead of the first row, which means the selection is counted before processing
    // starts.
    EXPECT_EQ(log(),
              (QStringList{
                  entry(lmtInformation, ldNone, QStringLiteral("Reading SVRTRIG on [storehost] StoreDB...")),
                  entry(lmtInformation, ldOut, QStringLiteral("Local Triggers to Process : 3")),
                  entry(lmtInformation, ldIn, QStringLiteral("LOCAL Triggers: 1/3 - [VIPT5]")),
                  entry(lmtInformation, ldIn, QStringLiteral("[VIPT5] - ") + notCatered),
                  entry(lmtInformation, ldIn, QStringLiteral("LOCAL Triggers: 2/3 - [VIPT7]")),
                  entry(lmtInformation, ldIn, QStringLiteral("[VIPT7] - ") + notCatered),
                  entry(lmtInformation, ldIn, QStringLiteral("LOCAL Triggers: 3/3 - [VIPT9]")),
                  entry(lmtInformation, ldIn, QStringLiteral("[VIPT9] - ") + notCatered),
                  entry(lmtInformation, ldOut, QStringLiteral("3 Records Processed...")),
              }));
    EXPECT_EQ(gData->vQryTrig.text(), QStringLiteral("SELECT * FROM SVRTrig WITH (NOLOCK)\n"
                                                     " WHERE [CO] = '01'\n"
                                                     "   AND [Branch] = '003'\n"
                                                     "   AND [Status] = '0'\n"
                                                     "   AND [TxTp] LIKE '%VIP%'\n"
                                                     " ORDER BY [RecID]"));
    // vUpdSQL keeps the text of the last update, hence RecID 9 after three rows. Blank API fields
    // are written as '' rather than left out. ProcessMacID and SAPRetnCode are absent from the SET
    // list, so this pass preserves whatever the row held there.
    EXPECT_EQ(gData->vUpdSQL.text(),
              QStringLiteral("UPDATE SVRTrig SET  [Status] = '5', [ReturnMsg] = 'Transaction Type NOT "
                             "catered for in Service', [APIRequest] = '', [APIResponse] = '', "
                             "[ProcessDate] = '2024/03/01', [ProcessTime] = '10:15:00', "
                             "[ProcessUser] = 'Travonelle' WHERE [RecID] = '9'"));
}

// The table holds one row, but its code lacks VIP, so the selection is empty rather than the
// table. The pass then logs a warning and no "Records Processed" line, and ProcessUser stays blank
// because no update ran.
TEST_F(BranchQueueTest, EmptyQueueIsAWarningAndTouchesNothing) {
    const int other = addTrig(store, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("GSMVCT"));
    sicssVIP_LOCAL_Triggers();
    EXPECT_EQ(log(), (QStringList{entry(lmtInformation, ldNone,
                                        QStringLiteral("Reading SVRTRIG on [storehost] StoreDB...")),
                                  entry(lmtWarning, ldIn, QStringLiteral("NO Local Triggers to Process"))}));
    EXPECT_EQ(status(other), QStringLiteral("0"));
    EXPECT_EQ(column(store, other, "ProcessUser"), QString());
}

// The close flag is raised inside the first job. The pass must still write that row's outcome, so
// finished work is not run again, and then stop before the next row.
TEST_F(BranchQueueTest, AClosingProgramEndsThePassAfterTheCurrentTrigger) {
    // An entry holds the code match, the job, the start of the log line and a pointer to the field
    // printed after the code. Being a pointer, it gives the value of the row being processed, not
    // the value at registration.
    sicssVIP_LOCAL_Jobs.push_back({{TTxTpMatch::Prefix, QStringLiteral("VIPVM")},
                                   [] {
                                       gCloseRequested = true;
                                       // A local job has to set "9" itself: the status is already
                                       // "5" when it starts, and returning true does not change
                                       // that.
                                       sysh_Status = QStringLiteral("9");
                                       return true;
                                   },
                                   QStringLiteral("Processing VIP Member Upgrade: "),
                                   &sysh_Account});
    const int closing = addLocal(QStringLiteral("VIPVMA"), QStringLiteral("1"));
    // VIPVMU matches the same prefix entry, so had the pass gone on, this row would have ended at
    // "9" as well.
    const int waiting = addLocal(QStringLiteral("VIPVMU"), QStringLiteral("2"));
    sicssVIP_LOCAL_Triggers();
    EXPECT_EQ(status(closing), QStringLiteral("9"));
    EXPECT_EQ(status(waiting), QStringLiteral("0"));
}

// The result is judged first: false gives "2" with the job's reason, even if the job left "9". On
// true the status the job left decides: "9" brings the success text, and "5" brings the
// not-catered text.
TEST_F(BranchQueueTest, JobOutcomesDecideStatusAndMessage) {
    struct Outcome {
        bool result;
        QString status;
        QString reason;
    };
    Outcome outcome;
    QStringList seen;
    // Captures by reference, so one registered job serves the whole table of cases: the loop
    // changes outcome before each pass and the job hands it back. It records the incoming status
    // before overwriting it.
    const auto job = [&] {
        seen << sysh_TxTp + QLatin1Char(':') + sysh_Account + QLatin1Char(':') + sysh_Status;
        sysh_Status = outcome.status;
        sysh_ReturnMsg = outcome.reason;
        return outcome.result;
    };
    sicssVIP_LOCAL_Jobs.push_back({{TTxTpMatch::Prefix, QStringLiteral("VIPVM")},
                                   job,
                                   QStringLiteral("Processing VIP Member Upgrade: "),
                                   &sysh_Account});
    // This entry points at sysh_DocNo, so its log line ends in D1 where the member entry prints
    // account 4711.
    sicssVIP_LOCAL_Jobs.push_back({{TTxTpMatch::Exact, QStringLiteral("VIPVRI")},
                                   job,
                                   QStringLiteral("Processing VIP Item Redeem Transaction to Global: "),
                                   &sysh_DocNo});

    const QString notCatered = QStringLiteral("Transaction Type NOT catered for in Service");
    // 11 characters of code and separator plus 300 of filler make 311. The log shows them in full;
    // the row keeps the first 200, that is 11 plus 189 of the filler.
    const QString longReason = QStringLiteral("[VIPVRI] - ") + QString(300, QLatin1Char('y'));
    struct Case {
        const char *name, *txTp;
        Outcome outcome;
        QString logLine;         // empty: no job runs
        QString status, message; // the message as logged; the row keeps its first 200 characters
    };
    // In the last case vipvma passes the LIKE, which ignores letter case, but the match in the job
    // table does not, so the row ends at "5" without a job run.
    const std::vector<Case> cases{
        {"member added",
         "VIPVMA",
         {true, "9", ""},
         "Processing VIP Member Upgrade: [VIPVMA] - 4711",
         "9",
         "Processed Successfully."},
        {"member updated",
         "VIPVMU",
         {true, "9", ""},
         "Processing VIP Member Upgrade: [VIPVMU] - 4711",
         "9",
         "Processed Successfully."},
        {"member deleted",
         "VIPVMD",
         {true, "9", ""},
         "Processing VIP Member Upgrade: [VIPVMD] - 4711",
         "9",
         "Processed Successfully."},
        {"any code of the prefix",
         "VIPVMZ",
         {true, "9", ""},
         "Processing VIP Member Upgrade: [VIPVMZ] - 4711",
         "9",
         "Processed Successfully."},
        {"failure keeps the job's reason alone",
         "VIPVMA",
         {false, "9", "[VIPVMA] - Source Data not Found"},
         "Processing VIP Member Upgrade: [VIPVMA] - 4711",
         "2",
         "[VIPVMA] - Source Data not Found"},
        {"failure cut to 200",
         "VIPVRI",
         {false, "", longReason},
         "Processing VIP Item Redeem Transaction to Global: [VIPVRI] - D1",
         "2",
         longReason},
        {"true without 9 stays not catered",
         "VIPVRI",
         {true, "5", ""},
         "Processing VIP Item Redeem Transaction to Global: [VIPVRI] - D1",
         "5",
         notCatered},
        {"small letters are selected but match no job", "vipvma", {true, "9", ""}, "", "5", notCatered},
    };
    // Rows of earlier cases have left "0" by now, so each pass finds just the row added here, and
    // seen must hold a single entry.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        host.logLines.clear();
        outcome = c.outcome;
        const int id = addLocal(QLatin1String(c.txTp), QStringLiteral("4711"));
        sicssVIP_LOCAL_Triggers();
        if (c.logLine.isEmpty()) {
            EXPECT_TRUE(seen.isEmpty());
        } else {
            // The job sees the row in the record, with the status already "5".
            EXPECT_EQ(seen, QStringList{QLatin1String(c.txTp) + QStringLiteral(":4711:5")});
            EXPECT_TRUE(log().contains(entry(lmtInformation, ldOut, c.logLine)));
        }
        EXPECT_TRUE(log().contains(
            entry(lmtInformation, ldIn,
                  QLatin1Char('[') + QLatin1String(c.txTp) + QStringLiteral("] - ") + c.message)));
        EXPECT_EQ(status(id), c.status);
        EXPECT_EQ(message(id), c.message.left(200));
        EXPECT_EQ(column(store, id, "ProcessMacID"), QStringLiteral("old mac"));
        EXPECT_EQ(column(store, id, "SAPRetnCode"), QStringLiteral("old code"));
        EXPECT_EQ(column(store, id, "ProcessUser"), QStringLiteral("Travonelle"));
    }
}

// A refused update is reported once per row and does not stop the pass. Both rows stay at "0", so
// a later pass will select them again.
TEST_F(BranchQueueTest, AFailedStatusUpdateLeavesTheRowPending) {
    // Fires on UPDATE alone, so the inserts below go through and just the write-back is refused.
    estate::exec(store, QStringLiteral("CREATE TRIGGER RefuseUpdates BEFORE UPDATE ON SVRTrig "
                                       "BEGIN SELECT RAISE(ABORT, 'updates refused'); END"));
    const int first = addLocal(QStringLiteral("VIPSTO"));
    const int second = addLocal(QStringLiteral("VIPALM"));
    sicssVIP_LOCAL_Triggers();
    EXPECT_EQ(status(first), QStringLiteral("0"));
    EXPECT_EQ(status(second), QStringLiteral("0"));
    // A fatal check, because the lines below index messages[1].
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].kind, MessageKind::Error);
    EXPECT_TRUE(host.messages[1].text.startsWith(QStringLiteral("SQL Error\r")));
    EXPECT_TRUE(host.messages[1].text.contains(QStringLiteral("updates refused")));
    // The file equals the last statement exactly, so a second failure replaces the first one's
    // text instead of adding to it.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-SVRTrig.TXT")), gData->vUpdSQL.text());
    EXPECT_TRUE(gData->vUpdSQL.text().endsWith(QStringLiteral(" WHERE [RecID] = '%1'").arg(second)));
    // The closing count is of rows handled, not rows stored: it says 2 although neither update
    // succeeded.
    EXPECT_TRUE(log().last() == entry(lmtInformation, ldOut, QStringLiteral("2 Records Processed...")));
}

// A permanent error belongs to its trigger: the row fails with "2" and the next row is still
// handled. A lost link says nothing about the row, so it stays "0" with a note, and the pass ends,
// leaving the row after it at "0" too.
TEST_F(BranchQueueTest, AnErrorEscapingAJobFailsItsTriggerOrLeavesItForTheNextPass) {
    struct Case {
        const char *name;
        DbErrorKind kind;
        const char *failing, *after, *message;
    };
    const std::vector<Case> cases{
        {"fault of the change", DbErrorKind::Permanent, "2", "5", "[VIPBUM] - bad value"},
        {"lost link", DbErrorKind::LinkLost, "0", "0",
         "Not processed (link lost), will be retried: bad value"},
    };
    DbErrorKind kind = DbErrorKind::Permanent;
    // The return type is spelled out because a lambda that just throws would otherwise deduce
    // void. kind is captured by reference, so the loop can switch the error without registering
    // the job again.
    sicssVIP_LOCAL_Jobs.push_back({{TTxTpMatch::Exact, QStringLiteral("VIPBUM")},
                                   [&]() -> bool { throw DbError(QStringLiteral("bad value"), kind); },
                                   QStringLiteral("Processing Full VIP Member Upload to Global: "),
                                   &sysh_Account});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kind = c.kind;
        const int before = addLocal(QStringLiteral("VIPSTO"));
        const int failing = addLocal(QStringLiteral("VIPBUM"));
        const int after = addLocal(QStringLiteral("VIPSTO"));
        sicssVIP_LOCAL_Triggers();
        EXPECT_EQ(status(before), QStringLiteral("5"));
        EXPECT_EQ(status(failing), QLatin1String(c.failing));
        EXPECT_EQ(message(failing), QLatin1String(c.message));
        EXPECT_EQ(status(after), QLatin1String(c.after));
        // The lost-link case leaves two rows at "0". Closing them here keeps a following case from
        // picking up rows that are not its own.
        estate::exec(store, QStringLiteral("UPDATE SVRTrig SET Status = '9'"));
    }
}

} // namespace
