/*
 * Runs the VIPALM job for branch 01/003 between two test databases, hq and store, and checks what
 * arrives in the branch's POSVIP tables. Each test fills the tables, queues a trigger at head
 * office, calls sicssVIP_HQ_Triggers() and then reads back the trigger row, the branch tables or
 * the log. The trigger has to be queued before the call, and the id it returns is the key for
 * reading its outcome. One expected SQL batch is assembled from shared fragments and compared
 * whole; failures are forced by dropping or renaming tables, or by a database trigger that refuses
 * a row.
 */
#include "jobs/FullMemberEstate.h"

#include <vector>

namespace {

// Branch 01/003 takes every head-office member down.
class FullMemberDownloadTest : public FullMemberEstate {
protected:
    // The returned id picks out this run's trigger row, which matters in the tests that queue one
    // trigger per loop pass.
    int addHQTrigger() {
        return addTrig(hq, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("VIPALM"));
    }
    // The trigger row lives at head office, so the outcome is read from hq although the data lands
    // in store. The tests expect 9 after a completed run and 2 after a failed one.
    QString status(int recID) const { return column(hq, recID, "Status"); }
    // A completed download leaves this empty; only a failure puts text here.
    QString message(int recID) const { return column(hq, recID, "ReturnMsg"); }
};

// The fragments must stay above kMemberBatch: namespace-scope strings in one source file are
// initialised in the order they are written, and kMemberBatch is built from them. There is no
// comma at either end because some statements continue with another column and others go straight
// to WHERE.
const QString kStampSet =
    QStringLiteral("[DTODate] = '2024/02/29',[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',[DTOMacID] = 'POS1'");
// In the member INSERT these follow seventeen blanks, Title to DEBAccount, and VendorCardNo comes
// after them. A column added to that stretch changes the repeat count as well as the column list.
const QString kStampValues = QStringLiteral("'2024/02/29','09:00:00','TILL1','POS1'");
// Used twice in each document and transaction statement, once in the EXISTS test and once in the
// UPDATE. Company and branch are part of this key, while members, categories and cards are matched
// without them. The leading space separates it from the text it is appended to.
const QString kDocKey =
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D1' AND [CO] = '05' AND "
                   "[SourceBranch] = '009'");

