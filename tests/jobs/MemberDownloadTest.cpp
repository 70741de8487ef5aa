/*
 * Runs the head-office queue job sicssVIP_HQ_Triggers() against a VIPVMX trigger and checks what
 * it does to the branch database. Every test follows the same path: seed head office and branch,
 * queue a trigger with addHQTrigger(), run the job, then read back the trigger's status and
 * message, the branch tables and, where it matters, the log or the SQL text. The expected order of
 * work is to read the five head-office tables, delete the branch's old categories and cards, then
 * run one write batch. Failures are provoked at each of these three stages, and the branch must
 * then be unchanged.
 */
#include "jobs/MemberEstate.h"

#include <vector>

namespace {

// Holds the same four values that memberRow() writes, so a single stamp appears throughout
// kWriteBatch. Documents are seeded without it, and their statements in the batch have no DTO
// columns.
const QVariantMap kStamp{{QStringLiteral("DTODate"), QStringLiteral("2024/02/29")},
                         {QStringLiteral("DTOTime"), QStringLiteral("09:00:00")},
                         {QStringLiteral("DTOUser"), QStringLiteral("TILL1")},
                         {QStringLiteral("DTOMacID"), QStringLiteral("POS1")}};

// Takes row by value, so the caller's map, such as the shared kStamp, is not changed. Where both
// maps hold a key, the value from more wins.
QVariantMap with(QVariantMap row, const QVariantMap &more) {
    row.insert(more);
    return row;
}

// Branch 01/003 takes member 4711 down from head office, where it is kept as 05/009.
class MemberDownloadTest : public MemberEstate {
protected:
    // The trigger is addressed to 01/003 while the member's own rows carry 05/009. The two must
    // differ, or the tests could not tell which company the job wrote into a branch row. Returns
    // the id that status() and message() take, so a test that queues several triggers can check
    // the latest one.
    int addHQTrigger() {
        return addTrig(hq, {{QStringLiteral("CO"), QStringLiteral("01")},
                            {QStringLiteral("Branch"), QStringLiteral("003")},
                            {QStringLiteral("TxTp"), QStringLiteral("VIPVMX")},
                            {QStringLiteral("Account"), QStringLiteral("4711")}});
    }
    // Member 4711 at head office with category GOLD, one card change, one document and its
    // transaction.
    void addHQMember() {
        // The apostrophe in the name, like those in the transaction's details, makes the batch
        // depend on quote doubling: D'Arcy has to be written as 'D''Arcy' and read back with one
        // quote.
        addRow(hq, QStringLiteral("GSMVIPMembers"),
               memberRow(4711, QStringLiteral("05"), QStringLiteral("009"), QStringLiteral("D'Arcy")));
        addRow(hq, QStringLiteral("GSMVIPMemCats"),
               with(kStamp, {{QStringLiteral("CO"), QStringLiteral("05")},
                             {QStringLiteral("VIPNo"), 4711},
                             {QStringLiteral("VIPCatCode"), QStringLiteral("GOLD")}}));
        addRow(hq, QStringLiteral("GSMVIPMemCards"),
               with(kStamp, {{QStringLiteral("CO"), QStringLiteral("05")},
                             {QStringLiteral("VIPNo"), 4711},
                             {QStringLiteral("OldCardNo"), QStringLiteral("C0")},
                             {QStringLiteral("NewCardNo"), QStringLiteral("C4711")},
                             {QStringLiteral("SourceBranch"), QStringLiteral("009")}}));
        // The two costs pin how numbers are turned into text: 1234.5 becomes '1234.5' and the
        // double 3 becomes '3', without decimals. The totals that document() leaves out are
        // expected as '0' in the batch.
        addRow(hq, QStringLiteral("GSMVIPDocs"), document(docKey(), 1234.5, 3, 12));
        addRow(hq, QStringLiteral("GSMVIPTxan"), transaction(docKey(), QStringLiteral("Sale 'A'"), 12));
    }
    // These five values together identify a document or transaction row. kDocKey spells out the
    // same values as SQL, so a change here has to be made there and in the headOfficeKey condition
    // too.
    static QVariantMap docKey() {
        return {{QStringLiteral("VIPNo"), 4711},
                {QStringLiteral("TxTp"), QStringLiteral("INV")},
                {QStringLiteral("DocNo"), QStringLiteral("D1")},
                {QStringLiteral("CO"), QStringLiteral("05")},
                {QStringLiteral("SourceBranch"), QStringLiteral("009")}};
    }
    // Sets only non-key columns, because with() would let them overwrite the caller's key. That
    // lets a test pass a key with one value changed and get a row differing in just that column.
    static QVariantMap document(const QVariantMap &key, double costExcl, double costIncl, int points) {
        return with(key, {{QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                          {QStringLiteral("TotCostExcl"), costExcl},
                          {QStringLiteral("TotCostIncl"), costIncl},
                          {QStringLiteral("Points"), points}});
    }
    static QVariantMap transaction(const QVariantMap &key, const QString &details, int points) {
        return with(with(key, kStamp), {{QStringLiteral("TranDate"), QStringLiteral("2024/02/28")},
                                        {QStringLiteral("Details"), details},
                                        {QStringLiteral("Reference"), QStringLiteral("R1")},
                                        {QStringLiteral("DrCr"), QStringLiteral("C")},
                                        {QStringLiteral("Points"), points}});
    }
    // Goes through the three-argument column() that MemberEstate brings in from QueueEstate with a
    // using declaration. Without that, MemberEstate's own two-argument column() would hide it.
    QString status(int recID) const { return column(hq, recID, "Status"); }
    QString message(int recID) const { return column(hq, recID, "ReturnMsg"); }
};

// Starts with a space because it is appended straight after "WITH (NOLOCK)" or the last SET value,
// four times in kWriteBatch. It must stay defined above kWriteBatch: both are built at start-up in
// order of definition, and the batch copies this text.
const QString kDocKey =
    QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D1' AND [CO] = '05' AND "
                   "[SourceBranch] = '009'");

// The branch batch for member 4711 of addHQMember().
const QString kWriteBatch =
    QStringLiteral(
        "IF EXISTS ( SELECT [RecID] FROM POSVIPMembers WITH (NOLOCK) WHERE [VIPNo] = '4711' ) UPDATE "
        "POSVIPMembers SET [CO] = '05',[SourceBranch] = '009',[VIPCardNo] = 'C4711',[Name] = 'D''Arcy',"
        "[Title] = '',[Address1] = '',[Address2] = '',[Address3] = '',[Address4] = '',[PostCode] = '',"
        "[CellNo] = '',[Telephone] = '',[EMail] = '',[DateJoined] = '',[BirthDate] = '',[IDNo] = '',"
        "[Gender] = '',[Status] = '',[VIPPackCode] = '',[VIPGradeCode] = '',[DEBAccount] = '',"
        "[DTODate] = '2024/02/29',[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',[DTOMacID] = 'POS1',"
        "[VendorCardNo] = '' WHERE [VIPNo] = '4711' ELSE INSERT INTO POSVIPMembers ( [CO], [VIPNo], "
        "[SourceBranch], [VIPCardNo], [Name], [Title], [Address1], [Address2],  [Address3], [Address4], "
        "[PostCode], [CellNo], [Telephone], [EMail], [DateJoined],  [BirthDate], [IDNo], [Gender], [Status], "
        "[VIPPackCode], [VIPGradeCode],  [DEBAccount], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
        "[VendorCardNo]    ) VALUES ( '05','4711','009','C4711','D''Arcy',") +
    QStringLiteral("'',").repeated(17) +
    QStringLiteral(
        "'2024/02/29','09:00:00','TILL1','POS1','') ;\n"
        "INSERT INTO POSVIPMemCats ( [CO], [VIPNo], [VIPCatCode], [DTODate], [DTOTime], [DTOUser], "
        "[DTOMacID]    ) VALUES ( '01','4711','GOLD','2024/02/29','09:00:00','TILL1','POS1') ;\n"
        "INSERT INTO POSVIPMemCards ( [CO], [VIPNo], [OldCardNo], [NewCardNo], [SourceBranch], "
        "[DTODate], [DTOTime],  [DTOUser], [DTOMacID]    ) VALUES ( '01','4711','C0','C4711','009',"
        "'2024/02/29','09:00:00','TILL1','POS1') ;\n"
        "IF EXISTS ( SELECT RECID FROM POSVIPDocs WITH (NOLOCK)") +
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
        "VALUES ( '05','4711','009','INV','D1','2024/02/28','1234.5','3','0','0','0','0','0','0','0',"
        "'0','0','0','12') ;\n"
        "IF EXISTS ( SELECT [RECID] FROM POSVIPTxan WITH (NOLOCK)") +
    kDocKey +
    QStringLiteral(" ) UPDATE POSVIPTxan SET [TranDate] = '2024/02/28',[Details] = 'Sale ''A''',"
                   "[Reference] = 'R1',[DrCr] = 'C',[Points] = '12',[DTODate] = '2024/02/29',"
                   "[DTOTime] = '09:00:00',[DTOUser] = 'TILL1',[DTOMacID] = 'POS1'") +
    kDocKey +
    QStringLiteral(" ELSE INSERT INTO POSVIPTxan ( [CO], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], "
                   "[Reference], [DrCr],  [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                   "[SourceBranch]    ) VALUES ( '05','4711','2024/02/28','INV','Sale ''A''','D1','R1','C',"
                   "'12','2024/02/29','09:00:00','TILL1','POS1','009') ;");

