/*
 * Runs the VIPBUM job, which sends the members of branch 01/003 up to head office, and checks the
 * GSMVIP tables, the trigger row and the log afterwards. Each test fills the branch database
 * store, queues a trigger there, calls sicssVIP_LOCAL_Triggers() and then reads the results,
 * partly from store and partly from hq. Members travel as separate batches, so a refused or
 * unreadable member is counted and reported while the run goes on to the next one. The trigger
 * must be queued before the call, and its id is needed to look up the outcome.
 */
#include "jobs/FullMemberEstate.h"

#include <vector>

namespace {

// Branch 01/003 sends every member of its database to head office.
class FullMemberUploadTest : public FullMemberEstate {
protected:
    // The upload is started from the branch, so the trigger is queued in store and not at head
    // office.
    int addBranchTrigger() {
        return addTrig(store, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("VIPBUM"));
    }
    // Read from store, where the trigger was queued. A single refused member is enough to turn the
    // expected 9 into 2, even when others went up.
    QString status(int recID) const { return column(store, recID, "Status"); }
    // A completed upload writes a success text here, unlike the download, which leaves the field
    // empty.
    QString message(int recID) const { return column(store, recID, "ReturnMsg"); }
};

// Must be defined before kMemberBatch, which is built from it during start-up in the order of the
// source. In the category UPDATE it is the whole SET list, so it can carry no leading or trailing
// comma.
const QString kStampSet =
    QStringLiteral("[DTODate] = '2024/02/29',[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',[DTOMacID] = 'POS1'");
// In the member INSERT these follow eighteen blanks, Title to DEBAccount, because VendorCardNo
// comes before the stamp here. In the download batch it comes after, and the count there is
// seventeen.
const QString kStampValues = QStringLiteral("'2024/02/29','09:00:00','TILL1','POS1'");
// Documents and transactions are matched on company and branch as well as number, so the same
// document number from another branch would be a different row. The text begins with a space
// because it is appended directly to NOLOCK) or to the last SET value.
const QString kDocKey =
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D1' AND [CO] = '01' AND "
                   "[SourceBranch] = '003'");

