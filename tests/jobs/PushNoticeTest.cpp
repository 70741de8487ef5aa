#include "jobs/MemberEstate.h"

#include <utility>
#include <vector>

namespace {

// The text columns of a request with the number of characters head office keeps of each.
const std::vector<std::pair<const char *, int>> kWidths{
    {"Branch", 10},   {"Action", 10},   {"Action_Type", 50}, {"Description", 150}, {"Param1", 150},
    {"Param2", 150},  {"Param3", 150},  {"Param4", 150},     {"Param5", 150},      {"Req_Date", 10},
    {"Req_Time", 10}, {"Req_User", 20}, {"Req_MacID", 100},  {"Res_Code", 10},     {"Res_Msg", 200},
    {"Res_Date", 10}, {"Res_Time", 10}, {"Res_User", 20},    {"Res_MacID", 100}};

// Branch 01/003 passes member 4711's notice requests on to head office.
class PushNoticeTest : public MemberEstate {
protected:
    // Account carries the member number as text, while the requests hold it as a number in VIPNo.
    // The returned RecID is what status() and message() need to find this trigger again.
    int addBranchTrigger() {
        return addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                               {QStringLiteral("Branch"), QStringLiteral("003")},
                               {QStringLiteral("TxTp"), QStringLiteral("VIPPUS")},
                               {QStringLiteral("Account"), QStringLiteral("4711")}});
    }
    // Columns not named here, such as Branch and the Req_ and Res_ ones, stay NULL in the row. The
    // marking statement checked further down depends on that with its IS NULL conditions.
    static QVariantMap request(const QString &co, int vipNo, const QString &status, const QString &title) {
        return {{QStringLiteral("CO"), co},
                {QStringLiteral("VIPNo"), vipNo},
                {QStringLiteral("Status"), status},
                {QStringLiteral("Title"), title},
                {QStringLiteral("Action"), QStringLiteral("PUSH")}};
    }
    QList<QVariantMap> branchRequests() const {
        return rowsOf(store, QStringLiteral("POSVIPDeviceTriggers"));
    }
    QList<QVariantMap> hqRequests() const { return rowsOf(hq, QStringLiteral("POSVIPDeviceTriggers")); }
    // Requests "first" and "second" are pending; a till makes a third while the copy is under way.
    // Runs the branch queue and gives the trigger's RecID.
    int copyTwoWhileAThirdArrives() {
        for (const char *title : {"first", "second"})
            addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
                   request(QStringLiteral("01"), 4711, QStringLiteral("0"), QLatin1String(title)));
        // The hook waits until the log ends with the line that closes the writing step. The
        // pending rows have been read by then, so the third request cannot be among the copies,
        // yet it has the same company, member and Status 0 as the others. It adds a row each time
        // it is called with that line last, and the tests count on exactly one.
        host.onProcessMessages = [this] {
            if (!host.logLines.isEmpty() &&
                host.logLines.last().endsWith(QStringLiteral("Writing Target Data - DONE")))
                addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
                       request(QStringLiteral("01"), 4711, QStringLiteral("0"), QStringLiteral("third")));
        };
        const int id = addBranchTrigger();
        sicssVIP_LOCAL_Triggers();
        return id;
    }
    // This form of column reads one trigger row by its RecID; the form used on a list of rows
    // joins that column's values with a bar, such as "9|0|9".
    QString status(int recID) const { return column(store, recID, "Status"); }
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
};

