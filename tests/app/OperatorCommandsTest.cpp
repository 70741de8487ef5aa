/*
 * Runs the built service as a child program over a fresh demo estate and compares its output, its
 * exit status and the trigger rows it leaves behind. The base fixture creates the estate files;
 * the parameterised one can then move the store and head-office databases to the SQL Server
 * endpoint. Both leave store and hq pointing at the files the service really works on, so the same
 * queries serve either backend. Each test prepares rows first, runs the service, and then reads
 * the rows again.
 */
#include "endpoint/RowLoad.h"
#include "endpoint/WireEndpoint.h"
#include "estate/EstateCreate.h"
#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"
#include "support/Estate.h"
#include "support/ServiceRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The built service over a demo estate, as an operator runs it: the failed-trigger commands and
// the metrics file.
class OperatorCommandsTest : public ::testing::Test {
protected:
    // Two stores are needed because the tests run the service for store 1 alone and check that
    // rows of the other store are left as they were.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        estateDir = tmp.filePath(u"estate"_s);
        estate::EstateOptions options;
        options.stores = 2;
        options.members = 3;
        options.demo = true;
        options.schemaDir = estate::defaultSchemaDir();
        estate::createEstate(estateDir, options);
        store = QDir(estateDir).filePath(estate::storeFile(1));
        hq = QDir(estateDir).filePath(estate::kHeadOfficeFile);
    }

    // The caller's arguments come last, and callers put the row words at their very end: once
    // positional words begin, the parser keeps even something like "-02" as a word. The limit is
    // in milliseconds, so a run gets two minutes.
    ServiceRun run(const QStringList &more) {
        return runService(QStringList{u"--ini"_s, QDir(estateDir).filePath(estate::kSettingsFile),
                                      u"--home"_s, tmp.filePath(u"home"_s)} +
                              more,
                          120000);
    }
    // The Database is a temporary that ends with the statement, so each call reads the rows as
    // they are at that moment.
    static QVariant scalar(const QString &db, const QString &sql) { return estate::Database(db).scalar(sql); }
    // Every trigger row of a database as "RecID Status", to show that nothing else changed.
    static QStringList statuses(const QString &db) {
        QStringList out;
        // The fixed order by RecID lets two snapshots be compared as whole lists.
        for (const auto &row :
             estate::Database(db).rows(u"SELECT RecID, Status FROM SVRTrig ORDER BY RecID"_s))
            out << row[u"RecID"_s].toString() + u' ' + row[u"Status"_s].toString();
        return out;
    }

    // The folder is removed together with the fixture, so each test starts from an estate of its
    // own.
    QTemporaryDir tmp;
    QString estateDir, store, hq;
    // The words that limit a run to store 1's service row, shown in the output as "Service
    // 01/001".
    const QStringList row1{u"CO"_s, estate::kCompany, estate::storeBranch(1)};
};

// The failed-trigger commands with the store and head-office databases embedded, or served by the
// test SQL Server endpoint (the common database stays embedded).
class OperatorCommandsBackendTest : public OperatorCommandsTest,
                                    public ::testing::WithParamInterface<EstateBackend> {
protected:
    // The base set-up has to come first: serveOnWire loads its rows from the files created there.
    void SetUp() override {
        OperatorCommandsTest::SetUp();
        if (GetParam() == EstateBackend::Wire)
            serveOnWire();
    }

    // Loads the estate's store and head-office files into databases of the endpoint, points the
    // service rows at them, and reads the served files from then on.
    void serveOnWire() {
        endpoint = std::make_unique<wire::WireEndpoint>(tmp.filePath(u"wire"_s));
        endpoint->start();
        // The file name without its extension becomes the database name, so "store01.db" is served
        // as "store01". The UPDATE below cuts ".db" from the service rows to arrive at the same
        // name.
        for (const QString &file : {estate::kHeadOfficeFile, estate::storeFile(1), estate::storeFile(2)}) {
            const QString name = QFileInfo(file).completeBaseName();
            endpoint->createDatabase(name,
                                     QStringLiteral(KORVANE_SOURCE_DIR "/schema/sqlserver/korvane.sql"));
            // The raw handle is closed at the end of each round, once the rows are loaded.
            const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(endpoint->openRaw(name), sqlite3_close);
            wire::loadRows(db.get(), QDir(estateDir).filePath(file));
        }
        const QString host = u"127.0.0.1,%1"_s.arg(endpoint->port());
        // There is no WHERE, so the rows of both stores move to the endpoint, each with its store
        // (Loc) and head-office (Rem) side. The host is bound twice for that reason, in the
        // "address,port" form that SQL Server uses.
        estate::Database(QDir(estateDir).filePath(estate::kCommonFile))
            .exec(
                u"UPDATE vcServicesIC SET LocDBConnector = 'MSSQL', LocDBHost = ?, "
                u"LocDBDBase = replace(LocDBDBase, '.db', ''), LocDBUser = 'korvane', LocDBPswd = 'secret', "
                u"RemDBConnector = 'MSSQL', RemDBHost = ?, RemDBDBase = replace(RemDBDBase, '.db', ''), "
                u"RemDBUser = 'korvane', RemDBPswd = 'secret'"_s,
                {host, host});
        // From here on the tests must read the endpoint's files. The estate's own files still
        // exist, but the service no longer writes to them, so a check against them would see only
        // the old rows.
        store = endpoint->databasePath(QFileInfo(estate::storeFile(1)).completeBaseName());
        hq = endpoint->databasePath(QFileInfo(estate::kHeadOfficeFile).completeBaseName());
    }

    // Null with the embedded backend, which is how the tests tell the two apart. As a member of
    // the derived class it is destroyed before tmp, the folder that holds its files.
    std::unique_ptr<wire::WireEndpoint> endpoint;
};

