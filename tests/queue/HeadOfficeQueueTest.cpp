#include "base/CloseRequest.h"
#include "db/platform/DbError.h"
#include "queue/QueueEstate.h"
#include "queue/SysICSSVIPJobTable.h"
#include "queue/SysTrigRecords.h"

#include <vector>

namespace {

// The pass with no jobs but those a test adds: the service's own jobs are tested with their units.
class HeadOfficeQueueTest : public QueueEstate {
protected:
    void SetUp() override {
        QueueEstate::SetUp();
        // Done after the base set-up, so entries left by it are gone as well. A leftover entry
        // could turn the "9" that the job-free tests expect into a job's own outcome.
        sicssVIP_HQ_Jobs.clear();
    }
    // text1 is where a schedule is written. Left empty, the row has no schedule and is handled at
    // the next pass.
    int addHQ(const QString &txTp, const QString &text1 = QString()) {
        return addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                            {QStringLiteral("Branch"), QStringLiteral("003")},
                            {QStringLiteral("TxTp"), txTp},
                            {QStringLiteral("Text1"), text1}});
    }
    QString status(int recID) const { return column(hq, recID, "Status"); }
    QString message(int recID) const { return column(hq, recID, "ReturnMsg"); }
};

// One pass takes at most 200 rows, lowest RecID first. From 250 pending rows the first pass must
// leave exactly 201 to 250, and the second must finish those 50.
TEST_F(HeadOfficeQueueTest, ABacklogIsWorkedOffTwoHundredRowsAPassOldestFirst) {
    // The recursive query yields 250 rows in one statement. RecID is not given, so the database
    // numbers them, from 1 to 250 as the expected bounds below show.
    estate::exec(
        hq, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                           "INSERT INTO SVRTrig (Status, CO, Branch, TxTp) "
                           "SELECT '0', '01', '003', 'GSMVCT' FROM n"));
    // The aliases a, b, c fix the order of the comparison below: a QVariantMap returns its values
    // sorted by key, so they come out as lowest, highest, count.
    const QString pending = QStringLiteral(
        "SELECT MIN(RecID) AS a, MAX(RecID) AS b, COUNT(*) AS c FROM SVRTrig WHERE Status = '0'");

    sicssVIP_HQ_Triggers();
    auto left = estate::rows(hq, pending).first().values();
    EXPECT_EQ(left, (QVariantList{201, 250, 50}));
    EXPECT_TRUE(
        log().contains(entry(lmtInformation, ldIn, QStringLiteral("Records Found to Process : 200"))));
    EXPECT_TRUE(log().contains(entry(lmtInformation, ldIn, QStringLiteral("200 Records Processed..."))));

    host.logLines.clear();
    sicssVIP_HQ_Triggers();
    // Counts over both passes, 200 plus 50, so a row lost or handled without being stored would
    // show here.
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT COUNT(*) FROM SVRTrig WHERE Status = '9'")).toInt(),
              250);
    EXPECT_TRUE(log().contains(entry(lmtInformation, ldIn, QStringLiteral("Records Found to Process : 50"))));
}

