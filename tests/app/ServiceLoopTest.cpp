/*
 * Runs the main form's service loop over SQLite databases made for each test, and checks the log,
 * the host's recorded state and the queue rows left behind. A test adds service rows, calls
 * startUp to load them, then calls btnStartClick, which does not return until the loop has ended.
 * The function given to setSleep replaces the pause after a row, so tests use it to look at the
 * state between rows and to end the loop with btnStopClick. Without a stop, a pass limit or an
 * exception, the loop goes back to the first row after the last.
 */
#include "app/MAIN000.h"
#include "context/SysLogIn.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "support/ServiceEstate.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

class ServiceLoopTest : public ServiceEstateTest {
protected:
    // A store database that holds the company and branch; with an empty company, neither.
    QString store(const QString &name, const QString &co = {}, const QString &branch = {},
                  const QString &brName = {}) {
        const QString path = newStoreDb(name);
        // With no SysCompany row the login finds no company, so the row ends after its login line
        // but is still followed by a pause. Tests about pauses and pass counts use such a store.
        if (!co.isEmpty()) {
            estate::exec(path,
                         "INSERT INTO SysCompany (CO, COName) VALUES (" + QuotedStr(co) + ", 'Company')");
            estate::exec(path, "INSERT INTO SysBranch (CO, Branch, BRName) VALUES (" + QuotedStr(co) + ", " +
                                   QuotedStr(branch) + ", " + QuotedStr(brName) + ")");
        }
        return path;
    }

    // Start-up over the estate; the form is ready for Start.
    void startUp(const QStringList &words = {}) {
        // A fresh form drops the stop flag, pass limit and sleep function of an earlier start-up,
        // so setSleep and setPassLimit have to be called after this.
        form = TfrmMAIN000(words);
        form.FormShow();
        ASSERT_TRUE(form.servicesLoaded()) << form.startupFailure().toStdString();
        // Drops what start-up recorded, such as the line for the common database, so the log
        // begins with the line that Start writes.
        host = RecordingHost();
    }

    // The log with each time stamp replaced by "|": " -> |Starting Server....".
    QStringList log() const { return host.unstampedLog(QStringLiteral("|")); }
    int count(const QString &line) const { return log().count(line); }

    // The lines one row writes up to its login.
    static QStringList rowUntilLogin(const QString &storeDb, const QString &hqDb, const QString &co) {
        // The host names are empty in these service rows, which is why two lines end in a blank.
        // Head office has no CONNECTED line here, because that one is written only after the login
        // has succeeded.
        return {" -> |Connecting to Store Database...",
                " -> | Local Host : ",
                " -> | Local Database : " + storeDb,
                " <- |Connecting to Store Database...CONNECTED",
                " <- |",
                " -> |Connecting to Head Office DB:.....",
                " -> | Host : ",
                " -> | Database : " + hqDb,
                " <- |",
                " -> |Logging into Company : " + co};
    }

    TfrmMAIN000 form;
    QString hq;
};

// The rows carry 0, null and 30. The first two fall back to ten seconds, 10 * 1000 = 10000 ms, and
// the third gives 30 * 1000 = 30000 ms. The stores hold no company, so this also shows that a row
// whose login fails is still followed by its pause.
TEST_F(ServiceLoopTest, PauseFollowsEveryRowAndZeroOrNullMeansTenSeconds) {
    hq = newStoreDb("hq");
    addService({.co = "001", .branch = "001", .storeDb = store("s1"), .hqDb = hq, .interval = 0});
    addService({.co = "001", .branch = "002", .storeDb = store("s2"), .hqDb = hq, .interval = QVariant()});
    addService({.co = "001", .branch = "003", .storeDb = store("s3"), .hqDb = hq, .interval = 30});
    startUp();

    QList<int> pauses;
    QStringList panels;
    form.setSleep([&](int ms) {
        pauses << ms;
        panels << host.statusPanels.value(1);
        if (pauses.size() == 3)
            form.btnStopClick();
    });
    form.btnStartClick();

    EXPECT_EQ(pauses, QList<int>({10000, 10000, 30000}));
    EXPECT_EQ(panels, QStringList({"Interval : 10 Secs", "Interval : 10 Secs", "Interval : 30 Secs"}));
    EXPECT_EQ(form.sInterval, 30);
    EXPECT_EQ(form.sIntervalTimer, 30000);
}