TEST_F(PushNoticeTest, ThePendingRequestIsCopiedCutToItsWidthsAndMarkedInTheBranch) {
    QVariantMap pending =
        request(QStringLiteral("01"), 4711, QStringLiteral("0"), QStringLiteral("Joe's offer"));
    for (const auto &[name, width] : kWidths)
        pending.insert(QLatin1String(name), QString(width + 50, QLatin1Char(name[0])));
    addRow(store, QStringLiteral("POSVIPDeviceTriggers"), pending);
    // Neither another company's request of the same number nor one already passed on moves.
    addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
           request(QStringLiteral("02"), 4711, QStringLiteral("0"), QStringLiteral("other company")));
    addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
           request(QStringLiteral("01"), 4711, QStringLiteral("9"), QStringLiteral("done before")));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
    const QList<QVariantMap> copied = hqRequests();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0].value("CO").toString(), QStringLiteral("01"));
    EXPECT_EQ(copied[0].value("VIPNo").toInt(), 4711);
    EXPECT_EQ(copied[0].value("Status").toString(), QStringLiteral("0"));
    EXPECT_EQ(copied[0].value("Title").toString(), QStringLiteral("Joe's offer"));
    for (const auto &[name, width] : kWidths)
        EXPECT_EQ(copied[0].value(QLatin1String(name)).toString(), QString(width, QLatin1Char(name[0])))
            << name;
    EXPECT_EQ(column(branchRequests(), "Status"), QStringLiteral("9|0|9"));
    EXPECT_TRUE(gData->remUpdSQL.text().startsWith(
        QStringLiteral("INSERT INTO POSVIPDeviceTriggers ( [CO], [Branch], [Action], [Action_Type], [VIPNo], "
                       "[Title], [Description], [Param1],[Param2], [Param3], [Param4], [Param5], [Status], "
                       "[Req_Date], [Req_Time], [Req_User],[Req_MacID], [Res_Code], [Res_Msg], [Res_Date], "
                       "[Res_Time], [Res_User], [Res_MacID] ) VALUES ( '01','BBBBBBBBBB','AAAAAAAAAA','") +
        QString(50, QLatin1Char('A')) + QStringLiteral("','4711','Joe''s offer','DDDD")))
        << gData->remUpdSQL.text().toStdString();
    EXPECT_EQ(log().mid(3, 6),
              (QStringList{
                  entry(lmtInformation, ldOut, QStringLiteral("Processing VIP Push Notice: [VIPPUS] - 4711")),
                  entry(lmtInformation, ldNone, QStringLiteral("[VIPPUS] - Reading Source Data")),
                  entry(lmtInformation, ldNone, QStringLiteral("[VIPPUS] - Reading Source Data - DONE")),
                  entry(lmtInformation, ldNone, QStringLiteral("[VIPPUS] - Writing Target Data")),
                  entry(lmtInformation, ldNone, QStringLiteral("[VIPPUS] - Writing Target Data - DONE")),
                  entry(lmtInformation, ldIn, QStringLiteral("[VIPPUS] - Processed Successfully."))}))
        << log().join(QLatin1Char('\n')).toStdString();
}

// The third request matches the others in company, member and status, so a marking by these alone
// would set it to 9 though head office never got it. It has to stay at 0, ready for a later run.
TEST_F(PushNoticeTest, NoRequestEndsMarkedWithoutItsCopyAtHeadOffice) {
    const int id = copyTwoWhileAThirdArrives();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(column(hqRequests(), "Title"), QStringLiteral("first|second"));
    EXPECT_EQ(column(branchRequests(), "Title"), QStringLiteral("first|second|third"));
    EXPECT_EQ(column(branchRequests(), "Status"), QStringLiteral("9|9|0"));
}