// Follows one trigger through its whole recovery: status 2 is listed by --failed, --retry sets it
// back to 0, and an ordinary pass ends it as 9. Snapshots of both databases show after each
// command that no other row moved.
TEST_P(OperatorCommandsBackendTest, FailedTriggerIsListedRetriedAndThenProcessed) {
    // One store trigger failed earlier; another row's trigger and a pending one must stay as they are.
    const qint64 failedId =
        scalar(store, u"SELECT MIN(RecID) FROM SVRTrig WHERE TxTp LIKE '%VIP%' AND Status = '0'"_s)
            .toLongLong();
    // MIN over no rows gives NULL, which reads as 0 here, so this stops the test when the estate
    // has no pending trigger to work with.
    ASSERT_GT(failedId, 0);
    estate::Database(store).exec(
        u"UPDATE SVRTrig SET Status = '2', ReturnMsg = 'earlier failure' WHERE RecID = ?"_s, {failedId});
    const QString hqOther =
        u"UPDATE SVRTrig SET Status = '2', ReturnMsg = 'other store' WHERE RecID = (SELECT "
        u"MIN(RecID) FROM SVRTrig WHERE Branch = '002' AND Status = '0')"_s;
    // This failure sits in head office but belongs to branch 002, so neither the listing nor the
    // retry for 01/001 may touch it.
    estate::Database(hq).exec(hqOther);
    // Taken after both failures are planted, so that they are part of the state to compare with.
    const QStringList storeBefore = statuses(store), hqBefore = statuses(hq);

    const ServiceRun listed = run(QStringList{u"--failed"_s} + row1);
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    // An id joins the database side and the RecID: row 7 of the store is "store:7".
    const QString id = u"store:"_s + QString::number(failedId);
    // stdout is the listing alone, so that it can be piped; the progress is on stderr.
    const QStringList listing = listed.out.split(u'\n', Qt::SkipEmptyParts);
    // One heading and one trigger. A third line would mean that the other store's failure had been
    // listed too.
    ASSERT_EQ(listing.size(), 2) << listed.out.toStdString();
    EXPECT_EQ(listing[0], u"Service 01/001 : 1 failed"_s);
    // The age depends on the clock, so only its shape is matched, as in "3d 04h".
    EXPECT_TRUE(
        QRegularExpression(u"^  "_s + id + u"  VIP\\w+  key \\S+  age \\d+d \\d\\dh  earlier failure$"_s)
            .match(listing[1])
            .hasMatch())
        << listing[1].toStdString();
    EXPECT_TRUE(listed.err.contains(u"]  Connected to Common DB"_s)) << listed.err.toStdString();
    EXPECT_EQ(statuses(store), storeBefore) << "--failed writes nothing";
    EXPECT_EQ(statuses(hq), hqBefore);

    // An id that matches no failed trigger ends with status 2. The comparison after the real retry
    // starts from storeBefore, so it would also show another row changed by this run.
    const ServiceRun unknown = run(QStringList{u"--retry"_s, u"store:999999"_s} + row1);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains(u"No failed trigger store:999999"_s)) << unknown.err.toStdString();

    const ServiceRun retried = run(QStringList{u"--retry"_s, id} + row1);
    EXPECT_EQ(retried.status, 0) << retried.err.toStdString();
    EXPECT_TRUE(retried.err.contains(u"Retry "_s + id) && retried.err.contains(u"was: earlier failure"_s))
        << retried.err.toStdString();
    EXPECT_TRUE(retried.out.isEmpty()) << retried.out.toStdString();
    QStringList expected = storeBefore;
    // The anchors tie the change to one row: with id 7, "7 2" becomes "7 0" while "17 2" stays.
    expected.replaceInStrings(QRegularExpression(u"^"_s + QString::number(failedId) + u" 2$"_s),
                              QString::number(failedId) + u" 0"_s);
    EXPECT_EQ(statuses(store), expected) << "only the named trigger changed";
    EXPECT_EQ(statuses(hq), hqBefore) << "the other store's failed trigger stays failed";

    const ServiceRun pass = run(QStringList{u"--headless"_s, u"--passes"_s, u"1"_s} + row1);
    EXPECT_EQ(pass.status, 0) << pass.err.toStdString();
    EXPECT_EQ(scalar(store, u"SELECT Status FROM SVRTrig WHERE RecID = %1"_s.arg(failedId)).toString(),
              u"9"_s);
    if (endpoint) {
        EXPECT_GT(endpoint->requestCount(QFileInfo(estate::storeFile(1)).completeBaseName()), 0)
            << "the commands reached the store over the wire";
    }
}