// The middle row names company 009, which its store lacks. It stands between two good rows so that
// the test can see both that the loop goes on and what the failed login leaves for the row after
// it.
TEST_F(ServiceLoopTest, RowsLogInWorkBothQueuesAndAMissingCompanyEndsItsRowSilently) {
    hq = newStoreDb("hq");
    const QString north = store("north", "001", "002", "North Branch");
    const QString missing = store("missing");
    const QString south = store("south", "003", "001", "South Branch");
    addService({.co = "001", .branch = "002", .storeDb = north, .hqDb = hq});
    addService({.co = "009", .branch = "001", .storeDb = missing, .hqDb = hq});
    addService({.co = "003", .branch = "001", .storeDb = south, .hqDb = hq});
    // One trigger in each queue of the first row, of types that select no job.
    estate::exec(hq, "INSERT INTO SVRTrig (Status, CO, Branch, TxTp) VALUES ('0', '001', '002', 'ZZVIPZ')");
    estate::exec(north,
                 "INSERT INTO SVRTrig (Status, CO, Branch, TxTp) VALUES ('0', '001', '002', 'VIPZZZ')");
    startUp();

    QList<bool> storeStillOpen;
    QStringList nameLabels;
    form.setSleep([&](int) {
        storeStillOpen << gData->Korvane.isConnected();
        nameLabels << host.texts.value("lblCOName");
        if (storeStillOpen.size() == 3)
            form.btnStopClick();
    });
    form.btnStartClick();

    const QStringList lines = log();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), " -> |Starting Server....");
    const qsizetype firstRow = lines.indexOf(" -> |Connecting to Store Database...");
    const QStringList loginDone{" <- |Logging into Company : 001... DONE",
                                " <- |Connecting to Head Office DB:.....CONNECTED", " <- |"};
    EXPECT_EQ(lines.mid(firstRow, 13), rowUntilLogin(north, hq, "001") + loginDone);

    // The missing company's row stops right after its login line; the next row follows.
    const QStringList missingRow = rowUntilLogin(missing, hq, "009");
    // The search uses the login line because it names company 009, while the connecting lines
    // repeat in other rows. It is the tenth line of its block, so the block starts nine lines
    // earlier.
    const qsizetype second = lines.indexOf(missingRow.last());
    ASSERT_GT(second, 0);
    EXPECT_EQ(lines.mid(second - 9, 10), missingRow);
    EXPECT_EQ(lines.value(second + 1), " -> |Connecting to Store Database...");
    EXPECT_EQ(lines.filter(QRegularExpression("^! ")), QStringList()) << "nothing is logged as an error";
    EXPECT_EQ(count(" <- |Logging into Company : 003... DONE"), 1);

    // Both passes ran for the first row's company and branch.
    EXPECT_EQ(estate::scalar(hq, "SELECT Status FROM SVRTrig").toString(), "9");
    // The same kind of unknown type ends differently in the two queues: 9 at head office, 5 in the
    // store.
    EXPECT_EQ(estate::scalar(north, "SELECT Status FROM SVRTrig").toString(), "5");

    // A row closes its connections, except after a failed login.
    EXPECT_EQ(storeStillOpen, QList<bool>({false, true, false}));
    EXPECT_EQ(host.texts.value("lblCO"), "Processing : 003 - 001");
    // The name label shows the branch loaded by the previous row's login.
    EXPECT_EQ(nameLabels, QStringList({"", "North Branch", "North Branch"}));
    EXPECT_EQ(gBRName, "South Branch");
}