// The head-office batch of branch member 4711 as addMemberWithDetails() makes it.
const QString kMemberBatch =
    QStringLiteral(
        "IF EXISTS ( SELECT RECID FROM GSMVIPMembers WITH (NOLOCK) WHERE [VIPNo] = '4711' ) "
        "UPDATE GSMVIPMembers SET [VIPCardNo] = 'C4711',[CO] = '01',[SourceBranch] = '003',"
        "[Name] = 'O''Neil',[Title] = '',[Address1] = '',[Address2] = '',[Address3] = '',[Address4] = '',"
        "[PostCode] = '',[CellNo] = '',[Telephone] = '',[EMail] = '',[DateJoined] = '',[BirthDate] = '',"
        "[IDNo] = '',[Gender] = '',[Status] = '',[VIPPackCode] = '',[VIPGradeCode] = '',[VendorCardNo] = '',"
        "[DEBAccount] = '',") +
    kStampSet +
    QStringLiteral(
        " WHERE VIPNo = '4711' ELSE INSERT INTO GSMVIPMembers ( [CO], [VIPNo], "
        "[SourceBranch], [VIPCardNo], [Name], [Title], [Address1], [Address2],  [Address3], "
        "[Address4], [PostCode], [CellNo], [Telephone], [EMail], [DateJoined],  [BirthDate], [IDNo], "
        "[Gender], [Status], [VIPPackCode], [VIPGradeCode], [VendorCardNo],  [DEBAccount], [DTODate], "
        "[DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( '01','4711','003','C4711','O''Neil',") +
    QStringLiteral("'',").repeated(18) + kStampValues +
    QStringLiteral(") ;\n"
                   "IF EXISTS ( SELECT [RECID] FROM GSMVIPMemCats WITH (NOLOCK) WHERE [VIPNo] = '4711' AND "
                   "[VIPCatCode] = 'GOLD' ) UPDATE GSMVIPMemCats SET ") +
    kStampSet +
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [VIPCatCode] = 'GOLD' ELSE INSERT INTO GSMVIPMemCats ( [CO], "
                   "[VIPNo], [VIPCatCode], [DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( "
                   "'01','4711','GOLD',") +
    kStampValues +
    QStringLiteral(") ;\n"
                   "IF EXISTS ( SELECT [RECID] FROM GSMVIPMemCards WITH (NOLOCK) WHERE [VIPNo] = '4711' AND "
                   "[OldCardNo] = 'C0' ) UPDATE GSMVIPMemCards SET [NewCardNo] = 'C4711',[SourceBranch] = "
                   "'003',") +
    kStampSet +
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [OldCardNo] = 'C0' ELSE INSERT INTO GSMVIPMemCards ( [CO], "
                   "[VIPNo], [OldCardNo], [NewCardNo], [SourceBranch], [DTODate], [DTOTime],  [DTOUser], "
                   "[DTOMacID]    ) VALUES ( '01','4711','C0','C4711','003',") +
    kStampValues +
    QStringLiteral(") ;\n"
                   "IF EXISTS ( SELECT [RECID] FROM GSMVIPDocs WITH (NOLOCK)") +
    kDocKey +
    QStringLiteral(" ) UPDATE GSMVIPDocs SET [TranDate] = '2024/02/28',[TotCostExcl] = '1234.5',"
                   "[TotCostIncl] = '3',[DocTotalExcl] = '0',[DocTotalIncl] = '0',[Profit] = '0',[GP] = '0',"
                   "[HouseExcl] = '0',[HouseIncl] = '0',[HouseCostExcl] = '0',[HouseCostIncl] = '0',"
                   "[HouseProfit] = '0',[HouseGP] = '0',[Points] = '12'") +
    kDocKey +
    QStringLiteral(
        " ELSE INSERT INTO GSMVIPDocs ( [CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], "
        "[TotCostExcl], [TotCostIncl],  [DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl], "
        "[HouseIncl], [HouseCostExcl],  [HouseCostIncl], [HouseProfit], [HouseGP], [Points]    ) "
        "VALUES ( '01','4711','003','INV','D1','2024/02/28','1234.5','3',") +
    QStringLiteral("'0',").repeated(10) +
    QStringLiteral("'12') ;\n"
                   "IF EXISTS ( SELECT [RECID] FROM GSMVIPTxan WITH (NOLOCK)") +
    kDocKey +
    QStringLiteral(" ) UPDATE GSMVIPTxan SET [TranDate] = '2024/02/28',[Details] = 'Sale ''A''',"
                   "[DocNo] = 'D1',[Reference] = 'R1',[DrCr] = 'C',[Points] = '12',") +
    kStampSet + kDocKey +
    QStringLiteral(" ELSE INSERT INTO GSMVIPTxan ( [CO], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], "
                   "[Reference], [DrCr],  [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                   "[SourceBranch]    ) VALUES ( '01','4711','2024/02/28','INV','Sale ''A''','D1','R1','C',"
                   "'12',") +
    kStampValues + QStringLiteral(",'003') ;");