// A row is taken when company, branch and status fit, the code contains VIP or GSMV, and the code
// is not on the exclusion list. The cases bend one condition at a time, so a failure points to the
// condition concerned.
TEST_F(HeadOfficeQueueTest, SelectionTakesOnlyPendingLoyaltyRowsOfThisBranch) {
    struct Case {
        const char *co, *branch, *txTp, *status;
        bool selected;
    };
    // The eight excluded codes contain VIP, so the LIKE test would take them; just the NOT IN list
    // holds them back. VIPPR7 is on no list and has no job here, yet it is taken and ends at "9".
    const std::vector<Case> cases{
        {"01", "003", "VIPSTO", "0", true},
        {"01", "003", "GSMVCT", "0", true},
        {"01", "003", "XGSMVX", "0", true},
        {"01", "003", "VIPPR7", "0", true},
        {"01", "003", "VIPVMA", "0", false},
        {"01", "003", "VIPVMU", "0", false},
        {"01", "003", "VIPVMD", "0", false},
        {"01", "003", "VIPVDC", "0", false},
        {"01", "003", "VIPPUS", "0", false},
        {"01", "003", "VIPVRR", "0", false},
        {"01", "003", "VIPBUM", "0", false},
        {"01", "003", "VIPVRI", "0", false}, // a branch job's code: the branch pass sends it up
        {"01", "003", "vipvmu", "0", false}, // the server compares without letter case
        {"01", "003", "STKADJ", "0", false},
        {"01", "004", "VIPSTO", "0", false},
        {"02", "003", "VIPSTO", "0", false},
        {"01", "003", "VIPSTO", "2", false},
        {"01", "003", "VIPSTO", "5", false},
    };
    std::vector<int> ids;
    for (const Case &c : cases)
        ids.push_back(addTrig(hq, {{QStringLiteral("CO"), QLatin1String(c.co)},
                                   {QStringLiteral("Branch"), QLatin1String(c.branch)},
                                   {QStringLiteral("TxTp"), QLatin1String(c.txTp)},
                                   {QStringLiteral("Status"), QLatin1String(c.status)}}));
    sicssVIP_HQ_Triggers();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        // Starts with a std::string because the operands after it are plain char pointers, which
        // cannot be joined with + among themselves.
        SCOPED_TRACE(std::string(c.co) + "/" + c.branch + " " + c.txTp + " status " + c.status);
        if (c.selected) {
            EXPECT_EQ(status(ids[i]), QStringLiteral("9"));
            EXPECT_EQ(message(ids[i]), QStringLiteral("Processed Successfully"));
        } else {
            EXPECT_EQ(status(ids[i]), QLatin1String(c.status));
            // The status alone proves little for a row left alone, since it is compared with its
            // own starting value. A blank ProcessUser shows that no write-back reached the row.
            EXPECT_EQ(column(hq, ids[i], "ProcessUser"), QString());
        }
    }
}

// Follows a single row through the log, the selection text, the update text, the stored columns
// and the globals. The apostrophe in req'1 tests the quoting on the way back into the database.
TEST_F(HeadOfficeQueueTest, OneRowIsLoggedAndWrittenBackWithTheServiceStamp) {
    const int id = addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                                {QStringLiteral("Branch"), QStringLiteral("003")},
                                {QStringLiteral("TxTp"), QStringLiteral("GSMVCA")},
                                {QStringLiteral("APIRequest"), QStringLiteral("req'1")},
                                {QStringLiteral("APIResponse"), QStringLiteral("resp")}});
    sicssVIP_HQ_Triggers();

    // The complete log in order. The batch size is logged before the first row, and the result
    // line of the row comes before the closing count.
    EXPECT_EQ(log(), (QStringList{
                         entry(lmtInformation, ldOut, QStringLiteral("Reading SVRTRIG on [hqhost] HQDB...")),
                         entry(lmtInformation, ldIn, QStringLiteral("Records Found to Process : 1")),
                         entry(lmtInformation, ldOut, QStringLiteral("Processing : 1/1")),
                         entry(lmtInformation, ldOut, QStringLiteral("Transaction Type : [GSMVCA]")),
                         entry(lmtInformation, ldIn, QStringLiteral("[GSMVCA] - Processed Successfully")),
                         entry(lmtInformation, ldIn, QStringLiteral("1 Records Processed...")),
                     }));
    // The brackets around the two LIKE tests matter: AND binds tighter than OR, so without them a
    // GSMV code would be selected for other companies, other branches and rows already done.
    EXPECT_EQ(gData->remQryTrig.text(),
              QStringLiteral("SELECT TOP(200) * FROM SVRTrig WITH (NOLOCK)\n"
                             " WHERE [CO] = '01'\n"
                             "   AND [Branch] = '003'\n"
                             "   AND [Status] = '0'\n"
                             "   AND [TxTp] NOT IN('VIPVMA', 'VIPVMU', 'VIPVMD', 'VIPVDC', "
                             "'VIPPUS', 'VIPVRR', 'VIPBUM', 'VIPVRI')\n"
                             "   AND ( [TxTp] LIKE '%VIP%'\n"
                             "    OR [TxTp] LIKE '%GSMV%')\n"
                             " ORDER BY [RecID] "));
    // The apostrophe must be doubled to 'req''1' or it would end the literal early. SAPRetnCode
    // and ProcessMacID are set here, two columns which the local pass leaves alone.
    EXPECT_EQ(gData->remUpdSQL.text(),
              QStringLiteral(
                  "UPDATE SVRTrig SET  [Status] = '9', [SAPRetnCode] = '1.0.0.7', [ReturnMsg] = 'Processed "
                  "Successfully', [APIRequest] = 'req''1', [APIResponse] = 'resp', [ProcessDate] = "
                  "'2024/03/01', [ProcessTime] = '10:15:00', [ProcessUser] = 'Travonelle', [ProcessMacID] = "
                  "'PC01' WHERE [RecID] = '%1'")
                  .arg(id));
    const QVariantMap row = trig(hq, id);
    EXPECT_EQ(row.value("ProcessMacID").toString(), QStringLiteral("PC01"));
    EXPECT_EQ(row.value("SAPRetnCode").toString(), QStringLiteral("1.0.0.7"));
    EXPECT_EQ(row.value("ProcessUser").toString(), QStringLiteral("Travonelle"));
    // Reads back with a single apostrophe: the doubling belongs to the SQL text and is not stored.
    EXPECT_EQ(row.value("APIRequest").toString(), QStringLiteral("req'1"));
    // The sysb_ globals are not reset when the pass ends; they still hold the last row, including
    // the status written for it.
    EXPECT_EQ(sysb_RecID, id);
    EXPECT_EQ(sysb_TxTp, QStringLiteral("GSMVCA"));
    EXPECT_EQ(sysb_Status, QStringLiteral("9"));
}