// An empty result and an unreadable table end in the same status and message; only the log tells
// them apart.
TEST_F(PushNoticeTest, NoReadablePendingRequestFailsAndWritesNothing) {
    struct Case {
        const char *name;
        const char *breakBranch; // run on the branch first, if any
        const char *readError;   // logged before the not-found line, if any
    };
    // The order matters: the second case renames the table and nothing renames it back, so a case
    // that needs the table must come before it.
    const std::vector<Case> cases{
        {"nothing pending", nullptr, nullptr},
        {"table unreadable", "ALTER TABLE POSVIPDeviceTriggers RENAME TO Away",
         "SQL Error Reading : POSVIPDeviceTriggers: \r"},
    };
    // Neither row qualifies: this one is already passed on, and the next belongs to company 02.
    addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
           request(QStringLiteral("01"), 4711, QStringLiteral("9"), QStringLiteral("done before")));
    addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
           request(QStringLiteral("02"), 4711, QStringLiteral("0"), QStringLiteral("other company")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.breakBranch)
            estate::exec(store, QLatin1String(c.breakBranch));
        // Without this the search below could find the line logged by the case before.
        host.logLines.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QStringLiteral("[VIPPUS] - Source Data not Found: "));
        const QStringList lines = log();
        const qsizetype at = lines.indexOf(
            entry(lmtInformation, ldNone, QStringLiteral("[VIPPUS] - Source Data not Found\r")));
        // Must be above 0 and not just found, since the next check reads the line before it.
        ASSERT_GT(at, 0);
        // With no read error the line before is from the reading step. Only its start is compared,
        // so the form ending in DONE fits too.
        EXPECT_TRUE(lines[at - 1].startsWith(entry(
            lmtInformation, ldNone,
            c.readError ? QLatin1String(c.readError) : QStringLiteral("[VIPPUS] - Reading Source Data"))))
            << lines[at - 1].toStdString();
        EXPECT_TRUE(hqRequests().isEmpty());
        // Nothing was even prepared for head office.
        EXPECT_TRUE(gData->remUpdSQL.isEmpty());
        // After the rename the table can no longer be read under its own name.
        if (!c.breakBranch) {
            EXPECT_EQ(column(branchRequests(), "Status"), QStringLiteral("9|0"));
        }
    }
}

// The copy to head office comes first and the marking second. A refused copy leaves no row at head
// office, a refused marking leaves one; the branch request stays at 0 either way, so it can be
// sent again.
TEST_F(PushNoticeTest, AFailedWriteLeavesTheRequestPendingOrCopiedAsItsStepSays) {
    struct Case {
        const char *name;
        bool hqRefuses; // else the branch refuses the marking
        const char *returnMsg;
        int copiesAtHQ;
    };
    const std::vector<Case> cases{
        {"head office refuses the copy", true, "[VIPPUS] - Failed to add data", 0},
        {"branch refuses the marking", false, "[VIPPUS] - Failed; the activity log says why", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case counts copies from zero, and the first leaves its request pending in the
        // branch, so both tables are emptied each time.
        for (const QString &db : {store, hq})
            estate::exec(db, QStringLiteral("DELETE FROM POSVIPDeviceTriggers"));
        addRow(store, QStringLiteral("POSVIPDeviceTriggers"),
               request(QStringLiteral("01"), 4711, QStringLiteral("0"), QStringLiteral("hello")));
        const QString refuse =
            c.hqRefuses ? QStringLiteral("BEFORE INSERT") : QStringLiteral("BEFORE UPDATE");
        // A SQLite trigger that aborts the write: on head office it stops the insert of the copy,
        // on the branch the update that marks it. Its text, refused, is looked for in the message
        // below.
        estate::exec(c.hqRefuses ? hq : store,
                     QStringLiteral("CREATE TRIGGER Refuse %1 ON POSVIPDeviceTriggers "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(refuse));
        host.logLines.clear();
        // The check for exactly one message holds per case only if the earlier ones are gone.
        host.messages.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        // Removed before the checks because the branch case runs the queue again below, and that
        // time the marking has to go through.
        estate::exec(c.hqRefuses ? hq : store, QStringLiteral("DROP TRIGGER Refuse"));
        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QLatin1String(c.returnMsg));
        EXPECT_EQ(hqRequests().size(), c.copiesAtHQ);
        EXPECT_EQ(column(branchRequests(), "Status"), QStringLiteral("0"));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("refused")));
        if (!c.hqRefuses) {
            // The copied request is found again by its columns: the table need not have a RecID.
            const QString marking = readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT"));
            // Filled columns are compared with = and empty ones with IS NULL, because in SQL a
            // comparison with NULL is never true and the row would not be found. Here Branch was
            // left out and Action is PUSH.
            EXPECT_TRUE(marking.startsWith(QStringLiteral(
                "UPDATE POSVIPDeviceTriggers SET  [Status] = '9' WHERE [CO] = '01' AND [Status] = '0' AND "
                "[VIPNo] = '4711' AND (([CO] = '01' AND [Branch] IS NULL AND [Action] = 'PUSH' AND ")))
                << marking.toStdString();
            EXPECT_TRUE(marking.endsWith(QStringLiteral("[Res_MacID] IS NULL)) ;"))) << marking.toStdString();
            EXPECT_FALSE(marking.contains(QStringLiteral("RecID")));

            // Sent again, the request head office already holds is marked without a second copy.
            const int again = addBranchTrigger();

            sicssVIP_LOCAL_Triggers();

            EXPECT_EQ(status(again), QStringLiteral("9"));
            // Still one row: the second run recognised the copy of the first and only caught up on
            // the marking.
            EXPECT_EQ(hqRequests().size(), 1);
            EXPECT_EQ(column(branchRequests(), "Status"), QStringLiteral("9"));
        } else {
            const QStringList lines = log();
            const qsizetype at = lines.indexOf(
                entry(lmtInformation, ldNone, QStringLiteral("[VIPPUS] - Writing Target Data - DONE")));
            ASSERT_GE(at, 0);
            // The closing line of the writing step is logged even when the write was refused, and
            // the reason follows it. value() gives an empty string past the end of the list, so a
            // missing line fails the comparison instead of reading out of range.
            EXPECT_EQ(lines.value(at + 1), entry(lmtInformation, ldNone, QLatin1String(c.returnMsg)));
        }
    }
}

