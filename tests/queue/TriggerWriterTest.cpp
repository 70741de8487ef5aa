/*
 * Checks the SVRTrig writer at two levels: the text of a single INSERT, and the fan-out that
 * queues such rows at head office for the other active stores. The TriggerWriterTest cases set
 * svr_ fields, call svrtrig_Write_Trigger and read back svr_ReturnSQL and svr_ReturnMsg. The
 * StoreFanOutTest cases fill POSVIPStores in the store database, run the fan-out and read SVRTrig
 * in hq. The svr_ and sysh_ records are globals that outlive a call, so a test must set or clear
 * the fields it depends on. Expected dates, times, user and machine are the values fixed in
 * QueueEstate::SetUp.
 */
#include "db/SqlBatch.h"
#include "queue/QueueEstate.h"
#include "queue/SysSvrTrig.h"
#include "queue/SysTrigRecords.h"

#include <QFile>
#include <QRegularExpression>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class TriggerWriterTest : public QueueEstate {};

// The statement is compared character by character, so spacing and brackets count as much as
// column order. RecID is not in the list: the database assigns it. A column added to the writer
// needs a change here and one more value in both expected lists below.
const QString kColumns = QStringLiteral(
    "INSERT INTO SVRTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], "
    "[PriceCode], "
    "[Account], [SubAccount], [DocNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime], [CreateUser], "
    "[CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID], [ReturnMsg], [SAPRetnCode], "
    "[SAPRetnMsg], [SAPKey], [APIRequest], [APIResponse] ) VALUES ( ");

TEST_F(TriggerWriterTest, InsertStatementHoldsEveryValueQuotedInColumnOrder) {
    // The expected text also covers the columns that stay blank, so values left in the globals by
    // an earlier test would break the comparison.
    svrtrig_InitVars();
    svr_CO = QStringLiteral("01");
    svr_Branch = QStringLiteral("003");
    svr_TxTp = QStringLiteral("VIPVMX");
    svr_Account = QStringLiteral("4711");
    // These two fields are filled on purpose: the statement must still end in blanks for
    // APIRequest and APIResponse.
    svr_APIRequest = QStringLiteral("never written");
    svr_APIResponse = QStringLiteral("never written");
    ASSERT_TRUE(svrtrig_Write_Trigger());
    // The leading '0' is the pending status, which the test never sets. The date must come from
    // the server clock and the time from the machine clock; had the machine supplied both,
    // 1999/12/31 would appear here.
    EXPECT_EQ(svr_ReturnSQL,
              kColumns + QStringLiteral("'0','01','003','VIPVMX','','','','','4711','','','','','',"
                                        "'2024/03/01','10:15:00','SYSTEM','PC01','','','','','','',"
                                        "'','','','')"));

    // Every key field lands in its own column, quotes doubled.
    svr_StockCode = QStringLiteral("S'1");
    svr_LinkCode = QStringLiteral("L");
    svr_Description1 = QStringLiteral("D");
    svr_PriceCode = QStringLiteral("P");
    svr_Account = QStringLiteral("O'Neil");
    svr_SubAccount = QStringLiteral("SA");
    svr_DocNo = QStringLiteral("DOC9");
    svr_Text1 = QStringLiteral("T1");
    svr_Text2 = QStringLiteral("T2");
    svr_Text3 = QStringLiteral("T3");
    // There is no svrtrig_InitVars between the two calls. CO, Branch and TxTp are expected again
    // in the second statement, so a successful write must leave the record as it was.
    ASSERT_TRUE(svrtrig_Write_Trigger());
    EXPECT_EQ(svr_ReturnSQL,
              kColumns + QStringLiteral("'0','01','003','VIPVMX','S''1','L','D','P','O''Neil','SA',"
                                        "'DOC9','T1','T2','T3','2024/03/01','10:15:00','SYSTEM',"
                                        "'PC01','','','','','','','','','','')"));
    // Running the statement proves what the text comparison cannot: 'O''Neil' is valid SQL and
    // reads back as O'Neil. It is the first row in this hq queue, hence RecID 1 below.
    estate::exec(hq, svr_ReturnSQL);
    const QVariantMap row = trig(hq, 1);
    EXPECT_EQ(row.value("Account").toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(row.value("StockCode").toString(), QStringLiteral("S'1"));
    // Blank in the stored row too, although svr_APIRequest has held text since before the first
    // call.
    EXPECT_EQ(row.value("APIRequest").toString(), QString());
}

// The codes are checked in the order company, branch, transaction type, and only the first blank
// one is reported.
TEST_F(TriggerWriterTest, ValidationStopsAtTheFirstBlankCode) {
    struct Case {
        const char *co, *branch, *txTp;
        bool valid;
        const char *message;
    };
    // Blank includes spaces and tabs, as in " \t" for the branch. The second row has all three
    // codes empty yet names only the company. The valid row expects the old message, because
    // success does not touch svr_ReturnMsg.
    const std::vector<Case> cases{
        {"01", "003", "VIPVMX", true, "earlier message"},
        {"", "", "", false, "Company Code is Blank"},
        {"  ", "003", "VIPVMX", false, "Company Code is Blank"},
        {"01", "", "", false, "Branch Code is Blank"},
        {"01", " \t", "VIPVMX", false, "Branch Code is Blank"},
        {"01", "003", "   ", false, "Transaction Type is Blank"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.co) + "/" + c.branch + "/" + c.txTp);
        svrtrig_InitVars();
        svr_CO = QString::fromLatin1(c.co);
        svr_Branch = QString::fromLatin1(c.branch);
        svr_TxTp = QString::fromLatin1(c.txTp);
        // Both markers must be set after svrtrig_InitVars, which empties these two fields as well.
        svr_ReturnMsg = QStringLiteral("earlier message");
        svr_ReturnSQL = QStringLiteral("earlier statement");
        EXPECT_EQ(svrtrig_Write_Trigger(), c.valid);
        EXPECT_EQ(svr_ReturnMsg, QString::fromLatin1(c.message));
        // A rejected record leaves the previous statement in svr_ReturnSQL. A caller must
        // therefore test the return value before running it, or it would run the earlier INSERT
        // again.
        if (c.valid)
            EXPECT_TRUE(svr_ReturnSQL.startsWith(kColumns));
        else
            EXPECT_EQ(svr_ReturnSQL, QStringLiteral("earlier statement"));
    }
}