TEST_P(OperatorCommandsBackendTest, PurgeDeletesTheRowsOldProcessedTriggersAndSaysHowMany) {
    // Dates far from any clock, so that the test does not depend on the server's date.
    const auto add = [](const QString &db, const QString &branch, const QString &status, const QString &date,
                        int times) {
        // A new row per round, all carrying the same Text1, which marks them as this test's own
        // among the demo triggers.
        for (int i = 0; i < times; ++i)
            estate::Database(db).exec(u"INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Text1, ProcessDate) "
                                      u"VALUES (?, '01', ?, 'NOTE', 'purge test', ?)"_s,
                                      {status, branch, date});
    };
    // In the store the three old rows with status 9 go, while the old 2 stays because it failed
    // and the 5 because its date is in 2999. At head office the two old rows with status 5 go,
    // since 5 counts as finished like 9, and the four of branch 002 stay.
    add(store, u"001"_s, u"9"_s, u"2000/01/01"_s, 3);
    add(store, u"001"_s, u"2"_s, u"2000/01/01"_s, 1);
    add(store, u"001"_s, u"5"_s, u"2999/12/31"_s, 1);
    add(hq, u"001"_s, u"5"_s, u"2000/01/01"_s, 2);
    add(hq, u"002"_s, u"9"_s, u"2000/01/01"_s, 4);
    const auto left = [](const QString &db) {
        return scalar(db, u"SELECT COUNT(*) FROM SVRTrig WHERE Text1 = 'purge test'"_s).toLongLong();
    };

    const ServiceRun purged = run(QStringList{u"--purge"_s, u"30"_s} + row1);
    EXPECT_EQ(purged.status, 0) << purged.err.toStdString();
    // The totals match only the rows added above, so this also relies on the demo estate having no
    // finished triggers of its own that are old enough to go.
    EXPECT_EQ(purged.out, u"Service 01/001 store : 3 purged\nService 01/001 head office : 2 purged\n"_s);
    EXPECT_TRUE(purged.err.contains(u"]  Connected to Common DB"_s)) << purged.err.toStdString();
    EXPECT_EQ(left(store), 2) << "the failed and the recent trigger stay";
    EXPECT_EQ(left(hq), 4) << "the other store's triggers stay";

    // A store database out of reach: head office is still purged, and the status says so.
    estate::Database(QDir(estateDir).filePath(estate::kCommonFile))
        .exec(u"UPDATE vcServicesIC SET LocDBDBase = ? WHERE Branch = '001'"_s,
              {endpoint ? u"nosuchdb"_s : tmp.filePath(u"no/such/folder/store.db"_s)});
    // The first purge removed this row's earlier ones, so a new one is needed for head office to
    // have something to delete.
    add(hq, u"001"_s, u"9"_s, u"2000/01/01"_s, 1);
    const ServiceRun unreachable = run(QStringList{u"--purge"_s, u"30"_s} + row1);
    EXPECT_EQ(unreachable.status, 2) << unreachable.err.toStdString();
    // The side that could not be reached gets no line on stdout, not even a zero; its reason goes
    // to stderr.
    EXPECT_EQ(unreachable.out, u"Service 01/001 head office : 1 purged\n"_s);
    EXPECT_TRUE(unreachable.err.contains(u"Service 01/001 store: "_s)) << unreachable.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, OperatorCommandsBackendTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

// Compares the metrics file with counts taken straight from the trigger rows, separately for the
// head-office and the store queue.
TEST_F(OperatorCommandsTest, MetricsFileCountsWhatThePassDid) {
    const QString metrics = tmp.filePath(u"korvane.prom"_s);
    QFile ini(QDir(estateDir).filePath(estate::kSettingsFile));
    ASSERT_TRUE(ini.open(QIODevice::Append | QIODevice::Text));
    // The leading newline puts the section header on a line of its own even if the settings file
    // does not end with one.
    ini.write("\n[Service]\nMetricsFile=" + metrics.toUtf8() + "\n");
    // Closing flushes the buffered text, so that the service finds the setting when it starts.
    ini.close();
    // One pending trigger of each queue fails before the run: a type no job handles.
    estate::Database(store).exec(
        u"UPDATE SVRTrig SET TxTp = 'VIPXXX' WHERE RecID = (SELECT MIN(RecID) FROM SVRTrig "
        u"WHERE Status = '0' AND TxTp LIKE '%VIP%')"_s);
    // Each queue is kept as the tail of a query, to which count adds the SELECT in front and a
    // status test behind. The parentheses around the OR are needed: AND binds tighter, so without
    // them the status test would apply to the second pattern only.
    const QString hqQueue =
        u"FROM SVRTrig WHERE CO = '01' AND Branch = '001' AND TxTp NOT IN ('VIPVMA', "
        u"'VIPVMU', 'VIPVMD', 'VIPVDC', 'VIPPUS', 'VIPVRR', 'VIPBUM', 'VIPVRI') AND (TxTp LIKE '%VIP%' OR "
        u"TxTp LIKE '%GSMV%')"_s;
    const QString storeQueue = u"FROM SVRTrig WHERE CO = '01' AND Branch = '001' AND TxTp LIKE '%VIP%'"_s;
    const auto count = [](const QString &db, const QString &queue, const QString &status) {
        return scalar(db, u"SELECT COUNT(*) "_s + queue + u" AND Status = '"_s + status + u'\'').toLongLong();
    };
    // Counted before the run, because the pass moves triggers off status 0.
    const qint64 hqPending = count(hq, hqQueue, u"0"_s), storePending = count(store, storeQueue, u"0"_s);
    ASSERT_GT(hqPending, 0);
    // More than one, so that the store has a trigger left besides the one renamed to VIPXXX.
    ASSERT_GT(storePending, 1);

    const ServiceRun pass = run(QStringList{u"--headless"_s, u"--passes"_s, u"1"_s} + row1);
    ASSERT_EQ(pass.status, 0) << pass.err.toStdString();
    QFile file(metrics);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no metrics file";
    const QString text = QString::fromUtf8(file.readAll());
    // Finds a sample such as korvane_queue_backlog{co="01",branch="001",queue="store"} 0 and
    // returns its number. A missing sample gives -99, which no count can equal, so it fails the
    // comparison instead of passing as 0.
    const auto value = [&text](const QString &name, const QString &queue) {
        const auto m =
            QRegularExpression(name + u"\\{co=\"01\",branch=\"001\",queue=\""_s + queue + u"\"\\} (-?\\d+)"_s)
                .match(text);
        return m.hasMatch() ? m.captured(1).toLongLong() : -99;
    };
    struct Case {
        const char *queue;
        QString db, where;
        qint64 pending;
    };
    for (const Case &c :
         {Case{"head_office", hq, hqQueue, hqPending}, Case{"store", store, storeQueue, storePending}}) {
        SCOPED_TRACE(c.queue);
        const QString q = QString::fromLatin1(c.queue);
        // Taken is held against the count from before the pass, the other figures against the rows
        // as they stand after it.
        EXPECT_EQ(value(u"korvane_triggers_taken"_s, q), c.pending);
        EXPECT_EQ(value(u"korvane_triggers_processed"_s, q), count(c.db, c.where, u"9"_s));
        EXPECT_EQ(value(u"korvane_triggers_failed"_s, q), count(c.db, c.where, u"2"_s));
        EXPECT_EQ(value(u"korvane_triggers_unhandled"_s, q), count(c.db, c.where, u"5"_s));
        EXPECT_EQ(value(u"korvane_queue_backlog"_s, q), count(c.db, c.where, u"0"_s));
    }
    // The renamed trigger is the one that ends as 5. It still belongs to the store queue because
    // VIPXXX matches the VIP pattern.
    EXPECT_EQ(value(u"korvane_triggers_unhandled"_s, u"store"_s), 1);
    EXPECT_TRUE(text.contains(u"# TYPE korvane_row_duration_seconds gauge\n"_s));
    // The summary line on stdout is matched by form, with most counts left open. Fixed are the
    // store's single 5 and the zero purges, as this run was not asked to purge.
    EXPECT_TRUE(
        QRegularExpression(u"\\] +Summary 01/001 : head office taken \\d+, 9: \\d+, 2: \\d+, 5: \\d+, "
                           u"backlog \\d+, purged 0 \\| store taken \\d+, 9: \\d+, 2: \\d+, 5: 1, backlog \\d+, "
                           u"purged 0 \\| "
                           u"[0-9.]+ s"_s)
            .match(pass.out)
            .hasMatch())
        << pass.out.toStdString();
}

} // namespace