TEST_F(PushNoticeTest, RequestsAreFoundAgainWithoutARecordNumber) {
    // A branch table with exactly the columns the copy names, and no RecID.
    estate::exec(store, QStringLiteral("DROP TABLE POSVIPDeviceTriggers"));
    estate::exec(
        store, QStringLiteral("CREATE TABLE POSVIPDeviceTriggers (CO TEXT, Branch TEXT, Action TEXT, "
                              "Action_Type TEXT, VIPNo INTEGER, Title TEXT, Description TEXT, Param1 TEXT, "
                              "Param2 TEXT, Param3 TEXT, Param4 TEXT, Param5 TEXT, Status TEXT, "
                              "Req_Date TEXT, Req_Time TEXT, Req_User TEXT, Req_MacID TEXT, Res_Code TEXT, "
                              "Res_Msg TEXT, Res_Date TEXT, Res_Time TEXT, Res_User TEXT, Res_MacID TEXT)"));
    // The same late arrival as in NoRequestEndsMarkedWithoutItsCopyAtHeadOffice, now with nothing
    // but the column values to tell the rows apart.
    const int id = copyTwoWhileAThirdArrives();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(column(hqRequests(), "Title"), QStringLiteral("first|second"));
    // SQLite keeps a rowid for an ordinary table even when no such column is declared, which gives
    // the order of insertion here.
    const QList<QVariantMap> branch =
        estate::rows(store, QStringLiteral("SELECT Title, Status FROM POSVIPDeviceTriggers ORDER BY rowid"));
    EXPECT_EQ(column(branch, "Title"), QStringLiteral("first|second|third"));
    EXPECT_EQ(column(branch, "Status"), QStringLiteral("9|9|0"));
}

TEST_F(PushNoticeTest, ACutNeverSplitsACharacter) {
    // Character 150 of the Description is an emoji: it goes whole or not at all.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QVariantMap pending = request(QStringLiteral("01"), 4711, QStringLiteral("0"), QStringLiteral("hi"));
    // 149 letters put the pair at positions 150 and 151. A plain cut at 150 would keep half of it,
    // so the expected text ends after the 149 letters.
    pending.insert(QStringLiteral("Description"),
                   QString(149, QLatin1Char('d')) + smile + QStringLiteral("', 'x"));
    // The opposite case: 48 letters and the pair make exactly 50, so the emoji stays whole and
    // only the tail goes.
    pending.insert(QStringLiteral("Title"), QString(48, QLatin1Char('t')) + smile + QStringLiteral("tail"));
    addRow(store, QStringLiteral("POSVIPDeviceTriggers"), pending);
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    const QList<QVariantMap> copied = hqRequests();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0].value("Description").toString(), QString(149, QLatin1Char('d')));
    EXPECT_EQ(copied[0].value("Title").toString(), QString(48, QLatin1Char('t')) + smile);
}

} // namespace
