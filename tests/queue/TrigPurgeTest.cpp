/*
 * Checks which SVRTrig rows a purge deletes, how often it runs and what remains when it is cut
 * short. Two tests drive it through walkOnce after keepDays has written the retention setting; the
 * third calls sicssVIP_PurgeTriggers with its own cutoff and needs no setting. Rows are told apart
 * by Text1 and read back through tags and count. The fixture's two clocks are independent, so time
 * can pass between visits without moving the cutoff. Checks on the request log apply only where
 * endpoint() returns something.
 */
#include "base/SysGlobals.h"
#include "db/SysSettings.h"
#include "db/platform/PlatformSettings.h"
#include "jobs/RoadEstate.h"
#include "queue/SysTrigPurge.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The old processed triggers of a served row leave its store and head-office databases, through
// the service loop and through the purge routine itself, on both back ends.
class TrigPurgeTest : public RoadEstate {
protected:
    void SetUp() override {
        RoadEstate::SetUp();
        // The server's "today": with 30 days kept, the cutoff is 2024/03/01.
        gEmbeddedClock = [] { return QDateTime(QDate(2024, 3, 31), QTime(12, 0)); };
        // Reads the member at every call instead of keeping a copy, so a test moves this clock
        // just by assigning machineTime.
        gMachineClock = [this] { return machineTime; };
    }

    // Appends, so whatever the ini file already holds stays. A failed ASSERT_TRUE leaves only this
    // helper, and the calling test would carry on without the setting.
    void keepDays(int days, const QString &metricsFile = QString()) {
        QFile file(gIniFile);
        ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text));
        file.write("[Service]\nPurgeAfterDays=" + QByteArray::number(days) + "\nMetricsFile=" +
                   metricsFile.toUtf8() + "\n");
    }

    // A trigger no queue pass reads (its type names no job), told apart by its tag in Text1.
    static void addTrig(const QString &db, const QString &tag, const QString &co, const QString &branch,
                        const QString &status, const QString &processDate) {
        // The text NULL goes in unquoted and becomes an SQL NULL, while an empty string is quoted
        // and stored as empty text. The "no date" and "empty date" cases depend on that
        // difference.
        estate::exec(db, u"INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Text1, ProcessDate) VALUES "
                         u"(%1, %2, %3, 'NOTE', %4, %5)"_s
                             .arg(QuotedStr(status), QuotedStr(co), QuotedStr(branch), QuotedStr(tag),
                                  processDate == u"NULL"_s ? processDate : QuotedStr(processDate)));
    }

    // count old processed triggers of 01/001, RecIDs in order.
    static void addOldTriggers(const QString &db, int count) {
        // Odd numbers get status 5 and even ones 9, so 12000 rows hold 6000 of each. The first row
        // comes from the plain SELECT 1, so a count of zero would still insert one row.
        estate::exec(db, u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         u"INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Text1, ProcessDate) "
                         u"SELECT CASE i % 2 WHEN 0 THEN '9' ELSE '5' END, '01', '001', 'NOTE', 'old', "
                         u"'2024/01/15' FROM n"_s.arg(count));
    }

    // RecID order is insertion order here, so the result can be compared directly with a list
    // built while inserting.
    static QStringList tags(const QString &db) {
        QStringList out;
        for (const QVariantMap &row : estate::rows(db, u"SELECT Text1 FROM SVRTrig WHERE TxTp = 'NOTE' "
                                                       u"ORDER BY RecID"_s))
            out << row[u"Text1"_s].toString();
        return out;
    }
    static qint64 count(const QString &db, const QString &where) {
        return estate::scalar(db, u"SELECT COUNT(*) FROM SVRTrig WHERE "_s + where).toLongLong();
    }

    // The requests that looked for rows to purge, on the wire.
    QStringList purgeRequests(const QString &database) const {
        if (!endpoint())
            return {};
        // The dot must also match line breaks, or a statement spread over several lines would be
        // missed. Reads and deletes both carry the date condition, so both are counted.
        return endpoint()->requestLog().filter(QRegularExpression(
            u"^"_s + database + u" .*\\[ProcessDate\\] < "_s, QRegularExpression::DotMatchesEverythingOption));
    }

    QDateTime machineTime{QDate(2024, 3, 31), QTime(9, 0)};
};