// Clearing is only proven for the fields in the map, so the map is first checked against the
// header and the queue table.
TEST_F(TriggerWriterTest, InitVarsEmptiesEveryFieldOfTheRecord) {
    const std::map<QString, QString *> fields{{u"CO"_s, &svr_CO},
                                              {u"Branch"_s, &svr_Branch},
                                              {u"TxTp"_s, &svr_TxTp},
                                              {u"StockCode"_s, &svr_StockCode},
                                              {u"LinkCode"_s, &svr_LinkCode},
                                              {u"Description1"_s, &svr_Description1},
                                              {u"PriceCode"_s, &svr_PriceCode},
                                              {u"Account"_s, &svr_Account},
                                              {u"SubAccount"_s, &svr_SubAccount},
                                              {u"DocNo"_s, &svr_DocNo},
                                              {u"Text1"_s, &svr_Text1},
                                              {u"Text2"_s, &svr_Text2},
                                              {u"Text3"_s, &svr_Text3},
                                              {u"APIRequest"_s, &svr_APIRequest},
                                              {u"APIResponse"_s, &svr_APIResponse},
                                              {u"ReturnMsg"_s, &svr_ReturnMsg},
                                              {u"ReturnSQL"_s, &svr_ReturnSQL},
                                              {u"SAPKey"_s, &svr_SAPKey}};
    // The record as its header declares it: a field added there must be added here too.
    QFile header(QStringLiteral(KORVANE_SOURCE_DIR "/src/queue/SysSvrTrig.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    QStringList declared;
    // Picks up only declarations of exactly this form: "inline QString svr_CO;" gives CO.
    for (const auto &m : QRegularExpression(QStringLiteral(R"(inline QString svr_(\w+);)"))
                             .globalMatch(QString::fromUtf8(header.readAll())))
        declared << m.captured(1);
    QStringList known;
    for (const auto &[name, field] : fields)
        known << name;
    // The map iterates in key order, so the names from the header are sorted the same way before
    // the lists are compared.
    declared.sort();
    EXPECT_EQ(declared, known);
    // Every field but the statement is a column of the queue table.
    QStringList columns;
    for (const auto &row : estate::rows(store, u"PRAGMA table_info(SVRTrig)"_s))
        columns << row.value(u"name"_s).toString();
    for (const auto &[name, field] : fields) {
        if (name != u"ReturnSQL"_s) {
            EXPECT_TRUE(columns.contains(name)) << name.toStdString();
        }
    }

    // Every field is filled first; otherwise a field that svrtrig_InitVars forgot could pass just
    // because it was already empty.
    for (const auto &[name, field] : fields)
        *field = u"x"_s;
    svrtrig_InitVars();
    for (const auto &[name, field] : fields)
        EXPECT_TRUE(field->isEmpty()) << name.toStdString();
}

// Fixture for the fan-out, with 01/003 as the store where the change originated. That store must
// not receive its own change back, so the fan-out compares the listed stores with sysh_CO and
// sysh_Branch.
class StoreFanOutTest : public QueueEstate {
protected:
    void SetUp() override {
        QueueEstate::SetUp();
        sysh_CO = QStringLiteral("01");
        sysh_Branch = QStringLiteral("003");
    }
    // The arguments go into the SQL unescaped, so they must not contain a single quote. Status "A"
    // marks an active store.
    void addStore(const QString &co, const QString &branch, const QString &status = QStringLiteral("A")) {
        estate::exec(store, QStringLiteral("INSERT INTO POSVIPStores (CO, COName, Branch, BRName, Status) "
                                           "VALUES ('%1', 'Co', '%2', 'Br', '%3')")
                                .arg(co, branch, status));
    }
    // "CO/Branch" of every head-office trigger, in RecID order.
    QStringList addressees() const {
        QStringList out;
        for (const QVariantMap &r :
             estate::rows(hq, QStringLiteral("SELECT CO, Branch FROM SVRTrig ORDER BY RecID")))
            out << r.value("CO").toString() + QLatin1Char('/') + r.value("Branch").toString();
        return out;
    }
    // Stands for the member upload, which passes an account but no document number or stock code.
    // sysh_Account is read at the moment of the call, so set it first. The last argument is the
    // routine name under which errors are reported.
    static bool memberFanOut() {
        return svrtrig_Write_BranchTriggers(QStringLiteral("VIPVMX"), sysh_Account, QString(), QString(),
                                            QStringLiteral("vipmemup_Write_BranchTriggers"));
    }
};

TEST_F(StoreFanOutTest, FortyOtherStoresReceiveOnePendingTriggerEachInStoreOrder) {
    // Inserted out of order: the list is read in CO, Branch order.
    QStringList expected;
    // Two companies with twenty branches each make the forty stores. Codes are padded to two
    // digits so that text order equals numeric order: B02 sorts before B10.
    for (int co = 2; co >= 1; --co)
        for (int b = 20; b >= 1; --b)
            addStore(QStringLiteral("%1").arg(co, 2, 10, QLatin1Char('0')),
                     QStringLiteral("B%1").arg(b, 2, 10, QLatin1Char('0')));
    // The originating store is listed as well, so 41 stores are active and 40 are expected. Its
    // code 003 is distinct from B03, which does get a trigger.
    addStore(QStringLiteral("01"), QStringLiteral("003"));
    for (int co = 1; co <= 2; ++co)
        for (int b = 1; b <= 20; ++b)
            expected
                << QStringLiteral("%1/B%2").arg(co, 2, 10, QLatin1Char('0')).arg(b, 2, 10, QLatin1Char('0'));

    // The quote checks that escaping survives the whole path through the batch into the
    // head-office row.
    sysh_Account = QStringLiteral("47'11");
    sysh_DocNo = QStringLiteral("D1");
    ASSERT_TRUE(svrtrig_Write_BranchTriggers(QStringLiteral("VIPVRX"), sysh_Account, sysh_DocNo,
                                             QStringLiteral("POSVRR"),
                                             QStringLiteral("vipvrrup_Write_BranchTriggers")));
    EXPECT_EQ(addressees(), expected);
    for (const QVariantMap &r : estate::rows(hq, QStringLiteral("SELECT * FROM SVRTrig"))) {
        EXPECT_EQ(r.value("Status").toString(), QStringLiteral("0"));
        EXPECT_EQ(r.value("TxTp").toString(), QStringLiteral("VIPVRX"));
        EXPECT_EQ(r.value("Account").toString(), QStringLiteral("47'11"));
        EXPECT_EQ(r.value("DocNo").toString(), QStringLiteral("D1"));
        EXPECT_EQ(r.value("StockCode").toString(), QStringLiteral("POSVRR"));
        EXPECT_EQ(r.value("CreateDate").toString(), QStringLiteral("2024/03/01"));
        EXPECT_EQ(r.value("CreateTime").toString(), QStringLiteral("10:15:00"));
        EXPECT_EQ(r.value("CreateUser").toString(), QStringLiteral("SYSTEM"));
        EXPECT_EQ(r.value("CreateMacID").toString(), QStringLiteral("PC01"));
        // SAPKey is missing from this list because the fan-out fills it, as checked below.
        for (const char *empty :
             {"LinkCode", "Description1", "PriceCode", "SubAccount", "Text1", "Text2", "Text3", "ProcessDate",
              "ProcessTime", "ProcessUser", "ProcessMacID", "ReturnMsg", "SAPRetnCode", "SAPRetnMsg",
              "APIRequest", "APIResponse"})
            EXPECT_EQ(r.value(QLatin1String(empty)).toString(), QString()) << empty;
        // The upload the trigger answers, by which a run again finds it.
        EXPECT_EQ(r.value("SAPKey").toString(), svrtrig_Origin());
    }
    // One batch, one transaction: the runner's holder carries all forty inserts.
    EXPECT_EQ(gData->remUpdSQL.text().count(QStringLiteral("INSERT INTO SVRTrig")), 40);
    EXPECT_TRUE(gSQL.isEmpty());
}

TEST_F(StoreFanOutTest, StoreSelectionAndSkipRules) {
    struct Store {
        const char *co, *branch, *status;
    };
    struct Case {
        const char *name;
        std::vector<Store> stores;
        QStringList addressed;
    };
    // A store is left out as the originator only if company and branch both match, so 02/003 is
    // still addressed. An empty status counts as inactive, just like "I".
    const std::vector<Case> cases{
        {"only the originating branch", {{"01", "003", "A"}}, {}},
        {"same branch code under another company",
         {{"01", "003", "A"}, {"02", "003", "A"}},
         {QStringLiteral("02/003")}},
        {"another branch of the same company",
         {{"01", "003", "A"}, {"01", "004", "A"}},
         {QStringLiteral("01/004")}},
        {"inactive stores receive nothing",
         {{"01", "004", "I"}, {"01", "005", ""}, {"01", "006", "A"}},
         {QStringLiteral("01/006")}},
        // "" and "  " are one key, as on the server: the blank-only branch sits in another company.
        {"a store with a blank branch is skipped alone",
         {{"01", "", "A"}, {"02", "  ", "A"}, {"01", "004", "A"}, {"", "009", "A"}},
         {QStringLiteral("01/004")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        estate::exec(store, QStringLiteral("DELETE FROM POSVIPStores"));
        estate::exec(hq, QStringLiteral("DELETE FROM SVRTrig"));
        for (const Store &s : c.stores)
            addStore(QString::fromLatin1(s.co), QString::fromLatin1(s.branch), QString::fromLatin1(s.status));
        sysh_Account = QStringLiteral("4711");
        // True even when nobody is addressed: a list holding only the originating store is a
        // normal result, unlike the empty list after the loop.
        EXPECT_TRUE(memberFanOut());
        EXPECT_EQ(addressees(), c.addressed);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(host.dialogs.empty());
    }
    // Not even the originating store listed: the change would reach no one.
    estate::exec(store, QStringLiteral("DELETE FROM POSVIPStores"));
    estate::exec(hq, QStringLiteral("DELETE FROM SVRTrig"));
    // This is the type of the trigger being processed and appears as the prefix of the message.
    // The type to be written, VIPVMX, is a separate argument.
    sysh_TxTp = QStringLiteral("VIPVMA");
    EXPECT_FALSE(memberFanOut());
    EXPECT_EQ(sysh_ReturnMsg,
              QStringLiteral("[VIPVMA] - No active store in POSVIPStores: the change reaches no other store"));
    EXPECT_EQ(addressees(), QStringList());
}

TEST_F(StoreFanOutTest, EachUploadWritesItsOwnKeys) {
    struct Case {
        const char *txTp, *account, *docNo, *stockCode;
    };
    addStore(QStringLiteral("01"), QStringLiteral("004"));
    for (const Case &c : {Case{"VIPVMX", "4711", "", ""}, Case{"VIPVRX", "4711", "R-1", "POSVRR"},
                          Case{"GSMVRI", "4711", "IR-2", ""}}) {
        SCOPED_TRACE(c.txTp);
        estate::exec(hq, QStringLiteral("DELETE FROM SVRTrig"));
        ASSERT_TRUE(svrtrig_Write_BranchTriggers(QLatin1String(c.txTp), QLatin1String(c.account),
                                                 QLatin1String(c.docNo), QLatin1String(c.stockCode),
                                                 QStringLiteral("routine")));
        // If no row was written, value(0) yields an empty map and the TxTp comparison fails
        // instead of the test crashing.
        const QVariantMap r = estate::rows(hq, QStringLiteral("SELECT * FROM SVRTrig")).value(0);
        EXPECT_EQ(r.value("TxTp").toString(), QLatin1String(c.txTp));
        EXPECT_EQ(r.value("Account").toString(), QLatin1String(c.account));
        EXPECT_EQ(r.value("DocNo").toString(), QLatin1String(c.docNo));
        EXPECT_EQ(r.value("StockCode").toString(), QLatin1String(c.stockCode));
    }
}

TEST_F(StoreFanOutTest, FailedBatchLeavesNoTriggerOfTheFanOut) {
    for (const char *branch : {"004", "005", "006"})
        addStore(QStringLiteral("01"), QLatin1String(branch));
    // RAISE(ABORT) undoes only the refused insert and keeps the transaction open. Stores 004 and
    // 005 come first in store order, so the zero count below holds only if the batch runner rolls
    // their rows back.
    estate::exec(
        hq, QStringLiteral("CREATE TRIGGER RefuseBranch006 BEFORE INSERT ON SVRTrig WHEN NEW.Branch = '006' "
                           "BEGIN SELECT RAISE(ABORT, 'branch 006 refused'); END"));
    sysh_Account = QStringLiteral("4711");
    EXPECT_FALSE(memberFanOut());
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT COUNT(*) FROM SVRTrig")).toInt(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("SQL Error\r")));
    // The error file keeps the whole batch, including the two inserts accepted before the failure.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT"))
                  .count(QStringLiteral("INSERT INTO SVRTrig")),
              3);
}

TEST_F(StoreFanOutTest, UnreadableStoreListIsReportedUnderTheCallersRoutine) {
    addStore(QStringLiteral("01"), QStringLiteral("004"));
    estate::exec(store, QStringLiteral("DROP TABLE POSVIPStores"));
    EXPECT_FALSE(memberFanOut());
    // A failed read of the store list goes to the error dialog, whereas the failed batch above
    // goes to a message. The size is asserted because the next lines index the first entry.
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
    EXPECT_TRUE(
        host.dialogs[0].message.startsWith(QStringLiteral("\rSQL Error on Table: POSVIPStores :-\r")));
    EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("vipmemup_Write_BranchTriggers"));
    // The failure must not leave this query active, and no trigger may have been queued.
    EXPECT_FALSE(gData->vLoadQuery1.isActive());
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT COUNT(*) FROM SVRTrig")).toInt(), 0);
}

TEST_F(StoreFanOutTest, StoreWalkServesACallerThatBuildsItsOwnStatements) {
    addStore(QStringLiteral("01"), QStringLiteral("003"));
    addStore(QStringLiteral("01"), QStringLiteral("002"));
    addStore(QStringLiteral("00"), QStringLiteral("009"));
    // Opening the list is a separate step that must succeed before the walk, which takes only the
    // callback.
    ASSERT_TRUE(svrtrig_Open_Stores(QStringLiteral("vipdocup_Write_BranchTriggers")));
    QStringList visited;
    svrtrig_For_Other_Stores([&](const QString &co, const QString &branch) { visited << co + '/' + branch; });
    // The walk itself applies the order and the skip: 01/003 is left out and 00/009 comes first
    // although it was inserted last.
    EXPECT_EQ(visited, (QStringList{QStringLiteral("00/009"), QStringLiteral("01/002")}));
}

} // namespace