// Head office is seeded once, and both cases expect the identical batch. The choice between insert
// and update is left to the IF EXISTS in the SQL, so the text does not depend on what the branch
// holds.
TEST_F(MemberDownloadTest, MemberIsInsertedOrOverwrittenWithHeadOfficesCompanyAndSourceBranch) {
    struct Case {
        const char *name;
        bool inBranch; // the branch already holds 4711 as 01/003 "Old"
    };
    addHQMember();
    for (const Case &c : {Case{"new in the branch", false}, Case{"known in the branch", true}}) {
        SCOPED_TRACE(c.name);
        // Empties the tables whose single row is checked below, so that the second case does not
        // find the rows written by the first.
        for (const char *table : {"POSVIPMembers", "POSVIPDocs", "POSVIPTxan"})
            estate::exec(store, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        if (c.inBranch)
            addRow(store, QStringLiteral("POSVIPMembers"),
                   memberRow(4711, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Old")));
        // Compared only when inBranch is set; in the other case the table has just been emptied
        // and there is no earlier row.
        const QVariant recIDBefore = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPMembers"));
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(message(id), QString());
        // Compares the whole text, double spaces included. Member, document and transaction carry
        // head office's company 05, categories and cards the trigger's 01. The 17 repeated blanks
        // in the member's insert are the columns from Title to DEBAccount, which memberRow() does
        // not fill.
        EXPECT_EQ(gData->vUpdSQL.text(), kWriteBatch);
        const QList<QVariantMap> members = rowsOf(store, QStringLiteral("POSVIPMembers"));
        // Has to be an ASSERT, since members[0] is read next and would be out of range on an empty
        // list.
        ASSERT_EQ(members.size(), 1);
        EXPECT_EQ(members[0].value("VIPNo").toInt(), 4711);
        EXPECT_EQ(members[0].value("CO").toString(), QStringLiteral("05"));
        EXPECT_EQ(members[0].value("SourceBranch").toString(), QStringLiteral("009"));
        EXPECT_EQ(members[0].value("Name").toString(), QStringLiteral("D'Arcy"));
        if (c.inBranch) {
            // An unchanged RecID shows that the row was updated in place and not deleted and
            // inserted again.
            EXPECT_EQ(members[0].value("RecID"), recIDBefore);
        }
        const QList<QVariantMap> docs = rowsOf(store, QStringLiteral("POSVIPDocs"));
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(docs[0].value("TotCostExcl").toDouble(), 1234.5);
        EXPECT_EQ(docs[0].value("TotCostIncl").toDouble(), 3.0);
        // The joined column also proves there is just one row: two would read "Sale 'A'|Sale 'A'".
        EXPECT_EQ(column(rowsOf(store, QStringLiteral("POSVIPTxan")), "Details"), QStringLiteral("Sale 'A'"));
    }
}

TEST_F(MemberDownloadTest, CategoriesAndCardsAreReplacedUnderTheTriggersCompany) {
    struct Case {
        const char *name;
        bool atHeadOffice; // head office holds GOLD and a card for 4711 under company 05
        // Expected branch rows in the form that describe builds: VIPNo:CO:code in RecID order,
        // joined by "|".
        const char *categories, *cards;
    };
    // The order matters: the second case deletes the head-office details and nothing puts them
    // back. In the first, 4711 changes from SILVER to GOLD under 01 although head office keeps it
    // under 05, and it follows 4712, which was seeded earlier. In the second, the old rows go and
    // nothing replaces them.
    const std::vector<Case> cases{
        {"head office has details", true, "4712:01:STAFF|4711:01:GOLD", "4712:01:|4711:01:C0"},
        {"head office has none", false, "4712:01:STAFF", "4712:01:"},
    };
    // A column without a value reads as empty text, so the card of 4712, seeded without card
    // numbers, becomes "4712:01:".
    const auto describe = [](const QList<QVariantMap> &rows, const char *code) {
        QStringList out;
        for (const QVariantMap &r : rows)
            out << r.value("VIPNo").toString() + QLatin1Char(':') + r.value("CO").toString() +
                       QLatin1Char(':') + r.value(QLatin1String(code)).toString();
        return out.join(QLatin1Char('|'));
    };
    addHQMember();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.atHeadOffice)
            for (const char *table : {"GSMVIPMemCats", "GSMVIPMemCards"})
                estate::exec(hq, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        for (const char *table : {"POSVIPMemCats", "POSVIPMemCards"})
            estate::exec(store, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // 4712 is a bystander whose rows must survive, which fails if the delete is not limited to
        // the trigger's account. The codes differ from head office's GOLD, so a leftover row
        // cannot pass for a downloaded one.
        for (int vipNo : {4712, 4711}) {
            addRow(store, QStringLiteral("POSVIPMemCats"),
                   {{QStringLiteral("CO"), QStringLiteral("01")},
                    {QStringLiteral("VIPNo"), vipNo},
                    {QStringLiteral("VIPCatCode"),
                     vipNo == 4711 ? QStringLiteral("SILVER") : QStringLiteral("STAFF")}});
            addRow(store, QStringLiteral("POSVIPMemCards"),
                   {{QStringLiteral("CO"), QStringLiteral("01")}, {QStringLiteral("VIPNo"), vipNo}});
        }
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        // Having no categories or cards at head office is not an error; only a missing member row
        // or a failed read ends in status 2.
        EXPECT_EQ(status(id), QStringLiteral("9"));
        EXPECT_EQ(describe(rowsOf(store, QStringLiteral("POSVIPMemCats")), "VIPCatCode"),
                  QLatin1String(c.categories));
        EXPECT_EQ(describe(rowsOf(store, QStringLiteral("POSVIPMemCards")), "OldCardNo"),
                  QLatin1String(c.cards));
    }
}

TEST_F(MemberDownloadTest, DocumentsAndTransactionsAreUpdatedOnAllFiveKeyValuesOnly) {
    struct Case {
        const char *name;
        const char *keyColumn; // the column in which the branch row differs; null: the same key
        // A QVariant because VIPNo is seeded as a number and the other key columns as text. Unused
        // for the same key.
        QVariant value;
    };
    // Each case after the first changes exactly one key column. If the job's WHERE left that
    // column out, it would overwrite the branch's own row instead of adding a second one.
    const std::vector<Case> cases{
        {"same key", nullptr, {}},
        {"other member", "VIPNo", 4712},
        {"other type", "TxTp", QStringLiteral("CRN")},
        {"other number", "DocNo", QStringLiteral("D2")},
        {"other company", "CO", QStringLiteral("01")},
        {"other source branch", "SourceBranch", QStringLiteral("003")},
    };
    addHQMember();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"POSVIPDocs", "POSVIPTxan"})
            estate::exec(store, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        QVariantMap key = docKey();
        // Replaces the value already in the copied key. For "other type" the branch row becomes
        // 4711/CRN/D1/05/009, beside head office's 4711/INV/D1/05/009.
        if (c.keyColumn)
            key.insert(QLatin1String(c.keyColumn), c.value);
        // The 1s and "old" differ from head office's 1234.5, 3, 12 and "Sale 'A'", so an overwrite
        // shows in the values.
        addRow(store, QStringLiteral("POSVIPDocs"), document(key, 1, 1, 1));
        addRow(store, QStringLiteral("POSVIPTxan"), transaction(key, QStringLiteral("old"), 1));
        // Each table holds just the row added above, so no WHERE is needed. The ids are taken
        // before the run, to find the same rows again afterwards.
        const QVariant docRecID = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPDocs"));
        const QVariant txanRecID = estate::scalar(store, QStringLiteral("SELECT RecID FROM POSVIPTxan"));
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("9"));
        const QString headOfficeKey = QStringLiteral(
            "WHERE VIPNo = 4711 AND TxTp = 'INV' AND DocNo = 'D1' AND CO = '05' AND SourceBranch = '009'");
        const QList<QVariantMap> docs = rowsOf(store, QStringLiteral("POSVIPDocs"), headOfficeKey);
        const QList<QVariantMap> txan = rowsOf(store, QStringLiteral("POSVIPTxan"), headOfficeKey);
        ASSERT_EQ(docs.size(), 1);
        ASSERT_EQ(txan.size(), 1);
        EXPECT_EQ(docs[0].value("TotCostExcl").toDouble(), 1234.5);
        EXPECT_EQ(docs[0].value("Points").toInt(), 12);
        EXPECT_EQ(txan[0].value("Details").toString(), QStringLiteral("Sale 'A'"));
        EXPECT_EQ(txan[0].value("Points").toInt(), 12);
        // With a different key there are two rows, the branch's own and the inserted one. With the
        // same key the single row was updated.
        EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPDocs")).size(), c.keyColumn ? 2 : 1);
        EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPTxan")).size(), c.keyColumn ? 2 : 1);
        if (c.keyColumn) {
            // The branch's own row is left as it was.
            EXPECT_EQ(
                estate::scalar(store, QStringLiteral("SELECT TotCostExcl FROM POSVIPDocs WHERE RecID = %1")
                                          .arg(docRecID.toInt()))
                    .toDouble(),
                1.0);
            EXPECT_EQ(estate::scalar(store, QStringLiteral("SELECT Details FROM POSVIPTxan WHERE RecID = %1")
                                                .arg(txanRecID.toInt()))
                          .toString(),
                      QStringLiteral("old"));
        } else {
            EXPECT_EQ(docs[0].value("RecID"), docRecID);
            EXPECT_EQ(txan[0].value("RecID"), txanRecID);
        }
    }
}