TEST_P(TrigPurgeTest, OldProcessedTriggersOfTheServedRowsGoAndEverythingElseStays) {
    const QString metrics = dir.filePath(u"korvane.prom"_s);
    keepDays(30, metrics);
    struct Case {
        const char *tag;
        const char *co, *branch, *status, *processDate;
        bool goes;
    };
    // Each staying row differs from a purgeable one in a single respect: date, status, branch or
    // company. Compared as text, an empty date sorts before 2024/03/01, so a bare less-than test
    // would take that row too.
    const Case cases[] = {
        {"old 9", "01", "001", "9", "2024/02/29", true},
        {"old 5", "01", "001", "5", "2023/12/31", true},
        {"30 days, kept", "01", "001", "9", "2024/03/01", false},
        {"recent 9", "01", "001", "9", "2024/03/30", false},
        {"old pending", "01", "001", "0", "2024/01/01", false},
        {"old failed", "01", "001", "2", "2024/01/01", false},
        {"no date", "01", "001", "9", "NULL", false},
        {"empty date", "01", "001", "5", "", false},
        {"unserved branch", "01", "003", "9", "2024/01/01", false},
        {"other company", "02", "001", "9", "2024/01/01", false},
    };
    QStringList staying;
    for (const Case &c : cases) {
        for (const QString &db : {a, hq})
            addTrig(db, QLatin1String(c.tag), QLatin1String(c.co), QLatin1String(c.branch),
                    QLatin1String(c.status), QLatin1String(c.processDate));
        if (!c.goes)
            staying << QLatin1String(c.tag);
    }

    walkOnce();

    EXPECT_EQ(tags(a), staying);
    EXPECT_EQ(tags(hq), staying);
    const QStringList summary = log().filter(u"Summary 01/001 :"_s);
    ASSERT_EQ(summary.size(), 1) << log().join(u'\n').toStdString();
    // Two of the ten rows leave each database, so both halves of the line must say purged 2; the
    // other figures may be any number.
    EXPECT_TRUE(QRegularExpression(u"head office taken \\d+, 9: \\d+, 2: \\d+, 5: \\d+, backlog \\d+, "
                                   u"purged 2 \\| store taken \\d+, 9: \\d+, 2: \\d+, 5: \\d+, "
                                   u"backlog \\d+, purged 2 \\| "_s)
                    .match(summary[0])
                    .hasMatch())
        << summary[0].toStdString();
    QFile file(metrics);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"# HELP korvane_triggers_purged "_s));
    for (const char *queue : {"head_office", "store"})
        EXPECT_TRUE(text.contains(
            u"korvane_triggers_purged{co=\"01\",branch=\"001\",queue=\"%1\"} 2\n"_s.arg(QLatin1String(queue))))
            << text.toStdString();
}

TEST_P(TrigPurgeTest, ADatabaseIsPurgedAtMostOnceEveryFourHours) {
    keepDays(30);
    struct Visit {
        int minutesLater; // after the first visit
        bool purges;
    };
    // The first visit after a start purges; then none until four hours have passed.
    const Visit visits[] = {{0, true}, {60, false}, {239, false}, {240, true}, {241, false}};
    // Offsets count from this start, not from the previous visit, so 240 comes one minute after
    // 239. It purges only if visits that skip the purge do not restart the wait; 241 then shows
    // that the purge at 240 did restart it.
    const QDateTime start = machineTime;
    for (const Visit &v : visits) {
        SCOPED_TRACE(v.minutesLater);
        addTrig(a, u"old"_s, u"01"_s, u"001"_s, u"9"_s, u"2024/01/01"_s);
        addTrig(hq, u"old"_s, u"01"_s, u"001"_s, u"9"_s, u"2024/01/01"_s);
        machineTime = start.addSecs(v.minutesLater * 60);
        // The request log keeps growing through the test, so each visit is judged by the
        // difference.
        const qsizetype requestsBefore = purgeRequests(u"hq"_s).size() + purgeRequests(u"A"_s).size();
        walkOnce();
        EXPECT_EQ(count(a, u"Text1 = 'old'"_s) == 0, v.purges);
        EXPECT_EQ(count(hq, u"Text1 = 'old'"_s) == 0, v.purges);
        if (endpoint()) {
            const qsizetype requests = purgeRequests(u"hq"_s).size() + purgeRequests(u"A"_s).size();
            // A read and a delete for 01/001 at head office and at store A; a read that finds
            // nothing for 01/002 at head office.
            EXPECT_EQ(requests - requestsBefore, v.purges ? 5 : 0);
        }
        // Removes what a visit without a purge left behind, so the next visit starts with only its
        // own old row.
        estate::exec(a, u"DELETE FROM SVRTrig WHERE Text1 = 'old'"_s);
        estate::exec(hq, u"DELETE FROM SVRTrig WHERE Text1 = 'old'"_s);
    }
}