// Rows of one batch must share one processing date even if the server's day changes while the
// batch runs. The date is therefore read once per pass and not for each row.
TEST_F(HeadOfficeQueueTest, TheServerDateIsReadOnceABatch) {
    // A server whose date moves on a day at every reading.
    int readings = 0;
    // The counter goes up after use, so the first reading gives 2024/03/01 and the second
    // 2024/03/02. A reading per row would give the second row a later date than the first.
    gEmbeddedClock = [&readings] { return QDateTime(QDate(2024, 3, 1).addDays(readings++), QTime(12, 0)); };
    const QVariantMap columns{{QStringLiteral("CO"), QStringLiteral("01")},
                              {QStringLiteral("Branch"), QStringLiteral("003")},
                              {QStringLiteral("TxTp"), QStringLiteral("GSMVCA")}};
    const int first = addTrig(hq, columns);
    const int second = addTrig(hq, columns);
    sicssVIP_HQ_Triggers();
    const QString batchDate = trig(hq, first).value("ProcessDate").toString();
    // The exact date also shows that this was the first reading: neither the inserts nor the pass
    // used one up beforehand.
    EXPECT_EQ(batchDate, QStringLiteral("2024/03/01"));
    EXPECT_EQ(trig(hq, second).value("ProcessDate").toString(), batchDate);

    // The next batch reads it again.
    const int third = addTrig(hq, columns);
    sicssVIP_HQ_Triggers();
    // Comparing as text is sound because the form year/month/day with leading zeros sorts in date
    // order.
    EXPECT_GT(trig(hq, third).value("ProcessDate").toString(), batchDate);
}

// A row is present, but for branch 004, so the warning is about an empty selection and not an
// empty table. No closing count follows it.
TEST_F(HeadOfficeQueueTest, EmptyQueueIsAWarning) {
    addTrig(hq, QStringLiteral("01"), QStringLiteral("004"), QStringLiteral("VIPSTO"));
    sicssVIP_HQ_Triggers();
    EXPECT_EQ(log(), (QStringList{
                         entry(lmtInformation, ldOut, QStringLiteral("Reading SVRTRIG on [hqhost] HQDB...")),
                         entry(lmtWarning, ldIn, QStringLiteral("NO Records to Process"))}));
}