TEST_F(ServiceLoopTest, OneRowIsWorkedAgainAfterEveryPauseUntilStop) {
    hq = newStoreDb("hq");
    addService({.co = "001", .branch = "002", .storeDb = store("s", "001", "002", "North"), .hqDb = hq});
    startUp();

    int pauses = 0;
    form.setSleep([&](int) {
        if (++pauses == 3)
            form.btnStopClick();
    });
    form.btnStartClick();

    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(count(" -> |Connecting to Store Database..."), 3);
    EXPECT_EQ(count(" <- |Logging into Company : 001... DONE"), 3);
}

TEST_F(ServiceLoopTest, StopDuringARowTakesEffectAfterTheRowAndItsPause) {
    hq = newStoreDb("hq");
    addService({.co = "001", .branch = "002", .storeDb = store("s1", "001", "002", "North"), .hqDb = hq});
    addService({.co = "001", .branch = "003", .storeDb = store("s2", "001", "003", "East"), .hqDb = hq});
    startUp();

    // Clicks Stop in the middle of the first row, as soon as its login is logged. The test of
    // lStopProcesses keeps it to one click, and the isEmpty test must come before last(), which
    // needs a non-empty list.
    host.onProcessMessages = [this] {
        if (!form.lStopProcesses && !host.logLines.isEmpty() &&
            log().last().endsWith("Logging into Company : 001... DONE"))
            form.btnStopClick();
    };
    QList<int> pauses;
    QStringList linesAtPause;
    form.setSleep([&](int ms) {
        pauses << ms;
        linesAtPause = log();
    });
    form.btnStartClick();

    // The rows give no interval, so 30000 ms comes from the default of 30 seconds that addService
    // stores, not from the fallback of ten.
    EXPECT_EQ(pauses, QList<int>({30000})) << "the pause after the row is still served";
    EXPECT_TRUE(linesAtPause.contains(" <- |Server Stopped"));
    EXPECT_TRUE(linesAtPause.contains(" -> |Stopping Server...."));
    // The row ran to its end: both passes after the stop.
    const qsizetype stopped = linesAtPause.indexOf(" <- |Server Stopped");
    // This search matches a whole line, hence the .* at both ends. The last queue read lies after
    // the stop line, so the row did not break off.
    EXPECT_GT(linesAtPause.lastIndexOf(QRegularExpression(".*Reading SVRTRIG on .*")), stopped);
    EXPECT_EQ(count(" -> |Connecting to Store Database..."), 1) << "the second row is not started";
    EXPECT_TRUE(host.visible.value("btnStart"));
    EXPECT_TRUE(host.visible.value("btnClose"));
    EXPECT_FALSE(host.visible.value("btnStop"));
    EXPECT_FALSE(form.isRunning());
    EXPECT_FALSE(gData->Korvane.isConnected());
}

TEST_F(ServiceLoopTest, UnreachableDatabaseEndsTheWholeLoop) {
    struct Case {
        const char *name;
        bool storeReachable;
        QString lastLine;
    } const cases[] = {
        {"store", false, " -> | Local Database : "},
        {"head office", true, " <- |"},
    };
    hq = newStoreDb("hq");
    const QString reachable = store("s1", "001", "002", "North");
    // SQLite creates a missing file but not a missing directory, so opening this path fails.
    const QString unreachable = dir.filePath("gone/missing.db");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        estate::exec(commonDb, "DELETE FROM vcServicesIC");
        addService({.co = "001",
                    .branch = "002",
                    .storeDb = c.storeReachable ? reachable : unreachable,
                    .hqDb = c.storeReachable ? unreachable : hq});
        addService({.co = "001", .branch = "002", .storeDb = reachable, .hqDb = hq});
        startUp();
        int pauses = 0;
        form.setSleep([&pauses](int) { ++pauses; });
        try {
            form.btnStartClick();
            ADD_FAILURE() << "the loop went on";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith("DataUKRV.KorvaneConnect - Failed to connect to database [" +
                                               unreachable + "]. Reason: "))
                << e.what();
        }
        EXPECT_EQ(pauses, 0);
        EXPECT_TRUE(log().last().startsWith(c.lastLine)) << log().last().toStdString();
        EXPECT_EQ(count(" -> |Connecting to Store Database..."), 1);
        EXPECT_FALSE(form.isRunning());
        // The loop has ended: the operator may start it again or close.
        EXPECT_TRUE(host.visible.value("btnStart"));
        EXPECT_TRUE(host.visible.value("btnClose"));
    }
}

