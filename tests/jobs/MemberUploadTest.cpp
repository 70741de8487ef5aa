/*
 * Checks how a member record moves from a branch database to head office when the branch's trigger
 * queue is worked through. A test seeds rows on both sides, queues a trigger in the branch, calls
 * sicssVIP_LOCAL_Triggers() and reads back the trigger's status, the head-office rows, the log and
 * the error file. The expected results pin down the job's order: read the branch, delete old
 * categories and cards, write the member, then queue download triggers for other stores. A failure
 * at one step must leave head office unchanged, so refusals have to be set up before the pass
 * runs.
 */
#include "jobs/MemberEstate.h"

#include <vector>

namespace {

// Branch 01/003 uploads member 4711 through its own queue.
class MemberUploadTest : public MemberEstate {
protected:
    // The returned id is what status() and message() look up. The type is a parameter because the
    // job quotes it in its texts, as in "[VIPVMD] - Source Data not Found".
    int addBranchTrigger(const QString &txTp = QStringLiteral("VIPVMA")) {
        return addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                               {QStringLiteral("Branch"), QStringLiteral("003")},
                               {QStringLiteral("TxTp"), txTp},
                               {QStringLiteral("Account"), QStringLiteral("4711")}});
    }
    // Member 4711 in the branch with category GOLD and one card change.
    void addBranchMember(const QString &name = QStringLiteral("O'Neil")) {
        // The default name tests SQL quoting: O'Neil must appear as 'O''Neil' in the batch and as
        // O'Neil again in the stored row.
        addRow(store, QStringLiteral("POSVIPMembers"),
               memberRow(4711, QStringLiteral("01"), QStringLiteral("003"), name));
        addRow(store, QStringLiteral("POSVIPMemCats"),
               category(4711, QStringLiteral("01"), QStringLiteral("GOLD")));
        // C0 and C4711 reappear in the card insert of kWriteBatch, so a change here needs the same
        // change there.
        addRow(store, QStringLiteral("POSVIPMemCards"),
               {{QStringLiteral("CO"), QStringLiteral("01")},
                {QStringLiteral("VIPNo"), 4711},
                {QStringLiteral("OldCardNo"), QStringLiteral("C0")},
                {QStringLiteral("NewCardNo"), QStringLiteral("C4711")},
                {QStringLiteral("SourceBranch"), QStringLiteral("003")},
                {QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}});
    }
    // Seeds POSVIPMemCats in the branch as well as GSMVIPMemCats at head office, so both tables
    // need these columns.
    static QVariantMap category(int vipNo, const QString &co, const QString &code) {
        return {{QStringLiteral("CO"), co},
                {QStringLiteral("VIPNo"), vipNo},
                {QStringLiteral("VIPCatCode"), code},
                {QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}};
    }
    // Reads the branch database because the trigger was queued there, not at head office.
    QString status(int recID) const { return column(store, recID, "Status"); }
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
};