// Sets up a head office that already holds a differing version of 4711 and does not know 4712, so
// that one run takes both the UPDATE and the INSERT path.
TEST_F(FullMemberUploadTest, EveryMemberGoesUpUpdatingWhatHeadOfficeHasAndInsertingTheRest) {
    // Added before 4711 so that 4711 is the last batch built and remains in remUpdSQL for the
    // comparison. It belongs to 02/004, which shows that members of other companies in the branch
    // database are sent too.
    addRow(store, QStringLiteral("POSVIPMembers"),
           memberRow(4712, QStringLiteral("02"), QStringLiteral("004"), QStringLiteral("Other company")));
    // The apostrophe has to appear doubled in the batch, as 'O''Neil', and single in the stored
    // row.
    addMemberWithDetails(store, QStringLiteral("POSVIP"), 4711, QStringLiteral("01"), QStringLiteral("003"),
                         QStringLiteral("O'Neil"));
    // Head office knows 4711 under another company, with an old stamp on GOLD, an extra category,
    // the card with another new number and the document with other figures.
    addRow(hq, QStringLiteral("GSMVIPMembers"),
           memberRow(4711, QStringLiteral("05"), QStringLiteral("009"), QStringLiteral("Old")));
    // The key ignores the company, so this 05 row is the one the branch's GOLD category updates.
    // The old user name makes the new stamp visible.
    QVariantMap oldGold = category(4711, QStringLiteral("05"), QStringLiteral("GOLD"));
    oldGold.insert(QStringLiteral("DTOUser"), QStringLiteral("OLD"));
    addRow(hq, QStringLiteral("GSMVIPMemCats"), oldGold);
    // The branch has no STAFF category for 4711, so no statement in the batch touches this row.
    addRow(hq, QStringLiteral("GSMVIPMemCats"),
           category(4711, QStringLiteral("05"), QStringLiteral("STAFF")));
    // Cards match on VIPNo and OldCardNo, so C0 is found and its new number X is replaced by
    // C4711.
    addRow(
        hq, QStringLiteral("GSMVIPMemCards"),
        card(4711, QStringLiteral("01"), QStringLiteral("C0"), QStringLiteral("X"), QStringLiteral("003")));
    // Has the same 01/003 key as the branch's document, so it must be overwritten and not joined
    // by a second row.
    addRow(hq, QStringLiteral("GSMVIPDocs"),
           document(docKey(4711, QStringLiteral("01"), QStringLiteral("003")), 99, 1));
    // Head office has one member at this point, so the query is unambiguous. Comparing the id
    // later shows that 4711 kept its row.
    const QVariant recIDBefore = estate::scalar(hq, QStringLiteral("SELECT RecID FROM GSMVIPMembers"));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully."));
    // Each member is its own batch; 4711 was the last.
    EXPECT_EQ(gData->remUpdSQL.text(), kMemberBatch);
    const QList<QVariantMap> members = rowsOf(hq, QStringLiteral("GSMVIPMembers"));
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].value("RecID"), recIDBefore);
    EXPECT_EQ(members[0].value("Name").toString(), QStringLiteral("O'Neil"));
    // The upload's member UPDATE does set CO and SourceBranch, so 05/009 becomes 01/003. The
    // download leaves both as they are at the branch.
    EXPECT_EQ(members[0].value("CO").toString(), QStringLiteral("01"));
    EXPECT_EQ(members[0].value("SourceBranch").toString(), QStringLiteral("003"));
    EXPECT_EQ(members[1].value("VIPNo").toInt(), 4712);
    EXPECT_EQ(members[1].value("CO").toString(), QStringLiteral("02"));
    // Nothing is deleted: STAFF stays; GOLD is restamped, keeping head office's company.
    const QList<QVariantMap> cats = rowsOf(hq, QStringLiteral("GSMVIPMemCats"));
    EXPECT_EQ(column(cats, "VIPCatCode"), QStringLiteral("GOLD|STAFF"));
    // GOLD changes from OLD to TILL1 through the update; STAFF already had TILL1 from the setup.
    EXPECT_EQ(column(cats, "DTOUser"), QStringLiteral("TILL1|TILL1"));
    // The category UPDATE writes only the stamp, so GOLD stays under 05 although the branch sent
    // it under 01.
    EXPECT_EQ(column(cats, "CO"), QStringLiteral("05|05"));
    const QList<QVariantMap> cards = rowsOf(hq, QStringLiteral("GSMVIPMemCards"));
    EXPECT_EQ(column(cards, "NewCardNo"), QStringLiteral("C4711"));
    const QList<QVariantMap> docs = rowsOf(hq, QStringLiteral("GSMVIPDocs"));
    // One row proves the update path; a key mismatch would have inserted a second document.
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].value("TotCostExcl").toDouble(), 1234.5);
    EXPECT_EQ(docs[0].value("Points").toInt(), 12);
    EXPECT_EQ(column(rowsOf(hq, QStringLiteral("GSMVIPTxan")), "Details"), QStringLiteral("Sale 'A'"));
    // The upload must not leave a trigger behind at head office.
    EXPECT_TRUE(rowsOf(hq, QStringLiteral("SVRTrig")).isEmpty());
    // Takes the fourth and fifth log lines, so the check depends on position: one more line logged
    // earlier would shift it.
    EXPECT_EQ(log().mid(3, 2),
              (QStringList{
                  entry(lmtInformation, ldOut,
                        QStringLiteral("Processing Full VIP Member Upload to Global: [VIPBUM] - ")),
                  entry(lmtInformation, ldNone, QStringLiteral("[VIPBUM] - Upload Member Data to GLOBAL"))}));
}

