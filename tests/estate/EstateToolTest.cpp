/*
 * Builds a small two-store estate in a temporary folder and checks it from outside: its files, row
 * counts, member numbers, queued triggers and text report. The first fixture queries the database
 * files directly and fixes the clock, so dated rows come out the same on every run. The second
 * hands the same kind of estate to the service's own routines, which share global state, so its
 * order is fixed: settings file, common database, then connect, work and close for each service
 * row. The demo triggers in SVRTrig link the tests: they are counted, matched to the rows they
 * name, reported, and at last run through the queue passes.
 */
#include "common/SysFuncGlobal.h"
#include "common/SysLoadData.h"
#include "common/SysMachine.h"
#include "db/SqlValues.h"
#include "db/SysSettings.h"
#include "db/platform/PlatformSettings.h"
#include "estate/DemoScenario.h"
#include "estate/EstateCreate.h"
#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"
#include "estate/EstateReport.h"
#include "queue/SysICSSVIPControl.h"
#include "support/Estate.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A small estate: two stores of three members each.
estate::EstateOptions smallOptions(bool demo) {
    // Several expected values below follow from these numbers: two stores of three members give 6
    // members at head office, and the interval 4 comes back as RunInterval0 in the service rows.
    // Changing one here means changing the tables and report lines too.
    estate::EstateOptions options;
    options.stores = 2;
    options.members = 3;
    options.interval = 4;
    options.demo = demo;
    options.schemaDir = estate::defaultSchemaDir();
    return options;
}

// Fixture for tests that look only at what the estate tool writes. Each test gets a fresh fixture
// object, and with it an empty folder of its own.
class EstateToolTest : public ::testing::Test {
protected:
    // Estates are dated by the machine clock the tests set, not by the day the test runs.
    void SetUp() override {
        // One second before midnight on a leap day, so a slip of a second or a wrong month length
        // would change the date. The demo member's DateJoined of 2024/02/29 comes from this value.
        // The lambdas capture it by copy because they are called after SetUp has returned.
        const QDateTime now(QDate(2024, 2, 29), QTime(23, 59, 59));
        gMachineClock = [now] { return now; };
        gEmbeddedClock = [now] { return now; };
    }
    void TearDown() override {
        // Both clocks are globals that outlive the fixture, so they are cleared to keep this fixed
        // time out of tests that run later in the same program.
        gMachineClock = nullptr;
        gEmbeddedClock = nullptr;
    }
    // The folder name is fixed, so a test can call this once: a second createEstate on the same
    // path throws, as the test for occupied folders shows.
    QString create(bool demo) {
        const QString path = tmp.filePath(u"estate"_s);
        estate::createEstate(path, smallOptions(demo));
        return path;
    }
    static QString db(const QString &estate, const QString &file) { return QDir(estate).filePath(file); }
    // Opens the database anew for the one query, so each call sees what is in the file at that
    // moment and holds no connection between calls. The values are bound to the question marks in
    // order.
    static qint64 count(const QString &path, const QString &sql, const QVariantList &values = {}) {
        return estate::Database(path).scalar(sql, values).toLongLong();
    }

    // Deletes the folder and everything in it when the fixture is destroyed, so databases must be
    // closed by then.
    QTemporaryDir tmp;
};

// The report's section for one database: from its title line to the next blank line.
QString section(const QString &report, const QString &title) {
    // The leading newline ties the title to the start of a line, so a title on the very first line
    // of the report would not be found. The title is only a prefix: "Member" also finds "Member
    // 100004", and the first match wins.
    const qsizetype start = report.indexOf(u"\n"_s + title);
    if (start < 0)
        return {};
    // The last section has no blank line after it; the length -1 then makes mid take everything to
    // the end. Otherwise the length leaves out both newlines: with the title's newline at 1 and
    // the blank line found at 9, mid(2, 7) returns characters 2 to 8.
    const qsizetype end = report.indexOf(u"\n\n"_s, start + 1);
    return report.mid(start + 1, end < 0 ? -1 : end - start - 1);
}