// The day is compared with the server date and the time with the machine's clock. The time counts
// just when the scheduled day is today; an earlier day is due whatever its time, a later day waits
// whatever its time.
TEST_F(HeadOfficeQueueTest, ScheduledRowsWaitForTheirMoment) {
    // Server date 2024/03/01, machine time 10:15:00.
    struct Case {
        const char *text1;
        bool processed;
    };
    // The limit is inclusive: at 10:15:00 a row for 10:15:00 runs and one for 10:15:01 waits.
    // 2024/02/29 23:59:59 runs although its time is later than now, because its day has passed.
    // The marker is matched with letter case, so "scheduled:" is ordinary text and its date in
    // 2099 is ignored.
    const std::vector<Case> cases{
        {"SCHEDULED: 2024/03/02 00:00:00", false}, // a later day
        {"SCHEDULED: 2024/03/02 09:00:00", false},
        {"SCHEDULED: 2025/01/01 00:00:00", false},
        {"SCHEDULED: 2024/03/01 10:15:01", false}, // today, later than now
        {"SCHEDULED: 2024/03/01 23:00:00", false},
        {"SCHEDULED: 2024/03/01 10:15:00", true}, // today, now
        {"SCHEDULED: 2024/03/01 09:00:00", true}, // today, earlier
        {"SCHEDULED: 2024/03/01 00:00:00", true}, // today, any time
        {"SCHEDULED: 2024/02/29 23:59:59", true}, // yesterday, whatever the time
        {"SCHEDULED: 2023/12/31 10:15:01", true},
        {"scheduled: 2099/01/01 00:00:00", true}, // not a schedule
        {"NOTE 2099/01/01", true},
    };
    std::vector<int> ids;
    for (const Case &c : cases)
        ids.push_back(addHQ(QStringLiteral("GSMVCT"), QLatin1String(c.text1)));
    sicssVIP_HQ_Triggers();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text1);
        // A waiting row keeps "0", which is what lets a later pass select it again.
        EXPECT_EQ(status(ids[i]), cases[i].processed ? QStringLiteral("9") : QStringLiteral("0"));
    }
    const QStringList lines = log();
    // Waiting rows are counted as found and as processed: both lines say 12 although five of the
    // rows were put off. The counts are therefore no measure of the work done.
    EXPECT_TRUE(lines.contains(entry(lmtInformation, ldIn, QStringLiteral("Records Found to Process : 12"))));
    EXPECT_TRUE(lines.contains(entry(lmtInformation, ldIn, QStringLiteral("12 Records Processed..."))));
    EXPECT_TRUE(lines.contains(
        entry(lmtInformation, ldOut, QStringLiteral("Schedule Trigger : SCHEDULED: 2024/03/02 00:00:00"))));
    // The put-off message joins date and time with a hyphen, while the line before it repeats
    // Text1 as stored.
    EXPECT_TRUE(lines.contains(entry(
        lmtInformation, ldOut, QStringLiteral("[GSMVCT] - Scheduled to Download at: 2024/03/02-00:00:00"))));
    // A due schedule is logged with " - Processing" added to the same line, which tells it apart
    // from one that waits.
    EXPECT_TRUE(lines.contains(
        entry(lmtInformation, ldOut,
              QStringLiteral("Schedule Trigger : SCHEDULED: 2024/03/01 09:00:00 - Processing"))));
}

// The same two rows go through three passes while date and clock move on. Nothing is written to a
// waiting row's status, so its moment is judged afresh at each pass.
TEST_F(HeadOfficeQueueTest, AWaitingRowIsTakenAtTheFirstPassOnceItsMomentHasCome) {
    const int tomorrow = addHQ(QStringLiteral("GSMVCT"), QStringLiteral("SCHEDULED: 2024/03/02 00:00:00"));
    const int tonight = addHQ(QStringLiteral("GSMVCT"), QStringLiteral("SCHEDULED: 2024/03/01 18:30:00"));
    struct Pass {
        QDate serverDate;
        QTime machineTime;
        const char *tomorrow, *tonight;
    };
    // At 18:29:59 both wait. At 18:30:00 the row for tonight is due. One second past midnight on
    // the next server day the row for tomorrow is due as well, and the other keeps the "9" it got
    // in the second pass.
    for (const Pass &p : {Pass{QDate(2024, 3, 1), QTime(18, 29, 59), "0", "0"},
                          Pass{QDate(2024, 3, 1), QTime(18, 30, 0), "0", "9"},
                          Pass{QDate(2024, 3, 2), QTime(0, 0, 1), "9", "9"}}) {
        SCOPED_TRACE(p.machineTime.toString().toStdString());
        // Date and time are set separately because the pass takes them from two sources, the
        // server and the machine. Both must be set before the pass for the moment to be the one
        // meant.
        setServerDate(p.serverDate);
        setMachineTime(p.machineTime);
        sicssVIP_HQ_Triggers();
        EXPECT_EQ(status(tomorrow), QLatin1String(p.tomorrow));
        EXPECT_EQ(status(tonight), QLatin1String(p.tonight));
    }
}