TEST_F(ServiceLoopTest, IntervalThatCannotBeServedEndsTheLoop) {
    hq = newStoreDb("hq");
    const QString s = store("s1", "001", "002", "North");

    // -5 * 1000 = -5000 fits in 32 bits, so the row starts normally and the negative value is
    // refused only when the pause is due.
    addService({.co = "001", .branch = "002", .storeDb = s, .hqDb = hq, .interval = -5});
    startUp();
    int pauses = 0;
    form.setSleep([&pauses](int) { ++pauses; });
    EXPECT_THROW(form.btnStartClick(), std::range_error);
    EXPECT_EQ(count(" <- |Logging into Company : 001... DONE"), 1)
        << "the row is worked before the pause fails";

    // 3 000 000 seconds do not fit a 32-bit count of milliseconds: the row is not even started.
    estate::exec(commonDb, "UPDATE vcServicesIC SET RunInterval0 = 3000000");
    startUp();
    // 3000000 * 1000 = 3000000000 is above the 32-bit limit of 2147483647, and this is checked
    // before the row connects.
    EXPECT_THROW(form.btnStartClick(), std::overflow_error);
    EXPECT_EQ(count(" -> |Connecting to Store Database..."), 0);
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(form.isRunning());
}

TEST_F(ServiceLoopTest, PassLimitEndsTheLoopWithoutTheLastPause) {
    hq = newStoreDb("hq");
    addService({.co = "001", .branch = "002", .storeDb = store("s1"), .hqDb = hq});
    addService({.co = "001", .branch = "003", .storeDb = store("s2"), .hqDb = hq});
    startUp();
    form.setPassLimit(2);
    int pauses = 0;
    form.setSleep([&pauses](int) { ++pauses; });
    form.btnStartClick();

    // Two passes over two rows give four connects. A pause follows the first three rows but not
    // the fourth, where the limit ends the loop, so three are counted.
    EXPECT_EQ(count(" -> |Connecting to Store Database..."), 4);
    EXPECT_EQ(pauses, 3);
    EXPECT_FALSE(form.isRunning());
    EXPECT_TRUE(host.visible.value("btnStart"));
}

TEST_F(ServiceLoopTest, LoopRunsOnceAtATimeAndStopInIdleOnlySetsTheFlag) {
    hq = newStoreDb("hq");
    addService({.co = "001", .branch = "002", .storeDb = store("s1"), .hqDb = hq});
    // AUTO as the fourth word makes FormActivate start the loop, so no click on Start is needed.
    startUp({"CO", "001", "002", "AUTO"});
    int pauses = 0;
    form.setSleep([&](int) {
        ++pauses;
        // A second activation or a click while the loop runs does nothing.
        form.FormActivate();
        form.btnStartClick();
        form.btnStopClick();
    });
    form.FormActivate();

    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(count(" -> |Starting Server...."), 1);
    EXPECT_EQ(count(" -> |Connecting to Store Database..."), 1);

    // Stop while idle logs its two lines; the next Start clears the flag and runs again.
    host = RecordingHost();
    form.btnStopClick();
    EXPECT_EQ(log(), QStringList({" -> |Stopping Server....", " <- |Server Stopped"}));
    EXPECT_TRUE(form.lStopProcesses);
    form.setSleep([&](int) { form.btnStopClick(); });
    form.btnStartClick();
    EXPECT_EQ(count(" -> |Connecting to Store Database..."), 1);
}

} // namespace