// addHQMember() is not called, so the member read succeeds but finds no row.
TEST_F(MemberDownloadTest, MemberMissingAtHeadOfficeFailsAndLeavesTheBranchAlone) {
    addRow(store, QStringLiteral("POSVIPMemCats"),
           {{QStringLiteral("VIPNo"), 4711}, {QStringLiteral("VIPCatCode"), QStringLiteral("GOLD")}});
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Member Download FAILED: [VIPVMX] - Source Data not Found"));
    // Skips the first four log entries and compares the next two, which fixes their order: the
    // account is logged before the failed lookup.
    EXPECT_EQ(
        log().mid(4, 2),
        (QStringList{entry(lmtInformation, ldNone, QStringLiteral("[VIPVMX] - Account No: 4711")),
                     entry(lmtInformation, ldNone, QStringLiteral("[VIPVMX] - Source Data not Found"))}));
    // The old category is still there, so the delete comes only after the member has been found.
    // The empty vUpdSQL shows that no statement was prepared either.
    EXPECT_EQ(rowsOf(store, QStringLiteral("POSVIPMemCats")).size(), 1);
    EXPECT_TRUE(gData->vUpdSQL.isEmpty());
}

TEST_F(MemberDownloadTest, ReadErrorsAreLoggedWithTheirTablesTextThenReportedAsNotFound) {
    // Tables dropped from the last read back: each run stops at the table just dropped.
    struct Case {
        const char *table, *errorText;
    };
    // Listed in the reverse of the order in which the job reads the tables. Dropping GSMVIPMembers
    // first would end every later run there and the other texts would never appear. The trailing
    // space in the first three texts is part of the comparison.
    const std::vector<Case> cases{
        {"GSMVIPTxan", "SQL Error Reading : GSMVIPTxan "},
        {"GSMVIPDocs", "SQL Error Reading : GSMVIPDocs "},
        {"GSMVIPMemCards", "SQL Error Reading : GSMVIPMemCards "},
        {"GSMVIPMemCats", "SQL Error Reading : GSMVIPMemCats"},
        {"GSMVIPMembers", "SQL Error Reading : GSMVIPMembers"},
    };
    addHQMember();
    addRow(store, QStringLiteral("POSVIPMemCats"),
           {{QStringLiteral("VIPNo"), 4711}, {QStringLiteral("VIPCatCode"), QStringLiteral("KEPT")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        estate::exec(hq, QStringLiteral("DROP TABLE ") + QLatin1String(c.table));
        // Without this, indexOf() below would find the "not Found" line of an earlier case and
        // check the wrong read error.
        host.logLines.clear();
        const int id = addHQTrigger();

        sicssVIP_HQ_Triggers();

        EXPECT_EQ(status(id), QStringLiteral("2"));
        EXPECT_EQ(message(id),
                  QStringLiteral("VIP Member Download FAILED: [VIPVMX] - Source Data not Found"));
        const QStringList lines = log();
        const qsizetype at =
            lines.indexOf(entry(lmtInformation, ldNone, QStringLiteral("[VIPVMX] - Source Data not Found")));
        // Covers two situations: -1 when the line is missing, and 0 when nothing precedes it,
        // which would put at - 1 out of range.
        ASSERT_GT(at, 0);
        const QString readError =
            entry(lmtInformation, ldNone, QLatin1String(c.errorText) + QLatin1Char('\r'));
        // The database's own wording follows the carriage return and is not fixed here. The size
        // check only requires that some text is there.
        EXPECT_TRUE(lines[at - 1].startsWith(readError)) << lines[at - 1].toStdString();
        EXPECT_GT(lines[at - 1].size(), readError.size());
        // Holds even when the last read, GSMVIPTxan, is the one that fails, so the job finishes
        // its reads before it deletes anything.
        EXPECT_EQ(column(rowsOf(store, QStringLiteral("POSVIPMemCats")), "VIPCatCode"),
                  QStringLiteral("KEPT"));
    }
}

TEST_F(MemberDownloadTest, AFailedWriteKeepsTheMemberAndItsDetailsAndReportsTheBatch) {
    addHQMember();
    addRow(store, QStringLiteral("POSVIPMembers"),
           memberRow(4711, QStringLiteral("01"), QStringLiteral("003"), QStringLiteral("Old")));
    addRow(store, QStringLiteral("POSVIPMemCats"),
           {{QStringLiteral("VIPNo"), 4711}, {QStringLiteral("VIPCatCode"), QStringLiteral("SILVER")}});
    // The transaction insert is the last statement of the batch, so the member, category, card and
    // document statements come before the failure and have something to undo.
    refuseInserts(store, "POSVIPTxan", "txan refused");
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Member Download FAILED: [VIPVMX] - Failed to add data"));
    // On a failed write the job leaves the complete batch in this file, not just the statement
    // that was refused.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")), kWriteBatch);
    EXPECT_EQ(estate::scalar(store, QStringLiteral("SELECT Name FROM POSVIPMembers")).toString(),
              QStringLiteral("Old"));
    // SILVER was removed by the delete that precedes the batch. Finding it again shows that delete
    // and batch are undone together; a rollback of the batch alone would leave the member without
    // categories.
    EXPECT_EQ(column(rowsOf(store, QStringLiteral("POSVIPMemCats")), "VIPCatCode"), QStringLiteral("SILVER"));
    EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPDocs")).isEmpty());
}

TEST_F(MemberDownloadTest, AFailedDeleteFailsTheJobAndLeavesTheBranchAsItWas) {
    addHQMember();
    // The row is needed for the failure itself: the trigger below fires per deleted row, so on an
    // empty table the delete would succeed.
    addRow(store, QStringLiteral("POSVIPMemCats"),
           {{QStringLiteral("VIPNo"), 4711}, {QStringLiteral("VIPCatCode"), QStringLiteral("SILVER")}});
    estate::exec(store, QStringLiteral("CREATE TRIGGER KeepCategories BEFORE DELETE ON POSVIPMemCats "
                                       "BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
    const int id = addHQTrigger();

    sicssVIP_HQ_Triggers();

    // The file holds the two deletes as one text and none of the inserts, so the job stops before
    // it runs the write batch.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")),
              QStringLiteral("DELETE FROM POSVIPMemCats  WHERE VIPNo = '4711' ;\n"
                             "DELETE FROM POSVIPMemCards  WHERE VIPNo = '4711' ;"));
    EXPECT_TRUE(log().contains(
        entry(lmtInformation, ldNone, QStringLiteral("[VIPVMX] - Failed to delete old data"))));
    EXPECT_EQ(column(rowsOf(store, QStringLiteral("POSVIPMemCats")), "VIPCatCode"), QStringLiteral("SILVER"));
    // No member row was added, although head office had complete data for one.
    EXPECT_TRUE(rowsOf(store, QStringLiteral("POSVIPMembers")).isEmpty());
    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Member Download FAILED: [VIPVMX] - Failed to delete old data"));
}

} // namespace