// Unlike the download, which ends at the first refusal, the upload carries on: members 1 and 3
// arrive and the trigger reports how many failed.
TEST_F(FullMemberUploadTest, AMemberHeadOfficeRefusesIsCountedNamedAndTheOthersStillGoUp) {
    for (int vipNo : {1, 2, 3})
        addMemberWithDetails(store, QStringLiteral("POSVIP"), vipNo, QStringLiteral("01"),
                             QStringLiteral("003"), QStringLiteral("M%1").arg(vipNo));
    // Refuses member 2 at the last statement of its batch, after its member, category, card and
    // document rows have been written. RAISE(ABORT) undoes only the failing INSERT in SQLite, so
    // the other rows disappear only if the batch is rolled back.
    estate::exec(hq, QStringLiteral("CREATE TRIGGER RefuseTwo BEFORE INSERT ON GSMVIPTxan WHEN NEW.VIPNo = 2 "
                                    "BEGIN SELECT RAISE(ABORT, 'member refused'); END"));
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    // The total counts the members attempted, not those stored: 1 refused out of 3.
    EXPECT_EQ(message(id), QStringLiteral("[VIPBUM] - Failed to add data: 1 of 3 members refused"));
    // The log names the member: the error file keeps only the last one refused.
    EXPECT_EQ(log().count(entry(lmtInformation, ldNone,
                                QStringLiteral("[VIPBUM] - Member 2 refused by head office: member refused"))),
              1);
    // Member 2's whole batch was rolled back, its member row and categories with it.
    for (const char *table : {"GSMVIPMembers", "GSMVIPMemCats", "GSMVIPMemCards", "GSMVIPDocs", "GSMVIPTxan"})
        EXPECT_EQ(column(rowsOf(hq, QLatin1String(table)), "VIPNo"), QStringLiteral("1|3")) << table;
    // One refusal leads to one message to the user, carrying the database's own text.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("member refused")));
    // Member 2 in the first statement shows that the file holds the refused batch, not the one for
    // member 3 that followed it.
    EXPECT_TRUE(
        readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT"))
            .startsWith(QStringLiteral("IF EXISTS ( SELECT RECID FROM GSMVIPMembers WITH (NOLOCK) WHERE "
                                       "[VIPNo] = '2' ) ")));
    // DONE says 3/3 although member 2 was refused, because progress counts members handled. With
    // fewer than a hundred members there is no intermediate line.
    EXPECT_EQ(logLinesStarting(QStringLiteral("Global Member Data Updates")),
              (QStringList{QStringLiteral("Global Member Data Updates - DONE : 3/3"),
                           QStringLiteral("Global Member Data Updates - Updating Member Categories"),
                           QStringLiteral("Global Member Data Updates - Updating Member Cards- DONE")}));
}

// 250 members give lines at 100 and 200. The final count is logged in the DONE form, followed by
// two fixed lines that appear even though these members were added without details.
TEST_F(FullMemberUploadTest, ProgressIsLoggedEveryHundredMembers) {
    addPlainMembers(store, QStringLiteral("POSVIPMembers"), 250);
    const int id = addBranchTrigger();

    sicssVIP_LOCAL_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT COUNT(*) FROM GSMVIPMembers")).toInt(), 250);
    EXPECT_EQ(logLinesStarting(QStringLiteral("Global Member Data Updates")),
              (QStringList{QStringLiteral("Global Member Data Updates : 100/250"),
                           QStringLiteral("Global Member Data Updates : 200/250"),
                           QStringLiteral("Global Member Data Updates - DONE : 250/250"),
                           QStringLiteral("Global Member Data Updates - Updating Member Categories"),
                           QStringLiteral("Global Member Data Updates - Updating Member Cards- DONE")}));
}