// On false the row gets "2", and the message is the entry's label followed by the job's reason,
// even if the job left "9". On true with a blank status the pass fills in "9" and the success
// text. A job that sets "9" itself keeps its own message, here an empty one.
TEST_F(HeadOfficeQueueTest, JobOutcomesDecideStatusAndMessage) {
    struct Outcome {
        bool result;
        QString status; // what the job leaves in sysb_Status
        QString reason; // what the job leaves in sysb_ReturnMsg
    };
    Outcome outcome;
    QStringList seen;
    // Reads the shared outcome by reference, so both entries below can use the same job. The row's
    // globals are noted before the answer overwrites status and message.
    const auto job = [&] {
        seen << sysb_TxTp + QLatin1Char(':') + sysb_Account + QLatin1Char(':') + sysb_DocNo;
        sysb_Status = outcome.status;
        sysb_ReturnMsg = outcome.reason;
        return outcome.result;
    };
    // The text in an entry here is the label put in front of a failure reason, whereas the local
    // table holds the start of a log line.
    sicssVIP_HQ_Jobs.push_back(
        {{TTxTpMatch::Exact, QStringLiteral("VIPSTO")}, job, QStringLiteral("VIP Stores Download FAILED: ")});
    sicssVIP_HQ_Jobs.push_back({{TTxTpMatch::Prefix, QStringLiteral("VIPPR")},
                                job,
                                QStringLiteral("VIP Reward Promotions FAILED: ")});

    // The reason has 305 characters and the label 28, so the logged message has 333 and the row
    // keeps 200: label, "it's " and 167 of the filler. The cut has to count the message before its
    // apostrophe is doubled for SQL, or one character fewer would be stored.
    const QString longReason = QStringLiteral("it's ") + QString(300, QLatin1Char('x'));
    struct Case {
        const char *name, *txTp;
        Outcome outcome;
        bool jobRuns;
        QString status, message; // the message as logged; the row keeps its first 200 characters
    };
    // VIPP is one letter short of the prefix VIPPR, and VIPSTOX is one letter longer than the
    // exact code. Neither finds a job, so the prepared failure is not used and the row ends at
    // "9".
    const std::vector<Case> cases{
        {"success leaving the status", "VIPSTO", {true, "", ""}, true, "9", "Processed Successfully"},
        {"success setting 9 itself", "VIPSTO", {true, "9", ""}, true, "9", ""},
        {"failure",
         "VIPSTO",
         {false, "", "Store list empty"},
         true,
         "2",
         "VIP Stores Download FAILED: Store list empty"},
        {"failure cut to 200",
         "VIPSTO",
         {false, "9", longReason},
         true,
         "2",
         QStringLiteral("VIP Stores Download FAILED: ") + longReason},
        {"prefix row",
         "VIPPRZ",
         {false, "", "no scheme"},
         true,
         "2",
         "VIP Reward Promotions FAILED: no scheme"},
        {"prefix needs all five characters",
         "VIPP",
         {false, "", "never"},
         false,
         "9",
         "Processed Successfully"},
        {"exact row needs the whole code",
         "VIPSTOX",
         {false, "", "never"},
         false,
         "9",
         "Processed Successfully"},
    };
    // Each case leaves its row at "2" or "9", so the next pass finds one pending row and the job
    // is seen once at most.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        host.logLines.clear();
        outcome = c.outcome;
        const int id = addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                                    {QStringLiteral("Branch"), QStringLiteral("003")},
                                    {QStringLiteral("TxTp"), QLatin1String(c.txTp)},
                                    {QStringLiteral("Account"), QStringLiteral("4711")},
                                    {QStringLiteral("DocNo"), QStringLiteral("D1")}});
        sicssVIP_HQ_Triggers();
        // Checks the content and the number of runs together: a job called twice, or called for a
        // row it should not match, changes the list.
        EXPECT_EQ(seen, c.jobRuns ? QStringList{QLatin1String(c.txTp) + QStringLiteral(":4711:D1")}
                                  : QStringList{});
        EXPECT_TRUE(log().contains(
            entry(lmtInformation, ldIn,
                  QLatin1Char('[') + QLatin1String(c.txTp) + QStringLiteral("] - ") + c.message)));
        EXPECT_EQ(status(id), c.status);
        EXPECT_EQ(message(id), c.message.left(200));
    }
}