TEST_P(TrigPurgeTest, PurgeRunsInWholeTransactionsOfFiveThousandAndResumesAfterAnInterruption) {
    connectCommon(commonDb);
    connectRemote(hq);
    addOldTriggers(hq, 12000);
    addTrig(hq, u"pending"_s, u"01"_s, u"001"_s, u"0"_s, u"2024/01/01"_s);
    addTrig(hq, u"failed"_s, u"01"_s, u"001"_s, u"2"_s, u"2024/01/01"_s);
    const auto purge = [] {
        return sicssVIP_PurgeTriggers(gData->remLoadQuery1, u"01"_s, u"001"_s, u"2024/03/01"_s,
                                      u"SQL/SQLError-RemoteDB.TXT"_s);
    };
    const auto transactionsSent = [this](qsizetype since) {
        return endpoint() ? endpoint()->requestLog().mid(since).filter(u"DELETE FROM SVRTrig"_s).size() : -1;
    };

    {
        SCOPED_TRACE("cut in the second transaction");
        // A lost link on the wire, a failing statement on the embedded engine: either way the
        // second transaction does not commit.
        if (endpoint())
            endpoint()->dropLinkAt(u"hq"_s, endpoint()->requestCount(u"hq"_s) + 4);
        else
            estate::exec(hq, u"CREATE TRIGGER cut BEFORE DELETE ON SVRTrig WHEN OLD.RecID = 7000 "
                             u"BEGIN SELECT RAISE(ABORT, 'cut'); END"_s);
        // RecID 7000 lies in the second batch, 5001 to 10000. Its failure undoes that whole batch,
        // so only the first 5000 of the 12000 old rows are gone.
        const TPurgeResult cut = purge();
        EXPECT_FALSE(cut.ok());
        EXPECT_EQ(cut.transactions, 1);
        EXPECT_EQ(cut.purged, 5000);
        EXPECT_EQ(count(hq, u"Text1 = 'old'"_s), 7000) << "only whole transactions are done";
        EXPECT_EQ(count(hq, u"Text1 = 'old' AND RecID <= 5000"_s), 0);
    }
    // Left in place, this trigger would abort the next purge at the same row.
    if (!endpoint())
        estate::exec(hq, u"DROP TRIGGER cut"_s);
    // With the 7000 rows left over this makes 12000 again, to be purged as 5000, 5000 and 2000.
    addOldTriggers(hq, 5000);
    {
        SCOPED_TRACE("the next purge finishes");
        connectRemote(hq);
        // Marks the end of the log so that deletes sent by the interrupted run are not counted.
        const qsizetype since = endpoint() ? endpoint()->requestLog().size() : 0;
        const TPurgeResult next = purge();
        EXPECT_TRUE(next.ok()) << next.error.toStdString();
        // The result covers this call alone; the 5000 rows purged before the cut are not added.
        EXPECT_EQ(next.purged, 12000);
        EXPECT_EQ(next.transactions, 3);
        if (endpoint()) {
            EXPECT_EQ(transactionsSent(since), 3);
        }
        EXPECT_EQ(tags(hq), (QStringList{u"pending"_s, u"failed"_s}));
    }
}

// Runs every test above once per back end, with backendName supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, TrigPurgeTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

} // namespace