// The branch batch of head-office member 4711 as addMemberWithDetails() makes it (05/009).
const QString kMemberBatch =
    QStringLiteral(
        "IF EXISTS ( SELECT [RECID] FROM POSVIPMembers WITH (NOLOCK) WHERE [VIPNo] = '4711' ) UPDATE "
        "POSVIPMembers SET [VIPCardNo] = 'C4711',[Name] = 'D''Arcy',[Title] = '',[Address1] = '',"
        "[Address2] = '',[Address3] = '',[Address4] = '',[PostCode] = '',[CellNo] = '',[Telephone] = '',"
        "[EMail] = '',[DateJoined] = '',[BirthDate] = '',[IDNo] = '',[Gender] = '',[Status] = '',"
        "[VIPPackCode] = '',[VIPGradeCode] = '',[DEBAccount] = '',") +
    kStampSet +
    QStringLiteral(
        ",[VendorCardNo] = '' WHERE [VIPNo] = '4711' ELSE INSERT INTO POSVIPMembers ( [CO], [VIPNo], "
        "[SourceBranch], [VIPCardNo], [Name], [Title], [Address1], [Address2],  [Address3], [Address4], "
        "[PostCode], [CellNo], [Telephone], [EMail], [DateJoined],  [BirthDate], [IDNo], [Gender], [Status], "
        "[VIPPackCode], [VIPGradeCode],  [DEBAccount], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
        "[VendorCardNo]    ) VALUES ( '05','4711','009','C4711','D''Arcy',") +
    QStringLiteral("'',").repeated(17) + kStampValues +
    QStringLiteral(",'') ;\n"
                   "IF EXISTS ( SELECT RECID FROM POSVIPMemCats WITH (NOLOCK) WHERE [VIPNo] = '4711' AND "
                   "[VIPCatCode] = 'GOLD' ) UPDATE POSVIPMemCats SET [CO] = '05',[VIPCatCode] = 'GOLD',") +
    kStampSet +
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [VIPCatCode] = 'GOLD' ELSE INSERT INTO POSVIPMemCats ( [CO], "
                   "[VIPNo], [VIPCatCode], [DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( "
                   "'05','4711','GOLD',") +
    kStampValues +
    QStringLiteral(") ;\n"
                   "IF EXISTS ( SELECT RECID FROM POSVIPMemCards WITH (NOLOCK) WHERE [VIPNo] = '4711' AND "
                   "[OldCardNo] = 'C0' ) UPDATE POSVIPMemCards SET [NewCardNo] = 'C4711',[SourceBranch] = "
                   "'009',") +
    kStampSet +
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [OldCardNo] = 'C0' ELSE INSERT INTO POSVIPMemCards ( [CO], "
                   "[VIPNo], [OldCardNo], [NewCardNo], [SourceBranch], [DTODate], [DTOTime],  [DTOUser], "
                   "[DTOMacID]    ) VALUES ( '05','4711','C0','C4711','009',") +
    kStampValues +
    QStringLiteral(") ;\n"
                   "IF EXISTS ( SELECT [RECID] FROM POSVIPDocs WITH (NOLOCK)") +
    kDocKey +
    QStringLiteral(" ) UPDATE POSVIPDocs SET [TranDate] = '2024/02/28',[TotCostExcl] = '1234.5',"
                   "[TotCostIncl] = '3',[DocTotalExcl] = '0',[DocTotalIncl] = '0',[Profit] = '0',[GP] = '0',"
                   "[HouseExcl] = '0',[HouseIncl] = '0',[HouseCostExcl] = '0',[HouseCostIncl] = '0',"
                   "[HouseProfit] = '0',[HouseGP] = '0',[Points] = '12'") +
    kDocKey +
    QStringLiteral(
        " ELSE INSERT INTO POSVIPDocs ( [CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], "
        "[TotCostExcl], [TotCostIncl],  [DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl], "
        "[HouseIncl], [HouseCostExcl],  [HouseCostIncl], [HouseProfit], [HouseGP], [Points]    ) "
        "VALUES ( '05','4711','009','INV','D1','2024/02/28','1234.5','3',") +
    QStringLiteral("'0',").repeated(10) +
    QStringLiteral("'12') ;\n"
                   "IF EXISTS ( SELECT [RECID] FROM POSVIPTxan WITH (NOLOCK)") +
    kDocKey +
    QStringLiteral(" ) UPDATE POSVIPTxan SET [TranDate] = '2024/02/28',[Details] = 'Sale ''A''',"
                   "[Reference] = 'R1',[DrCr] = 'C',[Points] = '12',") +
    kStampSet + kDocKey +
    QStringLiteral(" ELSE INSERT INTO POSVIPTxan ( [CO], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], "
                   "[Reference], [DrCr],  [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                   "[SourceBranch]    ) VALUES ( '05','4711','2024/02/28','INV','Sale ''A''','D1','R1','C',"
                   "'12',") +
    kStampValues + QStringLiteral(",'009') ;");