// When the outcome cannot be stored, the row stays at "0" and the job runs again at the next pass.
// A job must therefore bear being run more than once for the same trigger.
TEST_F(HeadOfficeQueueTest, AFailedStatusUpdateLeavesTheRowPendingForTheNextPass) {
    int runs = 0;
    bool dropConnection = false;
    // Can close the remote connection from inside, after the pass has read its rows and before it
    // writes the status. The job itself still reports success, so the failure appears just in the
    // write-back.
    sicssVIP_HQ_Jobs.push_back({{TTxTpMatch::Exact, QStringLiteral("GSMVPK")},
                                [&] {
                                    ++runs;
                                    if (dropConnection)
                                        gData->CloseDB_Remote();
                                    return true;
                                },
                                QStringLiteral("VIP Packages Download FAILED: ")});
    struct Case {
        const char *name;
        bool dropConnection;
        const char *driverText;
    };
    for (const Case &c :
         {Case{"update refused", false, "updates refused"}, Case{"connection dropped", true, "not open"}}) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        runs = 0;
        dropConnection = c.dropConnection;
        // Starts each case with an empty queue. The trigger can be created anew because the end of
        // the previous case dropped it.
        estate::exec(hq, QStringLiteral("DELETE FROM SVRTrig"));
        estate::exec(hq, QStringLiteral("CREATE TRIGGER RefuseUpdates BEFORE UPDATE ON SVRTrig "
                                        "BEGIN SELECT RAISE(ABORT, 'updates refused'); END"));
        const int first = addHQ(QStringLiteral("GSMVPK"));
        const int second = addHQ(QStringLiteral("GSMVPK"));
        sicssVIP_HQ_Triggers();

        // In the dropped case the second row is still handled after the first job closed the
        // connection, so the pass does not need the connection to move on to rows it has already
        // selected.
        EXPECT_EQ(runs, 2); // the pass goes on with the next row
        EXPECT_EQ(status(first), QStringLiteral("0"));
        EXPECT_EQ(status(second), QStringLiteral("0"));
        // One message per failed update. The check is fatal because the next lines index into the
        // list.
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("SQL Error\r")));
        EXPECT_TRUE(host.messages[0].text.contains(QLatin1String(c.driverText)));
        // The file holds the statement of the second row alone: a later failure replaces the saved
        // text of an earlier one.
        const QString saved = readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT"));
        EXPECT_TRUE(saved.startsWith(QStringLiteral("UPDATE SVRTrig SET  [Status] = '9',")));
        EXPECT_TRUE(saved.endsWith(QStringLiteral(" WHERE [RecID] = '%1'").arg(second)));

        // Next pass, with the head office reachable again: the job runs again and the row is done.
        estate::exec(hq, QStringLiteral("DROP TRIGGER RefuseUpdates"));
        // Needed after the dropped case, since the job closed the connection the pass works
        // through. dropConnection must be reset too, or the jobs of the next pass would close it
        // again.
        connectRemote(hq);
        dropConnection = false;
        sicssVIP_HQ_Triggers();
        // Two runs from the failed pass and two from this one; both rows were repeated because
        // neither had been stored.
        EXPECT_EQ(runs, 4);
        EXPECT_EQ(status(first), QStringLiteral("9"));
        EXPECT_EQ(status(second), QStringLiteral("9"));
    }
}