// The batch that writes member 4711 of addBranchMember() at head office.
const QString kWriteBatch =
    QStringLiteral(
        "IF EXISTS ( SELECT [RECID] FROM GSMVIPMembers WITH (NOLOCK) WHERE [VIPNo] = '4711' ) "
        "UPDATE GSMVIPMembers SET [VIPCardNo] = 'C4711',[Name] = 'O''Neil',[Title] = '',"
        "[Address1] = '',[Address2] = '',[Address3] = '',[Address4] = '',[PostCode] = '',"
        "[CellNo] = '',[Telephone] = '',[EMail] = '',[DateJoined] = '',[BirthDate] = '',[IDNo] = '',"
        "[Gender] = '',[Status] = '',[VIPPackCode] = '',[VIPGradeCode] = '',[VendorCardNo] = '',"
        "[DEBAccount] = '',[DTODate] = '2024/02/29',[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',"
        "[DTOMacID] = 'POS1' WHERE VIPNo = '4711' ELSE INSERT INTO GSMVIPMembers ( [CO], [VIPNo], "
        "[SourceBranch], [VIPCardNo], [Name], [Title], [Address1], [Address2],  [Address3], "
        "[Address4], [PostCode], [CellNo], [Telephone], [EMail], [DateJoined],  [BirthDate], [IDNo], "
        "[Gender], [Status], [VIPPackCode], [VIPGradeCode], [VendorCardNo],  [DEBAccount], [DTODate], "
        "[DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( '01','4711','003','C4711','O''Neil',") +
    QStringLiteral("'',").repeated(18) +
    QStringLiteral(
        "'2024/02/29','09:00:00','TILL1','POS1') ;\n"
        "INSERT INTO GSMVIPMemCats ( [CO], [VIPNo], [VIPCatCode], [DTODate], [DTOTime], [DTOUser], "
        "[DTOMacID]    ) VALUES ( '01','4711','GOLD','2024/02/29','09:00:00','TILL1','POS1') ;\n"
        "INSERT INTO GSMVIPMemCards ( [CO], [VIPNo], [OldCardNo], [NewCardNo], [SourceBranch], "
        "[DTODate], [DTOTime],  [DTOUser], [DTOMacID]    ) VALUES ( '01','4711','C0','C4711','003',"
        "'2024/02/29','09:00:00','TILL1','POS1') ;");