// Covers both halves of the IF EXISTS statements in one run: 4711 is already at the branch and is
// updated, 4712 is not and is inserted.
TEST_F(FullMemberDownloadTest, EveryMemberComesDownUpdatingWhatTheBranchHasAndInsertingTheRest) {
    // 4712 is added first so that 4711 is handled last and its batch is the one left in vUpdSQL.
    // Its company and branch, 07/001, differ from the trigger's 01/003, so it also shows that the
    // download does not filter on them.
    addRow(hq, QStringLiteral("GSMVIPMembers"),
           memberRow(4712, QStringLiteral("07"), QStringLiteral("001"), QStringLiteral("Other company")));
    // The apostrophe must be doubled inside the SQL, as 'D''Arcy', and come back single in the
    // stored name.
    addMemberWithDetails(hq, QStringLiteral("GSMVIP"), 4711, QStringLiteral("05"), QStringLiteral("009"),
                         QStringLiteral("D'Arcy"));
    // The branch knows 4711 as its own member, with GOLD under its company, an extra category, the
    // card with another new number and a transaction head office lacks.
    addRow(store, QStringLiteral("POSVIPMembers"),
           memberRow(4711, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Old")));
    // Categories match on VIPNo and VIPCatCode alone, so this row is found despite its company 01,
    // and the UPDATE then changes that to 05.
    addRow(store, QStringLiteral("POSVIPMemCats"),
           category(4711, QStringLiteral("01"), QStringLiteral("GOLD")));
    // Head office has no STAFF category for 4711. The row must survive, because the batch holds no
    // DELETE.
    addRow(store, QStringLiteral("POSVIPMemCats"),
           category(4711, QStringLiteral("01"), QStringLiteral("STAFF")));
    addRow(
        store, QStringLiteral("POSVIPMemCards"),
        card(4711, QStringLiteral("05"), QStringLiteral("C0"), QStringLiteral("X"), QStringLiteral("003")));
    // The key here is 01/003 while head office's transaction is 05/009, so the EXISTS test misses
    // this row and the download inserts a second one beside it.
    QVariantMap branchOnly = docKey(4711, QStringLiteral("01"), QStringLiteral("003"));
    addRow(store, QStringLiteral("POSVIPTxan"), transaction(branchOnly, QStringLiteral("Till only")));
    // Taken while the branch has a single member. The same RecID afterwards proves that the row
    // was updated in place, not deleted and inserted again.
    const QVariant recIDBefore = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPMembers"));
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QString());
    // Each member is its own batch; 4711 was the last (the closing run of the empty batch
    // sends nothing).
    EXPECT_EQ(gData->vUpdSQL.text(), kMemberBatch);
    const QList<QVariantMap> members = rowsOf(store, QStringLiteral("POSVIPMembers"));
    // ASSERT rather than EXPECT, since the lines below index into the list.
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].value("RecID"), recIDBefore);
    EXPECT_EQ(members[0].value("Name").toString(), QStringLiteral("D'Arcy"));
    // The member UPDATE sets neither CO nor SourceBranch, so 4711 keeps the branch's own 01/003,
    // whereas the inserted 4712 takes head office's 07/001.
    EXPECT_EQ(members[0].value("CO").toString(), QStringLiteral("01"));
    EXPECT_EQ(members[0].value("SourceBranch").toString(), QStringLiteral("003"));
    EXPECT_EQ(members[1].value("VIPNo").toInt(), 4712);
    EXPECT_EQ(members[1].value("CO").toString(), QStringLiteral("07"));
    EXPECT_EQ(members[1].value("SourceBranch").toString(), QStringLiteral("001"));
    const QList<QVariantMap> cats = rowsOf(store, QStringLiteral("POSVIPMemCats"));
    EXPECT_EQ(column(cats, "VIPCatCode"), QStringLiteral("GOLD|STAFF"));
    // GOLD was updated to head office's company and STAFF was left alone, hence 05 and then 01.
    EXPECT_EQ(column(cats, "CO"), QStringLiteral("05|01"));
    const QList<QVariantMap> cards = rowsOf(store, QStringLiteral("POSVIPMemCards"));
    EXPECT_EQ(column(cards, "NewCardNo"), QStringLiteral("C4711"));
    EXPECT_EQ(column(cards, "SourceBranch"), QStringLiteral("009"));
    // The branch had no document beforehand, so this value came through the INSERT half.
    EXPECT_EQ(column(rowsOf(store, QStringLiteral("POSVIPDocs")), "TotCostExcl"), QStringLiteral("1234.5"));
    EXPECT_EQ(column(rowsOf(store, QStringLiteral("POSVIPTxan")), "Details"),
              QStringLiteral("Till only|Sale 'A'"));
    EXPECT_TRUE(log().contains(
        entry(lmtInformation, ldNone, QStringLiteral("[VIPALM] - DownLoad ALL members from GLOBAL"))));
}

// A download stops at the first refused batch: member 1 stays, member 2 leaves nothing behind and
// member 3 is never written.
TEST_F(FullMemberDownloadTest, TheFirstMemberTheBranchRefusesEndsTheRun) {
    for (int vipNo : {1, 2, 3})
        addMemberWithDetails(hq, QStringLiteral("GSMVIP"), vipNo, QStringLiteral("01"), QStringLiteral("003"),
                             QStringLiteral("M%1").arg(vipNo));
    // The transaction is the last statement of a member's batch, so the other four tables have
    // already been written when member 2 is refused. In SQLite, RAISE(ABORT) undoes only the
    // statement that failed; clearing the earlier ones takes a rollback of the whole batch.
    estate::exec(store,
                 QStringLiteral("CREATE TRIGGER RefuseTwo BEFORE INSERT ON POSVIPTxan WHEN NEW.VIPNo = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'member refused'); END"));
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("ALL - VIP Member Download FAILED: [VIPALM] - Failed to add data"));
    // Only 1 may appear in each table: a 2 would mean a half-written member, a 3 that the run went
    // on after the refusal.
    for (const char *table : {"POSVIPMembers", "POSVIPMemCats", "POSVIPMemCards", "POSVIPDocs", "POSVIPTxan"})
        EXPECT_EQ(column(rowsOf(store, QLatin1String(table)), "VIPNo"), QStringLiteral("1")) << table;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("member refused")));
    // The error file holds the refused batch itself, recognised by member 2 in its first
    // statement.
    EXPECT_TRUE(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT"))
                    .startsWith(QStringLiteral("IF EXISTS ( SELECT [RECID] FROM POSVIPMembers WITH (NOLOCK) "
                                               "WHERE [VIPNo] = '2' ) ")));
    // A full run ends with a closing progress line, so its absence shows that the run broke off
    // early.
    EXPECT_TRUE(logLinesStarting(QStringLiteral("Global Member Download")).isEmpty());
}