// A permanent error fails its own row with "2", with the message built from the entry's label, the
// code and the error text, and the pass goes on. A deadlock may not recur, so that row stays "0"
// with a note, and the pass ends before the row after it.
TEST_F(HeadOfficeQueueTest, AnErrorEscapingAJobFailsItsTriggerOrLeavesItForTheNextPass) {
    struct Case {
        const char *name;
        DbErrorKind kind;
        const char *failing, *after, *message;
    };
    const std::vector<Case> cases{
        {"fault of the change", DbErrorKind::Permanent, "2", "9",
         "VIP Progress Levels FAILED: [GSMVPL] - bad value"},
        {"deadlock victim", DbErrorKind::Deadlock, "0", "0",
         "Not processed (deadlocked), will be retried: bad value"},
    };
    DbErrorKind kind = DbErrorKind::Permanent;
    // The explicit return type is required, as a body that just throws would deduce void. The
    // reference to kind lets one entry throw both kinds of error.
    sicssVIP_HQ_Jobs.push_back({{TTxTpMatch::Exact, QStringLiteral("GSMVPL")},
                                [&]() -> bool { throw DbError(QStringLiteral("bad value"), kind); },
                                QStringLiteral("VIP Progress Levels FAILED: ")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kind = c.kind;
        const int before = addHQ(QStringLiteral("GSMVCT"));
        const int failing = addHQ(QStringLiteral("GSMVPL"));
        const int after = addHQ(QStringLiteral("GSMVCT"));
        sicssVIP_HQ_Triggers();
        // The row ahead of the error keeps its "9" in both cases: ending the pass early does not
        // undo outcomes already written.
        EXPECT_EQ(status(before), QStringLiteral("9"));
        EXPECT_EQ(status(failing), QLatin1String(c.failing));
        EXPECT_EQ(column(hq, failing, "ReturnMsg"), QLatin1String(c.message));
        EXPECT_EQ(status(after), QLatin1String(c.after));
        // Closes the two rows the deadlock case leaves at "0", so that a case added after it would
        // start with none pending.
        estate::exec(hq, QStringLiteral("UPDATE SVRTrig SET Status = '9'"));
    }
}

// The row whose job raised the flag is still written as "9"; the next one is not started. That row
// has no job and would have ended at "9" had the pass reached it, so its "0" shows the stop.
TEST_F(HeadOfficeQueueTest, AClosingProgramEndsThePassAfterTheCurrentTrigger) {
    sicssVIP_HQ_Jobs.push_back({{TTxTpMatch::Exact, QStringLiteral("GSMVPL")},
                                [] {
                                    gCloseRequested = true;
                                    return true;
                                },
                                QStringLiteral("VIP Progress Levels FAILED: ")});
    const int closing = addHQ(QStringLiteral("GSMVPL"));
    const int waiting = addHQ(QStringLiteral("GSMVCT"));
    sicssVIP_HQ_Triggers();
    EXPECT_EQ(status(closing), QStringLiteral("9"));
    EXPECT_EQ(status(waiting), QStringLiteral("0"));
    // The early end is logged as a warning, which tells a pass cut short from one that ran out of
    // rows.
    EXPECT_TRUE(log().contains(
        entry(lmtWarning, ldNone, QStringLiteral("Closing: the remaining triggers stay pending"))));
}

// The scheduled day is today, so the time has to be read, and its hour "ab" is no number. The
// error is caught for this row alone: it gets "2", and the row after it is handled as usual. The
// message has no failure label because no job entry belongs to GSMVCT here.
TEST_F(HeadOfficeQueueTest, AnUnreadableScheduleFailsOnlyItsTrigger) {
    const int bad = addHQ(QStringLiteral("GSMVCT"), QStringLiteral("SCHEDULED: 2024/03/01 ab:cd:ef"));
    const int after = addHQ(QStringLiteral("GSMVCT"));
    sicssVIP_HQ_Triggers();
    EXPECT_EQ(status(bad), QStringLiteral("2"));
    EXPECT_EQ(column(hq, bad, "ReturnMsg"), QStringLiteral("[GSMVCT] - 'ab' is not a valid integer value"));
    EXPECT_EQ(status(after), QStringLiteral("9"));
}

// With the table gone the selection itself fails. The pass logs the error instead of letting it
// escape, and then ends: two lines in total, with neither a count nor the warning for an empty
// queue.
TEST_F(HeadOfficeQueueTest, AnUnreadableQueueIsLogged) {
    estate::exec(hq, QStringLiteral("DROP TABLE SVRTrig"));
    sicssVIP_HQ_Triggers();
    ASSERT_EQ(log().size(), 2);
    // Compares just the start, up to the carriage return, because the driver's own text follows
    // it. The check below asks no more of that text than the table name.
    EXPECT_TRUE(log().last().startsWith(
        entry(lmtError, ldIn, QStringLiteral("SQL Error reading SVRTrig on [hqhost] HQDB\r"))));
    EXPECT_TRUE(log().last().contains(QStringLiteral("SVRTrig")));
}

} // namespace