// Both cases expect the same batch text, because the choice between UPDATE and INSERT is made by
// its IF EXISTS and not by the job. The INSERT fills 27 columns: 5 values up to Name, 18 empty
// ones from Title to DEBAccount, and 4 DTO values.
TEST_F(MemberUploadTest, MemberIsInsertedWithTheBranchKeysOrUpdatedInPlace) {
    struct Case {
        const char *name;
        bool atHeadOffice; // head office already holds 4711 as 02/007 "Old"
        // Keys expected after the pass. The UPDATE lists neither CO nor SourceBranch, so a known
        // member keeps 02/007, while a new one takes 01/003 from the branch.
        const char *co, *sourceBranch;
    };
    const std::vector<Case> cases{
        {"new at head office", false, "01", "003"},
        {"known at head office", true, "02", "007"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would add another 4711 to the branch and find the first
        // case's row at head office. The head-office categories and cards can stay, as the job
        // replaces them itself.
        for (const QString &db : {store, hq})
            for (const char *table : {"POSVIPMembers", "GSMVIPMembers", "POSVIPMemCats", "POSVIPMemCards"})
                estate::exec(db, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        addBranchMember();
        if (c.atHeadOffice)
            addRow(hq, QStringLiteral("GSMVIPMembers"),
                   memberRow(4711, QStringLiteral("02"), QStringLiteral("007"), QStringLiteral("Old")));
        // An equal RecID after the pass shows an update in place; a delete followed by an insert
        // could leave the same values under a new RecID.
        const QVariant recIDBefore = estate::scalar(hq, QStringLiteral("SELECT RecID FROM GSMVIPMembers"));
        // The log check below picks lines by position, so lines from the previous case must be
        // gone before the pass starts.
        host.logLines.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
        const QList<QVariantMap> members = rowsOf(hq, QStringLiteral("GSMVIPMembers"));
        // ASSERT stops the test here, before members[0] is read from an empty list.
        ASSERT_EQ(members.size(), 1);
        EXPECT_EQ(members[0].value("VIPNo").toInt(), 4711);
        EXPECT_EQ(members[0].value("CO").toString(), QLatin1String(c.co));
        EXPECT_EQ(members[0].value("SourceBranch").toString(), QLatin1String(c.sourceBranch));
        EXPECT_EQ(members[0].value("Name").toString(), QStringLiteral("O'Neil"));
        EXPECT_EQ(members[0].value("DTOUser").toString(), QStringLiteral("TILL1"));
        if (c.atHeadOffice) {
            EXPECT_EQ(members[0].value("RecID"), recIDBefore);
        }
        // With no store list the fan-out batch is empty, so the last head-office batch is the write.
        EXPECT_EQ(gData->remUpdSQL.text(), kWriteBatch);
        EXPECT_TRUE(hqTriggers().isEmpty());
        // Takes the fourth and fifth log lines; the three before them are not checked here.
        EXPECT_EQ(
            log().mid(3, 2),
            (QStringList{entry(lmtInformation, ldOut,
                               QStringLiteral("Processing VIP Member Upgrade: [VIPVMA] - 4711")),
                         entry(lmtInformation, ldNone, QStringLiteral("[VIPVMA] - Account No: 4711"))}));
    }
}

// Two old categories and one old card of 4711 give way to one of each from the branch. The rows of
// 4712 show that the delete is limited to a single member number.
TEST_F(MemberUploadTest, HeadOfficeCategoriesAndCardsAreReplacedByTheBranchs) {
    addBranchMember();
    for (const char *code : {"SILVER", "STAFF"})
        addRow(hq, QStringLiteral("GSMVIPMemCats"),
               category(4711, QStringLiteral("01"), QLatin1String(code)));
    addRow(hq, QStringLiteral("GSMVIPMemCats"),
           category(4712, QStringLiteral("01"), QStringLiteral("STAFF")));
    for (int vipNo : {4711, 4712})
        addRow(hq, QStringLiteral("GSMVIPMemCards"),
               {{QStringLiteral("VIPNo"), vipNo}, {QStringLiteral("OldCardNo"), QStringLiteral("X")}});
    // Uses VIPVMU where other tests use VIPVMA, so both types are held to the same replacement of
    // details.
    const int id = addBranchTrigger(QStringLiteral("VIPVMU"));

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    const QList<QVariantMap> cats = rowsOf(hq, QStringLiteral("GSMVIPMemCats"));
    // The values are joined with "|". The row of 4712 survived and stands first; the row of 4711
    // was inserted during the pass and follows. A leftover SILVER would show up as an extra entry.
    EXPECT_EQ(column(cats, "VIPNo"), QStringLiteral("4712|4711"));
    EXPECT_EQ(column(cats, "VIPCatCode"), QStringLiteral("STAFF|GOLD"));
    const QList<QVariantMap> cards = rowsOf(hq, QStringLiteral("GSMVIPMemCards"));
    EXPECT_EQ(column(cards, "VIPNo"), QStringLiteral("4712|4711"));
    EXPECT_EQ(column(cards, "OldCardNo"), QStringLiteral("X|C0"));
    // The first entry is empty because the seeded card of 4712 has no NewCardNo.
    EXPECT_EQ(column(cards, "NewCardNo"), QStringLiteral("|C4711"));
}

// With no POSVIPMembers row the job stops before its delete step, so even a VIPVMD trigger leaves
// the head-office rows in place.
TEST_F(MemberUploadTest, MemberMissingFromTheBranchFailsAndDeletesNothing) {
    addRow(hq, QStringLiteral("GSMVIPMembers"),
           memberRow(4711, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Kept")));
    addRow(hq, QStringLiteral("GSMVIPMemCats"), category(4711, QStringLiteral("01"), QStringLiteral("GOLD")));
    // Gives the empty trigger list below its meaning: a job that went on to the fan-out would have
    // addressed 01/001.
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    const int id = addBranchTrigger(QStringLiteral("VIPVMD"));

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("[VIPVMD] - Source Data not Found"));
    EXPECT_TRUE(
        log().contains(entry(lmtInformation, ldNone, QStringLiteral("[VIPVMD] - Source Data not Found"))));
    EXPECT_EQ(rowsOf(hq, QStringLiteral("GSMVIPMemCats")).size(), 1);
    EXPECT_EQ(rowsOf(hq, QStringLiteral("GSMVIPMembers")).size(), 1);
    EXPECT_TRUE(hqTriggers().isEmpty());
    // No statement is left in the head-office batch, so the job gave up at the read and not on a
    // refused write.
    EXPECT_TRUE(gData->remUpdSQL.isEmpty());
}

TEST_F(MemberUploadTest, DownloadTriggersGoToEveryOtherActiveStore) {
    struct Case {
        const char *name;
        std::vector<TStore> stores;
        const char *addressed; // "CO/Branch" of the triggers written, in order
    };
    // In the second case 01/003 is the uploading branch and 01/005 has status X, so both drop out.
    // 02/003 stays, because a branch number identifies a store only together with its company. The
    // result is ordered by company and branch, although 02/003 was listed first.
    const std::vector<Case> cases{
        {"no other active store", {{"01", "003", "A"}, {"01", "004", "I"}}, ""},
        {"other stores",
         {{"02", "003", "A"}, {"01", "003", "A"}, {"01", "001", "A"}, {"01", "005", "X"}},
         "01/001|02/003"},
    };
    addBranchMember();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        replaceStores(c.stores);
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        // With no triggers this loop checks nothing; the addressees() comparison after it is what
        // covers the empty case.
        for (const QVariantMap &t : hqTriggers()) {
            EXPECT_EQ(t.value("Status").toString(), QStringLiteral("0"));
            EXPECT_EQ(t.value("TxTp").toString(), QStringLiteral("VIPVMX"));
            EXPECT_EQ(t.value("Account").toString(), QStringLiteral("4711"));
            // Account alone identifies a member, so the document and stock fields stay blank,
            // unlike in the triggers for redemptions.
            EXPECT_EQ(t.value("DocNo").toString(), QString());
            EXPECT_EQ(t.value("StockCode").toString(), QString());
        }
        EXPECT_EQ(addressees(), QLatin1String(c.addressed));
    }
}

// The member write has already gone through when the queue insert is refused, so an empty
// GSMVIPMembers shows that both belong to one transaction.
TEST_F(MemberUploadTest, FailingFanOutLeavesHeadOfficeWithoutTheMemberAndTheTriggerFailed) {
    addBranchMember();
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    refuseInserts(hq, "SVRTrig", "queue refused");
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("[VIPVMA] - Failed to Write Branch Triggers"));
    EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPMembers")).isEmpty());
    EXPECT_TRUE(hqTriggers().isEmpty());
    // The file opens with the trigger insert, which tells that the fan-out batch failed and not
    // the member batch.
    EXPECT_TRUE(readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT"))
                    .startsWith(QStringLiteral("INSERT INTO SVRTrig ( [Status], ")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("queue refused")));
}

TEST_F(MemberUploadTest, AFailedDeleteFailsTheJobAndLeavesHeadOfficeAsItWas) {
    addBranchMember();
    // SQLite fires a BEFORE DELETE trigger once per row, so this row is needed: with nothing to
    // delete, the refusal below would not fire and the delete would succeed.
    addRow(hq, QStringLiteral("GSMVIPMemCats"),
           category(4711, QStringLiteral("01"), QStringLiteral("SILVER")));
    estate::exec(hq, QStringLiteral("CREATE TRIGGER KeepCategories BEFORE DELETE ON GSMVIPMemCats "
                                    "BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    // Both deletes travel as one batch, and the file records it whole although the first statement
    // was already refused.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT")),
              QStringLiteral("DELETE FROM GSMVIPMemCats  WHERE [VIPNo] = '4711' ;\n"
                             "DELETE FROM GSMVIPMemCards  WHERE [VIPNo] = '4711' ;"));
    EXPECT_TRUE(log().contains(
        entry(lmtInformation, ldNone, QStringLiteral("[VIPVMA] - Failed to delete old data"))));
    // No duplicate detail rows: nothing of the member was written.
    EXPECT_EQ(column(rowsOf(hq, QStringLiteral("GSMVIPMemCats")), "VIPCatCode"), QStringLiteral("SILVER"));
    EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPMembers")).isEmpty());
    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("[VIPVMA] - Failed to delete old data"));
}

TEST_F(MemberUploadTest, AFailedWriteLeavesTheMemberAndItsDetailsAsTheyWere) {
    addBranchMember(QStringLiteral("New"));
    addRow(hq, QStringLiteral("GSMVIPMembers"),
           memberRow(4711, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Old")));
    // The delete step has removed SILVER by the time the write fails. Finding it again afterwards
    // shows that the rollback covers both steps, not just the write batch.
    addRow(hq, QStringLiteral("GSMVIPMemCats"),
           category(4711, QStringLiteral("01"), QStringLiteral("SILVER")));
    addStore(store, QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("A"));
    // The card insert is the last statement of the write batch, so the member update and the GOLD
    // insert have run before the refusal.
    refuseInserts(hq, "GSMVIPMemCards", "card refused");
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("[VIPVMA] - Failed to add data"));
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT Name FROM GSMVIPMembers")).toString(),
              QStringLiteral("Old"));
    EXPECT_EQ(column(rowsOf(hq, QStringLiteral("GSMVIPMemCats")), "VIPCatCode"), QStringLiteral("SILVER"));
    EXPECT_TRUE(hqTriggers().isEmpty());
}

// The trigger gives the same reason as for a member that does not exist; the log line before it is
// what tells the two apart.
TEST_F(MemberUploadTest, ABranchReadErrorIsLoggedThenReportedAsNotFound) {
    addBranchMember();
    estate::exec(store, QStringLiteral("DROP TABLE POSVIPMemCards"));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("[VIPVMA] - Source Data not Found"));
    const QStringList lines = log();
    const qsizetype at =
        lines.indexOf(entry(lmtInformation, ldNone, QStringLiteral("[VIPVMA] - Source Data not Found")));
    // indexOf() returns -1 for an absent line. Requiring more than 0 rules that out and also
    // guarantees that lines[at - 1] exists.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(lines[at - 1].startsWith(
        entry(lmtInformation, ldNone, QStringLiteral("SQL Error Reading : POSVIPMemCards\r"))))
        << lines[at - 1].toStdString();
    EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPMembers")).isEmpty());
}