// With 250 members the lines come at 100 and 200, and the remaining 50 are covered by a closing
// line at 250.
TEST_F(FullMemberDownloadTest, ProgressIsLoggedEveryHundredMembers) {
    addPlainMembers(hq, QStringLiteral("GSMVIPMembers"), 250);
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(estate::scalar(store, QStringLiteral("SELECT COUNT(*) FROM POSVIPMembers")).toInt(), 250);
    EXPECT_EQ(logLinesStarting(QStringLiteral("Global Member Download")),
              (QStringList{QStringLiteral("Global Member Download : 100/250"),
                           QStringLiteral("Global Member Download : 200/250"),
                           QStringLiteral("Global Member Download : 250/250")}));
}

// An empty member table and one that cannot be read end the same way for the trigger; only the log
// tells them apart.
TEST_F(FullMemberDownloadTest, NoReadableMemberFailsTheTriggerAndWritesNothing) {
    struct Case {
        const char *name;
        const char *breakHQ;   // statement run at head office first, if any
        const char *readError; // log line expected before the not-found line, if any
    };
    // The order matters: the dropped table is not restored, so that case has to come last.
    const std::vector<Case> cases{
        {"empty member table", nullptr, nullptr},
        {"member table unreadable", "DROP TABLE GSMVIPMembers", "SQL Error Reading : GSMVIPMembers\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.breakHQ)
            estate::exec(hq, QLatin1String(c.breakHQ));
        // indexOf() below finds the first match, so lines left from the previous case would be
        // examined instead of this one's.
        host.logLines.clear();
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id),
                  QStringLiteral("ALL - VIP Member Download FAILED: [VIPALM] - Source Data not Found"));
        const QStringList lines = log();
        const qsizetype at =
            lines.indexOf(entry(lmtInformation, ldNone, QStringLiteral("[VIPALM] - Source Data not Found")));
        // indexOf() gives -1 when the line is missing, and 0 would leave no line before it to
        // inspect at lines[at - 1].
        ASSERT_GT(at, 0);
        // A prefix is compared because the database's own error text may follow the table name.
        EXPECT_TRUE(lines[at - 1].startsWith(
            entry(lmtInformation, ldNone,
                  c.readError ? QLatin1String(c.readError)
                              : QStringLiteral("[VIPALM] - DownLoad ALL members from GLOBAL"))))
            << lines[at - 1].toStdString();
        EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPMembers")).isEmpty());
        EXPECT_TRUE(gData->vUpdSQL.isEmpty());
    }
}

// A detail table that cannot be read costs the member only those details, and the job still
// completes. The upload is stricter and holds the whole member back.
TEST_F(FullMemberDownloadTest, AnUnreadableDetailTableIsLoggedAndTheRestOfTheMemberComesDown) {
    // Paired by index with tables below, so both lists must keep the same order. The blank before
    // \r differs between entries and is part of the match.
    const std::vector<const char *> readErrors{
        "SQL Error Reading : GSMVIPMemCats\r", "SQL Error Reading : GSMVIPMemCards \r",
        "SQL Error Reading : GSMVIPDocs \r", "SQL Error Reading : GSMVIPTxan \r"};
    const std::vector<const char *> tables{"MemCats", "MemCards", "Docs", "Txan"};
    for (size_t i = 0; i < tables.size(); ++i) {
        const QString table = QLatin1String(tables[i]);
        SCOPED_TRACE(table.toStdString());
        // Each pass starts from empty tables, so the counts of 0 and 1 below belong to this pass
        // alone.
        clearMemberTables();
        host.logLines.clear();
        addMemberWithDetails(hq, QStringLiteral("GSMVIP"), 1, QStringLiteral("01"), QStringLiteral("003"),
                             QStringLiteral("M1"));
        // A single arg() fills both %1 places. For MemCats this renames GSMVIPMemCats to
        // GSMVIPMemCats_away, so reading it fails while its row is kept.
        estate::exec(hq, QStringLiteral("ALTER TABLE GSMVIP%1 RENAME TO GSMVIP%1_away").arg(table));
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        // Put back before the checks so that the next pass finds all the tables again.
        estate::exec(hq, QStringLiteral("ALTER TABLE GSMVIP%1_away RENAME TO GSMVIP%1").arg(table));
        // The read error text has no effect on a job that succeeded.
        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QString());
        EXPECT_EQ(logLinesStarting(QLatin1String(readErrors[i])).size(), 1);
        EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPMembers")).size(), 1);
        // With Docs renamed, for example, POSVIPDocs must have 0 rows and the other three 1 each.
        for (const char *other : tables)
            EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIP") + QLatin1String(other)).size(),
                      QLatin1String(other) == table ? 0 : 1)
                << other;
    }
}

} // namespace