// Having nothing to send counts as a failure, whether the member table is empty or cannot be read.
TEST_F(FullMemberUploadTest, NoReadableMemberFailsTheTriggerAndWritesNothing) {
    struct Case {
        const char *name;
        const char *breakBranch; // statement run on the branch first, if any
        const char *readError;   // log line expected before the not-found line, if any
    };
    // The dropped table stays dropped, so the empty-table case must run first.
    const std::vector<Case> cases{
        {"empty member table", nullptr, nullptr},
        {"member table unreadable", "DROP TABLE POSVIPMembers", "SQL Error Reading : POSVIPMembers\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.breakBranch)
            estate::exec(store, QLatin1String(c.breakBranch));
        // Keeps the search below from stopping at the previous case's not-found line.
        host.logLines.clear();
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id), QStringLiteral("[VIPBUM] - Source Data not Found"));
        const QStringList lines = log();
        const qsizetype at =
            lines.indexOf(entry(lmtInformation, ldNone, QStringLiteral("[VIPBUM] - Source Data not Found")));
        // Guards lines[at - 1]: a missing line gives -1. A failed ASSERT leaves the whole test, so
        // the remaining case would not run.
        ASSERT_GT(at, 0);
        // The read error is compared by prefix, as database text may follow it; the plain start
        // line is compared in full.
        if (c.readError) {
            EXPECT_TRUE(lines[at - 1].startsWith(entry(lmtInformation, ldNone, QLatin1String(c.readError))))
                << lines[at - 1].toStdString();
        } else {
            EXPECT_EQ(lines[at - 1], entry(lmtInformation, ldNone,
                                           QStringLiteral("[VIPBUM] - Upload Member Data to GLOBAL")));
        }
        EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIPMembers")).isEmpty());
        // No batch may have been started either, so nothing is left waiting to be sent.
        EXPECT_TRUE(gData->remUpdSQL.isEmpty());
    }
}

// Where the download accepts a member without the unreadable details, the upload withholds the
// member entirely, so that head office never receives part of one.
TEST_F(FullMemberUploadTest, AMemberWhoseDetailsCannotBeReadIsShownCountedAndNotSent) {
    struct Case {
        // The routine is the name the error dialog must show, which ties each failing table to the
        // step that reads it.
        const char *table, *routine;
    };
    const std::vector<Case> cases{
        {"POSVIPMemCats", "vipmemua_Update_MemberCats"},
        {"POSVIPMemCards", "vipmemua_Update_MemberCards"},
        {"POSVIPDocs", "vipmemua_Update_MemberDocs"},
        {"POSVIPTxan", "vipmemua_Update_MemberTxan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        clearMemberTables();
        // The dialogs are counted below, so those of the previous case must be gone.
        host.dialogs.clear();
        // Two members show that the run goes on after the first one fails: both are reported and
        // both are counted.
        for (int vipNo : {1, 2})
            addMemberWithDetails(store, QStringLiteral("POSVIP"), vipNo, QStringLiteral("01"),
                                 QStringLiteral("003"), QStringLiteral("M%1").arg(vipNo));
        const QString table = QLatin1String(c.table);
        // Renaming keeps the rows but makes the read fail. The one arg() call fills both %1
        // places, giving for example POSVIPDocs_away.
        estate::exec(store, QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        const int id = addBranchTrigger();

        sicssVIP_LOCAL_Triggers();

        // Restored before the checks, since the next pass clears and refills the same tables.
        estate::exec(store, QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));

        EXPECT_EQ(status(id), QStringLiteral("2"));
        // Members that could not be read are included in the refused count, although head office
        // was never asked to store them.
        EXPECT_EQ(message(id), QStringLiteral("[VIPBUM] - Failed to add data: 2 of 2 members refused"));
        EXPECT_TRUE(log().contains(entry(lmtInformation, ldNone,
                                         QStringLiteral("[VIPBUM] - Member 1 not uploaded: its rows could "
                                                        "not be read"))));
        ASSERT_EQ(host.dialogs.size(), 2u); // once per member
        for (const ErrorDialogContent &d : host.dialogs) {
            EXPECT_EQ(d.errorNo, QStringLiteral("999999"));
            EXPECT_TRUE(d.message.startsWith(QStringLiteral("\rSQL Error on Table: ") +
                                             QLatin1String(c.table) + QStringLiteral(" :-\r")))
                << d.message.toStdString();
            EXPECT_EQ(d.routine, QLatin1String(c.routine));
        }
        // A member goes up whole or not at all.
        for (const char *table : {"Members", "MemCats", "MemCards", "Docs", "Txan"})
            EXPECT_TRUE(rowsOf(hq, QStringLiteral("GSMVIP") + QLatin1String(table)).isEmpty()) << table;
    }
}

} // namespace