// The pattern is a regular expression that must cover a whole line, since the multiline option
// lets ^ and $ match at each line. In the callers " +" therefore means one or more spaces, which
// takes in the report's column padding, and literal text with special characters has to be escaped
// first. An alternation needs its own group, or the anchors would bind to its outer branches only.
bool hasLine(const QString &text, const QString &pattern) {
    return QRegularExpression(u"^"_s + pattern + u"$"_s, QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

TEST_F(EstateToolTest, CreatesTheSettingsFileAndOneDatabaseForEachPart) {
    const QString estate = create(false);
    for (const QString &file :
         {u"Korvane.ini"_s, u"common.db"_s, u"hq.db"_s, u"store01.db"_s, u"store02.db"_s})
        EXPECT_TRUE(QFileInfo(db(estate, file)).isFile()) << file.toStdString();
    // Two stores were asked for, so a third file would mean the store loop ran too far.
    EXPECT_FALSE(QFileInfo::exists(db(estate, u"store03.db"_s)));

    const auto services =
        estate::rows(db(estate, u"common.db"_s), u"SELECT * FROM vcServicesIC ORDER BY RecID"_s);
    // Must be an ASSERT: the loop below indexes rows 0 and 1, and going on with fewer rows would
    // read past the end of the list.
    ASSERT_EQ(services.size(), 2);
    // Relies on RecID order matching store order: row 0 is store 1 and must name store01.db, row 1
    // is store 2 and must name store02.db. Both point to the same hq.db. The databases are stored
    // as bare file names, without a folder.
    for (int i = 0; i < 2; ++i) {
        const QVariantMap &row = services[i];
        EXPECT_EQ(row[u"Suite"_s].toString(), u"KORVANE"_s);
        EXPECT_EQ(row[u"SvrName"_s].toString(), u"PLOXARD"_s);
        EXPECT_EQ(row[u"CO"_s].toString(), u"01"_s);
        EXPECT_EQ(row[u"Branch"_s].toString(), estate::storeBranch(i + 1));
        EXPECT_EQ(row[u"LocDBConnector"_s].toString(), u"SQLite"_s);
        EXPECT_EQ(row[u"RemDBConnector"_s].toString(), u"SQLite"_s);
        EXPECT_EQ(row[u"LocDBDBase"_s].toString(), u"store0%1.db"_s.arg(i + 1));
        EXPECT_EQ(row[u"RemDBDBase"_s].toString(), u"hq.db"_s);
        EXPECT_EQ(row[u"RunInterval0"_s].toInt(), 4);
    }
    EXPECT_EQ(estate::scalar(db(estate, u"common.db"_s),
                             u"SELECT Version FROM vcVersions WHERE PgmName = 'Morvelintaxis'"_s)
                  .toString(),
              sm_Version());
}

// Rows per table and database; the demo adds the work queued at each store and leaves the stores
// one reference change behind head office.
TEST_F(EstateToolTest, SeedsConsistentCounts) {
    // Expected row counts of one table, first without and then with the demo data.
    struct Case {
        const char *file;
        const char *table;
        qint64 plain;
        qint64 demo;
    };
    // The counts follow from two stores of three members. Head office holds 2 x 3 = 6 members with
    // two categories each, 12 in all, while a store holds only its own 3 and 6. The demo enrols
    // one more member per store, giving 4 and 8. It also takes one row from a store's reference
    // tables, such as card types from 3 to 2, and two POSVIPProgressSub rows with the one
    // POSVIPProgress row. SVRTrig gets 12 types x 2 stores = 24 rows at head office and 8 at each
    // store.
    const Case cases[] = {
        {"common.db", "vcServicesIC", 2, 2},
        {"common.db", "vcSysParmControl", 12, 12},
        {"common.db", "vcSysAccess", 6, 6},
        {"common.db", "vcMainMenu", 5, 5},
        {"hq.db", "GSMVIPMembers", 6, 6},
        {"hq.db", "GSMVIPMemCats", 12, 12},
        {"hq.db", "GSMVIPMemCards", 6, 6},
        {"hq.db", "GSMVIPDocs", 14, 14},
        {"hq.db", "GSMVIPTxan", 16, 16},
        {"hq.db", "DOCHeader", 2, 2},
        {"hq.db", "GSMVIPStores", 2, 2},
        {"hq.db", "GSMVIPCardTypes", 3, 3},
        {"hq.db", "GSMVIPCategory", 4, 4},
        {"hq.db", "GSMVIPContracts", 2, 2},
        {"hq.db", "GSMVIPPackage", 3, 3},
        {"hq.db", "GSMVIPProgress", 4, 4},
        {"hq.db", "GSMVIPProgressSub", 8, 8},
        {"hq.db", "POSVIPRewardHdr", 4, 4},
        {"hq.db", "SysBranch", 3, 3},
        {"hq.db", "SVRTrig", 0, 24},
        {"store02.db", "POSVIPMembers", 3, 4},
        {"store02.db", "POSVIPMemCats", 6, 8},
        {"store02.db", "POSVIPMemCards", 3, 4},
        {"store02.db", "POSVIPDocs", 7, 9},
        {"store02.db", "POSVIPTxan", 8, 11},
        {"store02.db", "DOCHeader", 1, 2},
        {"store02.db", "DOCDetails", 2, 4},
        {"store02.db", "POSVIPDeviceTriggers", 0, 1},
        {"store02.db", "POSVIPStores", 2, 2},
        {"store02.db", "POSVIPCardTypes", 3, 2},
        {"store02.db", "POSVIPCategory", 4, 3},
        {"store02.db", "POSVIPContracts", 2, 1},
        {"store02.db", "POSVIPPackage", 3, 2},
        {"store02.db", "POSVIPProgress", 4, 3},
        {"store02.db", "POSVIPProgressSub", 8, 6},
        {"store02.db", "POSVIPRewardHdr", 2, 1},
        {"store02.db", "SysAP", 12, 12},
        {"store02.db", "SysTax", 3, 3},
        {"store02.db", "SysBranch", 1, 1},
        {"store02.db", "SVRTrig", 0, 8},
    };
    for (bool demo : {false, true}) {
        // Each pass needs its own folder, because an estate cannot be created over another one.
        // The databases opened below are temporaries, closed before the folder is removed at the
        // end of the pass.
        QTemporaryDir folder;
        const QString estate = folder.filePath(u"e"_s);
        estate::createEstate(estate, smallOptions(demo));
        for (const Case &c : cases) {
            const QString table = QString::fromLatin1(c.table);
            // This count belongs to estate::Database and takes a table name, unlike the fixture's
            // count, which takes a whole query.
            EXPECT_EQ(estate::Database(db(estate, QString::fromLatin1(c.file))).count(table),
                      demo ? c.demo : c.plain)
                << c.file << " " << c.table << (demo ? " (demo)" : "");
        }
    }
}

TEST_F(EstateToolTest, MemberNumbersDoNotCollideAcrossStores) {
    const QString estate = create(true);
    const QString hq = db(estate, u"hq.db"_s);
    // Six distinct numbers for six rows: had two stores given out the same number, the result
    // would be lower.
    EXPECT_EQ(count(hq, u"SELECT COUNT(DISTINCT VIPNo) FROM GSMVIPMembers"_s), 6);
    for (int store : {1, 2}) {
        const QString path = db(estate, estate::storeFile(store));
        // Each store numbers its members in a block of its own, 100001 to 199999 for store 1 and
        // 200001 to 299999 for store 2. The store has its three seeded members and the one the
        // demo enrols; head office has three, since the enrolled member has not been uploaded yet.
        EXPECT_EQ(count(path, u"SELECT COUNT(*) FROM POSVIPMembers WHERE VIPNo BETWEEN ? AND ?"_s,
                        {store * 100000 + 1, store * 100000 + 99999}),
                  4);
        EXPECT_EQ(count(hq, u"SELECT COUNT(*) FROM GSMVIPMembers WHERE VIPNo BETWEEN ? AND ?"_s,
                        {store * 100000 + 1, store * 100000 + 99999}),
                  3);
    }
}

// Each code and five-character prefix that the two passes test for, from the trigger type tables.
TEST_F(EstateToolTest, DemoQueuesEveryTransactionTypeInBothQueuesForEveryStore) {
    const QString estate = create(true);
    // Entries ending in % are LIKE patterns that fix only the first five characters of the code;
    // the others match in full.
    const QStringList headOffice = {u"VIPSTO"_s, u"VIPVMX"_s, u"VIPVRX"_s, u"VIPVDD"_s,
                                    u"VIPALM"_s, u"VIPPR%"_s, u"GSMVCT"_s, u"GSMVCA"_s,
                                    u"GSMVCR"_s, u"GSMVPK"_s, u"GSMVPL"_s, u"GSMVRI"_s};
    const QStringList branch = {u"VIPVMA"_s, u"VIPVMU"_s, u"VIPVMD"_s, u"VIPVDC"_s,
                                u"VIPPU%"_s, u"VIPVRR"_s, u"VIPBUM"_s, u"VIPVRI"_s};
    // Status '0' marks a trigger still waiting. CO and Branch name the store the work is for, so
    // the head-office queue holds a separate row of each type for each store. The expected count
    // of exactly 1 catches duplicates as well as gaps.
    const QString pending =
        u"SELECT COUNT(*) FROM SVRTrig WHERE TxTp LIKE ? AND Status = '0' AND CO = '01' AND Branch = ?"_s;
    for (int store : {1, 2}) {
        SCOPED_TRACE(store);
        for (const QString &type : headOffice)
            EXPECT_EQ(count(db(estate, u"hq.db"_s), pending, {type, estate::storeBranch(store)}), 1)
                << type.toStdString();
        for (const QString &type : branch)
            EXPECT_EQ(
                count(db(estate, estate::storeFile(store)), pending, {type, estate::storeBranch(store)}), 1)
                << type.toStdString();
    }
    // The head-office pass selects "%VIP%" or "%GSMV%", the branch pass "%VIP%".
    EXPECT_EQ(count(db(estate, u"hq.db"_s),
                    u"SELECT COUNT(*) FROM SVRTrig WHERE NOT (TxTp LIKE '%VIP%' OR TxTp LIKE '%GSMV%')"_s),
              0);
    EXPECT_EQ(
        count(db(estate, u"store01.db"_s), u"SELECT COUNT(*) FROM SVRTrig WHERE TxTp NOT LIKE '%VIP%'"_s), 0);
    // Ties the lists above to the tool's own: a type added to the tool but not here changes the
    // size and fails, where it would otherwise go unchecked.
    EXPECT_EQ(estate::headOfficeTriggerTypes().size(), headOffice.size());
    EXPECT_EQ(estate::branchTriggerTypes().size(), branch.size());
}

// Every demo trigger names the rows its job reads, and the change it carries is not yet where
// the job takes it.
TEST_F(EstateToolTest, DemoTriggersNameRowsThatExistAtTheSource) {
    const QString estate = create(true);
    // One query to run for each trigger whose type starts with the prefix. A type may have
    // several: those expecting rows look where the job reads, and those expecting 0 look at the
    // other side, to show that the change still has to travel.
    struct Check {
        const char *prefix;
        bool atHeadOffice; // where the job reads: head office or the trigger's store
        QString sql;       // bound with the trigger's columns below
        QStringList binds;
        qint64 expected;
    };
    // Five question marks, filled in order from one of the two column lists below, so their order
    // must stay in step with this text.
    const QString docKey = u" WHERE VIPNo = ? AND TxTp = ? AND DocNo = ? AND CO = ? AND SourceBranch = ?"_s;
    // For a document going down to a store, the trigger's CO and Branch name the receiving store.
    // Where the document came from is carried in StockCode and LinkCode, which is why those are
    // bound to CO and SourceBranch.
    const QStringList vdd = {u"Account"_s, u"SubAccount"_s, u"DocNo"_s, u"StockCode"_s, u"LinkCode"_s};
    // For a document going up, the store that queued the trigger is also the document's source, so
    // the trigger's own CO and Branch complete the key.
    const QStringList vdc = {u"Account"_s, u"SubAccount"_s, u"DocNo"_s, u"CO"_s, u"Branch"_s};
    // Shared by the header and the detail table, so both are searched with the same three values:
    // one header and two detail lines are expected.
    const QString docHeader = u" WHERE CO = ? AND Branch = ? AND TxTp = 'POSVRI' AND DocNo = ?"_s;
    // VIPVMX shows the pairing: the member must be found once at head office and not at all in the
    // trigger's store. The upload types turn this round, with VIPVMA expecting 1 at the store and
    // 0 at head office. VIPSTO, VIPALM and VIPBUM bind nothing, since they name no single row;
    // their checks count the table, for example 3 seeded + 1 enrolled = 4 members for VIPBUM.
    const Check checks[] = {
        {"VIPSTO", true, u"SELECT COUNT(*) FROM GSMVIPStores WHERE Status = 'A'"_s, {}, 2},
        {"GSMVCT", true, u"SELECT COUNT(*) FROM GSMVIPCardTypes WHERE CardType = ?"_s, {u"StockCode"_s}, 1},
        {"GSMVCT", false, u"SELECT COUNT(*) FROM POSVIPCardTypes WHERE CardType = ?"_s, {u"StockCode"_s}, 0},
        {"GSMVCA", true, u"SELECT COUNT(*) FROM GSMVIPCategory WHERE VIPCatCode = ?"_s, {u"StockCode"_s}, 1},
        {"GSMVCA", false, u"SELECT COUNT(*) FROM POSVIPCategory WHERE VIPCatCode = ?"_s, {u"StockCode"_s}, 0},
        {"GSMVCR",
         true,
         u"SELECT COUNT(*) FROM GSMVIPContracts WHERE VIPContCode = ?"_s,
         {u"StockCode"_s},
         1},
        {"GSMVPK", true, u"SELECT COUNT(*) FROM GSMVIPPackage WHERE VIPPackCode = ?"_s, {u"StockCode"_s}, 1},
        {"GSMVPL", true, u"SELECT COUNT(*) FROM GSMVIPProgress WHERE Code = ?"_s, {u"StockCode"_s}, 1},
        {"GSMVPL", false, u"SELECT COUNT(*) FROM POSVIPProgress WHERE Code = ?"_s, {u"StockCode"_s}, 0},
        {"VIPPR",
         true,
         u"SELECT COUNT(*) FROM POSVIPRewardHdr WHERE CO = ? AND Branch = ? AND VIPRewardCode = ?"_s,
         {u"CO"_s, u"Branch"_s, u"StockCode"_s},
         1},
        {"VIPPR",
         true,
         u"SELECT COUNT(*) FROM POSVIPRewardDet WHERE CO = ? AND Branch = ? AND VIPRewardCode = ?"_s,
         {u"CO"_s, u"Branch"_s, u"StockCode"_s},
         2},
        {"VIPPR",
         false,
         u"SELECT COUNT(*) FROM POSVIPRewardHdr WHERE CO = ? AND Branch = ? AND VIPRewardCode = ?"_s,
         {u"CO"_s, u"Branch"_s, u"StockCode"_s},
         0},
        {"VIPVMX", true, u"SELECT COUNT(*) FROM GSMVIPMembers WHERE VIPNo = ?"_s, {u"Account"_s}, 1},
        {"VIPVMX", false, u"SELECT COUNT(*) FROM POSVIPMembers WHERE VIPNo = ?"_s, {u"Account"_s}, 0},
        {"VIPVDD", true, u"SELECT COUNT(*) FROM GSMVIPDocs"_s + docKey, vdd, 1},
        {"VIPVDD", true, u"SELECT COUNT(*) FROM GSMVIPTxan"_s + docKey, vdd, 1},
        {"VIPVRX",
         true,
         u"SELECT COUNT(*) FROM GSMVIPTxan WHERE VIPNo = ? AND TxTp = ? AND DocNo = ?"_s,
         {u"Account"_s, u"StockCode"_s, u"DocNo"_s},
         1},
        {"VIPVRX",
         false,
         u"SELECT COUNT(*) FROM POSVIPTxan WHERE VIPNo = ? AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         0},
        {"GSMVRI",
         true,
         u"SELECT COUNT(*) FROM GSMVIPTxan WHERE VIPNo = ? AND TxTp = 'POSVRI' AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         1},
        {"GSMVRI",
         true,
         u"SELECT COUNT(*) FROM GSMVIPDocs WHERE VIPNo = ? AND TxTp = 'POSVRI' AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         1},
        {"VIPALM", true, u"SELECT COUNT(*) FROM GSMVIPMembers"_s, {}, 6},
        {"VIPVMA", false, u"SELECT COUNT(*) FROM POSVIPMembers WHERE VIPNo = ?"_s, {u"Account"_s}, 1},
        {"VIPVMU", false, u"SELECT COUNT(*) FROM POSVIPMembers WHERE VIPNo = ?"_s, {u"Account"_s}, 1},
        {"VIPVMD",
         false,
         u"SELECT COUNT(*) FROM POSVIPMembers WHERE VIPNo = ? AND Status = 'C'"_s,
         {u"Account"_s},
         1},
        {"VIPVMA", true, u"SELECT COUNT(*) FROM GSMVIPMembers WHERE VIPNo = ?"_s, {u"Account"_s}, 0},
        {"VIPVDC", false, u"SELECT COUNT(*) FROM POSVIPDocs"_s + docKey, vdc, 1},
        {"VIPVDC", false, u"SELECT COUNT(*) FROM POSVIPTxan"_s + docKey, vdc, 1},
        {"VIPVDC", true, u"SELECT COUNT(*) FROM GSMVIPDocs"_s + docKey, vdc, 0},
        {"VIPPU",
         false,
         u"SELECT COUNT(*) FROM POSVIPDeviceTriggers WHERE CO = ? AND Status = '0' AND VIPNo = ?"_s,
         {u"CO"_s, u"Account"_s},
         1},
        {"VIPVRR",
         false,
         u"SELECT COUNT(*) FROM POSVIPTxan WHERE VIPNo = ? AND TxTp = 'POSVRR' AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         1},
        {"VIPVRR",
         true,
         u"SELECT COUNT(*) FROM GSMVIPTxan WHERE VIPNo = ? AND TxTp = 'POSVRR' AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         0},
        {"VIPBUM", false, u"SELECT COUNT(*) FROM POSVIPMembers"_s, {}, 4},
        {"VIPVRI",
         false,
         u"SELECT COUNT(*) FROM DOCHeader"_s + docHeader,
         {u"CO"_s, u"Branch"_s, u"DocNo"_s},
         1},
        {"VIPVRI",
         false,
         u"SELECT COUNT(*) FROM DOCDetails"_s + docHeader,
         {u"CO"_s, u"Branch"_s, u"DocNo"_s},
         2},
        {"VIPVRI",
         false,
         u"SELECT COUNT(*) FROM POSVIPTxan WHERE VIPNo = ? AND TxTp = 'POSVRI' AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         1},
        {"VIPVRI",
         false,
         u"SELECT COUNT(*) FROM POSVIPDocs WHERE VIPNo = ? AND TxTp = 'POSVRI' AND DocNo = ?"_s,
         {u"Account"_s, u"DocNo"_s},
         1},
        {"VIPVRI",
         true,
         u"SELECT COUNT(*) FROM DOCHeader"_s + docHeader,
         {u"CO"_s, u"Branch"_s, u"DocNo"_s},
         0},
    };
    const QString hq = db(estate, u"hq.db"_s);
    QList<std::pair<QVariantMap, QString>> triggers; // each trigger with the database of its store
    // A head-office trigger is matched to its store by its Branch read as a number, so "001" leads
    // to store01.db.
    for (const QVariantMap &t : estate::rows(hq, u"SELECT * FROM SVRTrig"_s))
        triggers.append({t, db(estate, estate::storeFile(t[u"Branch"_s].toInt()))});
    // Here the file the trigger was read from already tells the store, and Branch is not needed.
    for (int store : {1, 2})
        for (const QVariantMap &t :
             estate::rows(db(estate, estate::storeFile(store)), u"SELECT * FROM SVRTrig"_s))
            triggers.append({t, db(estate, estate::storeFile(store))});

    // Collects the full codes rather than the prefixes, so that a queued type no check applies to
    // shows up as a missing entry in the final count: 12 head-office types + 8 branch types = 20.
    QSet<QString> checked;
    for (const auto &[trigger, storeDb] : triggers) {
        const QString type = trigger[u"TxTp"_s].toString();
        for (const Check &c : checks) {
            if (!type.startsWith(QString::fromLatin1(c.prefix)))
                continue;
            // Taken from the trigger in the order of the check's column list, which has to match
            // the order of the question marks in its query.
            QVariantList values;
            for (const QString &column : c.binds)
                values << trigger[column];
            EXPECT_EQ(count(c.atHeadOffice ? hq : storeDb, c.sql, values), c.expected)
                << type.toStdString() << " to " << trigger[u"Branch"_s].toString().toStdString() << ": "
                << c.sql.toStdString();
            checked << type;
        }
    }
    EXPECT_EQ(checked.size(), 20) << "every queued type has its rows checked";
}

TEST_F(EstateToolTest, DemoEnrolsAMemberAtStoreOneWithCategoriesAndCards) {
    const QString estate = create(true);
    const qint64 enrolled = estate::enrolledMemberNo(1, 3);
    // Store 1's block starts after 100000 and three members are seeded, so the enrolled one is
    // 100000 + 3 + 1. Nothing after this line makes sense with another number, so the test stops
    // here if it differs.
    ASSERT_EQ(enrolled, 100004);
    const QString store = db(estate, u"store01.db"_s);
    // The date is kept as text in year/month/day form and is the day set in SetUp.
    EXPECT_EQ(count(store, u"SELECT COUNT(*) FROM POSVIPMembers WHERE VIPNo = ? AND DateJoined = ?"_s,
                    {enrolled, u"2024/02/29"_s}),
              1);
    EXPECT_EQ(count(store, u"SELECT COUNT(*) FROM POSVIPMemCats WHERE VIPNo = ?"_s, {enrolled}), 2);
    EXPECT_EQ(count(store, u"SELECT COUNT(*) FROM POSVIPMemCards WHERE VIPNo = ?"_s, {enrolled}), 1);
    EXPECT_EQ(count(store, u"SELECT COUNT(*) FROM SVRTrig WHERE TxTp = 'VIPVMA' AND Account = ?"_s,
                    {QString::number(enrolled)}),
              1);
    // The member exists only where it was enrolled until the queued VIPVMA is worked off. Head
    // office and the stores keep members under different table names, so the name is chosen per
    // database.
    for (const QString &other : {u"hq.db"_s, u"store02.db"_s}) {
        const QString table = other == u"hq.db"_s ? u"GSMVIPMembers"_s : u"POSVIPMembers"_s;
        EXPECT_EQ(
            count(db(estate, other), u"SELECT COUNT(*) FROM %1 WHERE VIPNo = ?"_s.arg(table), {enrolled}), 0);
    }
}

TEST_F(EstateToolTest, RefusesAnOccupiedFolderAndSpecsOutOfRange) {
    const QString estate = create(false);
    // Taken before the second attempt, so that the refusal can be shown to leave the existing data
    // as it was. That attempt asks for the demo on purpose: if it wrote anything, SVRTrig would no
    // longer be empty.
    const qint64 members = estate::Database(db(estate, u"hq.db"_s)).count(u"GSMVIPMembers"_s);
    EXPECT_THROW(estate::createEstate(estate, smallOptions(true)), std::runtime_error);
    EXPECT_EQ(estate::Database(db(estate, u"hq.db"_s)).count(u"GSMVIPMembers"_s), members);
    EXPECT_EQ(estate::Database(db(estate, u"hq.db"_s)).count(u"SVRTrig"_s), 0);

    struct Case {
        const char *what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(estate::EstateOptions &);
    };
    // Each case spoils one field of otherwise valid options, so the exception can only come from
    // that field. A store's block has room for 99999 numbers; one member beyond that would, for
    // store 1, be 200000 and leave the block.
    const Case cases[] = {
        {"no store", [](estate::EstateOptions &s) { s.stores = 0; }},
        {"no member", [](estate::EstateOptions &s) { s.members = 0; }},
        {"members past the numbering", [](estate::EstateOptions &s) { s.members = 99999; }},
        {"negative interval", [](estate::EstateOptions &s) { s.interval = -1; }},
        {"no schema", [](estate::EstateOptions &s) { s.schemaDir = u"/nonexistent"_s; }},
    };
    for (const Case &c : cases) {
        estate::EstateOptions options = smallOptions(false);
        c.change(options);
        // A new folder for each case, since an occupied one would throw for a different reason.
        // The check for common.db then shows that the refusal leaves no half-made estate behind.
        const QString folder = tmp.filePath(QString::fromLatin1(c.what));
        EXPECT_THROW(estate::createEstate(folder, options), std::runtime_error) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(u"common.db"_s))) << c.what;
    }
}

TEST_F(EstateToolTest, ReportCountsEachDatabaseAndItsTriggers) {
    const QString estate = create(true);
    // A run would leave these outcomes: one member upload done, one document upload failed.
    estate::exec(db(estate, u"store01.db"_s), u"UPDATE SVRTrig SET Status = '9' WHERE TxTp = 'VIPVMA'"_s);
    // Each type is queued once per store, so each update changes exactly one trigger. Store 2 is
    // left alone and serves as the comparison further down.
    estate::exec(db(estate, u"store01.db"_s), u"UPDATE SVRTrig SET Status = '2' WHERE TxTp = 'VIPVDC'"_s);
    const QString report = estate::estateReport(estate);

    const QString common = section(report, u"common.db"_s);
    EXPECT_TRUE(hasLine(common, u"  services +2"_s)) << common.toStdString();
    // The version is literal text inside a pattern, so it is escaped; a dot in it would otherwise
    // match any character.
    EXPECT_TRUE(hasLine(common, u"  program versions +2   Morvelintaxis "_s +
                                    QRegularExpression::escape(sm_Version())))
        << common.toStdString();

    const QString hq = section(report, u"hq.db"_s);
    EXPECT_TRUE(hq.startsWith(u"hq.db  (head office)"_s)) << hq.toStdString();
    // The figures agree with the seeded counts: four reward schemes with two lines each make the 8
    // lines.
    for (const QString &line : {u"  members +6"_s, u"  member categories +12"_s, u"  documents +14"_s,
                                u"  transactions +16"_s, u"  card types +3"_s, u"  stores +2   2 active"_s,
                                u"  reward schemes +4   8 lines, 6 categories"_s})
        EXPECT_TRUE(hasLine(hq, line)) << line.toStdString() << "\n" << hq.toStdString();
    // Trigger lines read as status:count. Each head-office type is queued once for each of the two
    // stores and none has run, hence 0:2 and 9:0.
    for (const QString &type : estate::headOfficeTriggerTypes())
        EXPECT_TRUE(hasLine(hq, u"    "_s + type + u" +0:2 9:0"_s)) << type.toStdString();

    const QString store1 = section(report, u"store01.db"_s);
    EXPECT_TRUE(store1.startsWith(u"store01.db  (store 01/001 Harbourside)"_s)) << store1.toStdString();
    // The waiting and done counts are printed even when they are zero, while status 2 appears in
    // the line only for the type that has a failure, here VIPVDC.
    for (const QString &line :
         {u"  members +4"_s, u"  card types +2"_s, u"  device notices +1   1 pending"_s,
          u"    VIPVMA +0:0 9:1"_s, u"    VIPVDC +0:0 2:1 9:0"_s, u"    VIPVRI +0:1 9:0"_s})
        EXPECT_TRUE(hasLine(store1, line)) << line.toStdString() << "\n" << store1.toStdString();
    // Store 2's upload is still waiting, so the change made in store 1 must not show up in its
    // section.
    EXPECT_TRUE(hasLine(section(report, u"store02.db"_s), u"    VIPVMA +0:1 9:0"_s));
    // The leading newline makes these find the section titles and not a file name inside a line.
    // indexOf gives -1 for a missing title, which would also count as less, so the order means
    // something only together with the section checks above.
    EXPECT_LT(report.indexOf(u"\nhq.db"_s), report.indexOf(u"\nstore01.db"_s));
    EXPECT_LT(report.indexOf(u"\nstore01.db"_s), report.indexOf(u"\nstore02.db"_s));
}

TEST_F(EstateToolTest, ReportShowsWhichDatabasesHoldAMember) {
    const QString estate = create(true);
    // The first match for "Member" at the start of a line is the member section, since the counts
    // in the database sections are indented. Member 100004 is the one the demo enrols at store 1,
    // so only store01.db may hold it, with one member row, two categories and one card.
    const QString before = section(estate::estateReport(estate, {100004}), u"Member"_s);
    EXPECT_TRUE(hasLine(before, u"  found in +store01.db"_s)) << before.toStdString();
    EXPECT_TRUE(hasLine(before, u"  store01.db +1 +2 +1 +0 +0"_s)) << before.toStdString();
    EXPECT_TRUE(hasLine(before, u"  hq.db +0 +0 +0 +0 +0"_s)) << before.toStdString();

    // The member as the downloads would leave it everywhere.
    estate::exec(db(estate, u"hq.db"_s), u"INSERT INTO GSMVIPMembers (CO, VIPNo) VALUES ('01', 100004)"_s);
    estate::exec(db(estate, u"store02.db"_s),
                 u"INSERT INTO POSVIPMembers (CO, VIPNo) VALUES ('01', 100004)"_s);
    // With two numbers asked for, the full title picks the right section. A number that no
    // database holds still gets a section of its own, which says so.
    const QString after = section(estate::estateReport(estate, {100004, 999}), u"Member 100004"_s);
    EXPECT_TRUE(hasLine(after, u"  found in +hq.db, store01.db, store02.db"_s)) << after.toStdString();
    EXPECT_TRUE(
        hasLine(section(estate::estateReport(estate, {999}), u"Member"_s), u"  found in +no database"_s));
}

TEST_F(EstateToolTest, ReportRefusesAFolderWithoutAnEstate) {
    // The folder exists but is empty, so what is refused is the absence of an estate, not a bad
    // path.
    EXPECT_THROW(estate::estateReport(tmp.path()), std::runtime_error);
}

// The service's own routines over an estate: the settings file, the service rows of the common
// database and their two connections, the way the service loop opens them.
class EstateServiceTest : public EstateTest {
protected:
    // Leaves the service rows open in cData->qryServices for forEachServiceRow, so it has to run
    // first. A failed ASSERT returns from this helper only, and the calling test goes on.
    void openEstate(bool demo) {
        const QString estate = dir.filePath(u"estate"_s);
        estate::createEstate(estate, smallOptions(demo));
        // Must be set before the settings are read, and the settings must be read before the
        // common database is opened, because each step depends on the one before.
        gIniFile = QDir(estate).filePath(u"Korvane.ini"_s);
        ASSERT_TRUE(sfg_ReadSysReg());
        ASSERT_TRUE(cData->ConnectDB_Common());
        Query &services = cData->qryServices;
        services.sql() << u"SELECT * FROM vcServicesIC WHERE [Suite] = "_s + QuotedStr(u"KORVANE"_s) +
                              u"   AND [SvrName] = "_s + QuotedStr(u"PLOXARD"_s);
        services.open();
        ASSERT_EQ(services.recordCount(), 2);
        folder = QDir(estate);
        hq = folder.filePath(u"hq.db"_s);
    }

    // Connects the row's store and head-office databases, runs work, closes both.
    template <typename Work> void forEachServiceRow(Work work) {
        // first() rewinds the open dataset, so the helper can be called several times in a test,
        // as the two-round test does.
        Query &services = cData->qryServices;
        for (services.first(); !services.eof(); services.next()) {
            // Reads from the current row, so it must not be used after next() for values of the
            // row before.
            auto field = [&](const char *name) {
                return services.fieldByName(QString::fromLatin1(name)).asString();
            };
            ASSERT_TRUE(gData->ConnectDB_KRV(field("LocDBConnector"), field("LocDBHost"), field("LocDBDBase"),
                                             field("LocDBUser"), field("LocDBPswd"), u"N"_s));
            ASSERT_TRUE(gData->ConnectDB_Remote(field("RemDBConnector"), field("RemDBHost"),
                                                field("RemDBDBase"), field("RemDBUser"), field("RemDBPswd"),
                                                u"N"_s));
            // The work reads the current store from these globals, so they are set before it is
            // called and change with each row.
            gCO = field("CO");
            gBranch = field("Branch");
            work();
            // Both connections are shared globals too, so they are closed before the next row
            // connects to its own store.
            gData->CloseDB_KRV();
            gData->CloseDB_Remote();
        }
    }

    QDir folder;
    QString hq;
};

TEST_F(EstateServiceTest, EveryServiceRowReachesItsDatabasesAndTodaysPeriod) {
    openEstate(false);
    const QString today = sfg_Date(0);
    int rows = 0;
    forEachServiceRow([&] {
        ++rows;
        // The call is expected to leave the bounds of the period in gSParam1 and gSParam2, so they
        // are read only after it. Both comparisons include equality: today may be the first or the
        // last day of the period.
        EXPECT_GT(sld_GetPeriod(today), 0) << gBranch.toStdString();
        EXPECT_LE(gSParam1, today);
        EXPECT_GE(gSParam2, today);
    });
    // Without this count the test would also pass if the loop body had not run at all.
    EXPECT_EQ(rows, 2);
}

// Two rounds of both passes over every store, as two passes of the service loop would run them:
// every demo trigger and every trigger the uploads fan out is selected and given an outcome.
TEST_F(EstateServiceTest, TwoRoundsOfBothQueuePassesLeaveNoDemoTriggerPending) {
    openEstate(true);
    // One round is not enough: when store 2 uploads a change meant for store 1, store 1 has
    // already had its turn and can only pick the new trigger up in the next round.
    for (int round = 0; round < 2; ++round)
        forEachServiceRow([&] {
            // The passes take the store to work for from their own pair of globals, so the current
            // row's values are copied over before either pass runs.
            sicssVIP_CO = gCO;
            sicssVIP_Branch = gBranch;
            sicssVIP_HQ_Triggers();
            sicssVIP_LOCAL_Triggers();
        });
    // Counts triggers still waiting ('0') as well as failed ones ('2'), so a result of 0 means
    // each trigger got some other outcome.
    const QString outcomes = u"SELECT COUNT(*) FROM SVRTrig WHERE Status IN ('0', '2')"_s;
    EXPECT_EQ(estate::scalar(hq, outcomes).toInt(), 0);
    for (int store : {1, 2})
        EXPECT_EQ(estate::scalar(folder.filePath(estate::storeFile(store)), outcomes).toInt(), 0) << store;
    // The 12 x 2 = 24 seeded triggers must still be there, which rules out an empty queue as the
    // reason for the zero above. It is a lower bound because the uploads add more.
    EXPECT_GE(estate::scalar(hq, u"SELECT COUNT(*) FROM SVRTrig"_s).toInt(), 24);
    // The passes have to get through on their own, without putting up a dialog or a message.
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