TEST_F(MemberUploadTest, AMemberNumberBeyondItsColumnFailsAloneAndIsNeverWrapped) {
    addBranchMember();
    // The number 1 is a placeholder that the next statement overwrites.
    QVariantMap huge = memberRow(1, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Huge"));
    huge.insert(QStringLiteral("VIPNo"), QStringLiteral("1e20"));
    addRow(store, QStringLiteral("POSVIPMembers"), huge);
    // Stores the number as a numeric value; SQLite keeps 1e20 as floating point because it lies
    // beyond the 64-bit integer limit of about 9.2e18.
    estate::exec(store, QStringLiteral("UPDATE POSVIPMembers SET VIPNo = 1e20 WHERE Name = 'Huge'"));
    const int bad = addTrig(store, {{QStringLiteral("CO"), QStringLiteral("01")},
                                    {QStringLiteral("Branch"), QStringLiteral("003")},
                                    {QStringLiteral("TxTp"), QStringLiteral("VIPVMU")},
                                    {QStringLiteral("Account"), QStringLiteral("1e20")}});
    // Queued after the bad trigger, so its "9" shows that the pass carries on past a failed one.
    const int good = addBranchTrigger(QStringLiteral("VIPVMU"));

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(bad), QStringLiteral("2"));
    // Checks the text around the number but not the number itself, whose printed form can vary,
    // for instance 1e20 or 1e+20.
    EXPECT_TRUE(message(bad).startsWith(QStringLiteral("[VIPVMU] - '")) &&
                message(bad).endsWith(QStringLiteral("' is not a valid integer value for field 'VIPNo'")))
        << message(bad).toStdString();
    EXPECT_EQ(status(good), QStringLiteral("9"));
    EXPECT_EQ(column(rowsOf(hq, QStringLiteral("GSMVIPMembers")), "VIPNo"), QStringLiteral("4711"));
}

} // namespace
