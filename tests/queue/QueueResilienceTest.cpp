#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/SqlBatch.h"
#include "db/platform/DbError.h"
#include "queue/QueueEstate.h"
#include "queue/SysICSSVIPJobTable.h"
#include "queue/SysTrigRecords.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <vector>

namespace {

// Another program holding a database's write lock (BEGIN IMMEDIATE on a connection of its own)
// until release() or the end of the scope.
class OutsideWriter {
public:
    explicit OutsideWriter(const QString &path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE"))) << q.lastError().text().toStdString();
    }
    ~OutsideWriter() { release(); }
    void release() {
        if (!QSqlDatabase::contains(kName))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(kName);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }

private:
    inline static const QString kName = QStringLiteral("outside-writer");
};

// Both passes over stand-in jobs that do real work through the service's own runners; the busy
// wait of the embedded engine is cut to nothing: a held lock fails at once.
class QueueResilienceTest : public QueueEstate {
protected:
    void SetUp() override {
        QueueEstate::SetUp();
        gBusyTimeout = 0;
        connectStore(store);
        connectRemote(hq);
        sicssVIP_LOCAL_Jobs.clear();
        sicssVIP_HQ_Jobs.clear();
        sicssVIP_LOCAL_Jobs.push_back({{TTxTpMatch::Prefix, QStringLiteral("VIPT")},
                                       [this] { return run(sysh_RecID, sysh_Status, true); },
                                       QStringLiteral("Processing stand-in: "),
                                       &sysh_Account});
        sicssVIP_HQ_Jobs.push_back({{TTxTpMatch::Exact, QStringLiteral("GSMVCT")},
                                    [this] { return run(sysb_RecID, sysb_Status, false); },
                                    QStringLiteral("Stand-in FAILED: ")});
    }

    // The stand-in job: records the trigger, then does what firstWork says (once), else writes a
    // row into the other side's database (head office for a branch trigger, the store for a
    // head-office one).
    bool run(qint64 recID, QString &status, bool branch) {
        ran.push_back(recID);
        bool done = false;
        if (firstWork) {
            const std::function<bool()> work = std::move(firstWork);
            firstWork = nullptr;
            done = work();
        } else {
            sfg_AddSQL(QStringLiteral("INSERT INTO POSVIPStores (CO, Branch, Status) VALUES ('X', '%1', 'A')")
                           .arg(++writes),
                       QStringLiteral("NEW"));
            done = branch ? gData->rem_ExecSQL(1) : gData->krv_ExecSQL(1);
        }
        if (done)
            status = QStringLiteral("9");
        return done;
    }

    int addQueued(bool branch, const QString &text1 = QString()) {
        return addTrig(branch ? store : hq,
                       {{QStringLiteral("CO"), QStringLiteral("01")},
                        {QStringLiteral("Branch"), QStringLiteral("003")},
                        {QStringLiteral("TxTp"), branch ? QStringLiteral("VIPT1") : QStringLiteral("GSMVCT")},
                        {QStringLiteral("Text1"), text1}});
    }
    static void runPass(bool branch) {
        if (branch)
            sicssVIP_LOCAL_Triggers();
        else
            sicssVIP_HQ_Triggers();
    }

    std::vector<qint64> ran;
    int writes = 0;
    std::function<bool()> firstWork;
};

TEST_F(QueueResilienceTest, ALockLeavesTheTriggerForTheNextPassInOrder) {
    struct Case {
        const char *name;
        bool branch;     // the branch pass, else the head-office pass
        bool lockQueue;  // the lock holds the queue's own database, else the job's target
        bool noteStored; // the "will be retried" note reaches the row
    };
    const std::vector<Case> cases{
        {"branch job meets a locked head office", true, false, true},
        {"head-office job meets a locked store", false, false, true},
        {"branch outcome cannot be written", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &db : {store, hq})
            estate::exec(db, QStringLiteral("DELETE FROM SVRTrig"));
        ran.clear();
        host.logLines.clear();
        const QString queueDb = c.branch ? store : hq;
        const int first = addQueued(c.branch);
        const int second = addQueued(c.branch);
        {
            OutsideWriter writer(c.lockQueue == c.branch ? store : hq);
            runPass(c.branch);
        }
        EXPECT_EQ(column(queueDb, first, "Status"), QStringLiteral("0"));
        EXPECT_EQ(column(queueDb, second, "Status"), QStringLiteral("0"));
        EXPECT_EQ(ran, std::vector<qint64>{first}); // the pass ended at the locked trigger
        if (c.noteStored) {
            EXPECT_EQ(column(queueDb, first, "ReturnMsg"),
                      QStringLiteral("Not processed (locked), will be retried: database is locked"));
            EXPECT_TRUE(log().contains(
                entry(lmtWarning, ldIn,
                      QStringLiteral("[%1] - locked, left pending for the next pass: database is locked")
                          .arg(c.branch ? QStringLiteral("VIPT1") : QStringLiteral("GSMVCT")))))
                << log().join(QLatin1Char('\n')).toStdString();
        }

        runPass(c.branch); // the lock is gone
        EXPECT_EQ(column(queueDb, first, "Status"), QStringLiteral("9"))
            << column(queueDb, first, "ReturnMsg").toStdString();
        EXPECT_EQ(column(queueDb, second, "Status"), QStringLiteral("9"));
        EXPECT_EQ(ran, (std::vector<qint64>{first, first, second}));
    }
}

TEST_F(QueueResilienceTest, ABadRowFailsAloneAndThePassGoesOn) {
    struct Case {
        const char *name;
        bool branch;
        QString text1;
        std::function<bool()> work; // the bad trigger's job, when it runs
        QString message;            // as the bad row keeps it
    };
    const auto readsBadValue = [] {
        Query q(QStringLiteral("bad"), &gData->Korvane);
        q.sql() << QStringLiteral("SELECT 'abc' AS Points");
        q.open();
        return q.fieldByName(QStringLiteral("Points")).asInteger() > 0;
    };
    const std::vector<Case> cases{
        {"branch value that does not convert", true, QString(), readsBadValue,
         "[VIPT1] - 'abc' is not a valid integer value for field 'Points'"},
        {"head-office value that does not convert", false, QString(), readsBadValue,
         "Stand-in FAILED: [GSMVCT] - 'abc' is not a valid integer value for field 'Points'"},
        {"conversion error", true, QString(), [] { return sfg_StrToInt(QStringLiteral("x")) > 0; },
         "[VIPT1] - 'x' is not a valid integer value"},
        {"schedule date does not parse", false, QStringLiteral("SCHEDULED: 2024/02/30 10:00:00"), nullptr,
         "[GSMVCT] - Schedule not understood: '2024/02/30' is not a valid date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString queueDb = c.branch ? store : hq;
        const int bad = addQueued(c.branch, c.text1);
        const int good = addQueued(c.branch);
        firstWork = c.work;
        runPass(c.branch);
        EXPECT_EQ(column(queueDb, bad, "Status"), QStringLiteral("2"));
        EXPECT_EQ(column(queueDb, bad, "ReturnMsg"), c.message);
        EXPECT_EQ(column(queueDb, good, "Status"), QStringLiteral("9"));
        firstWork = nullptr;
    }
}

TEST_F(QueueResilienceTest, AnUnwritableErrorFileDoesNotStopTheQueue) {
    // The error files' folder cannot be made: a plain file stands where it should be.
    QDir(gEXEPath + QStringLiteral("SQL")).removeRecursively();
    QFile blocker(gEXEPath + QStringLiteral("SQL"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const int bad = addQueued(true);
    const int good = addQueued(true);
    firstWork = [] {
        sfg_AddSQL(QStringLiteral("INSERT INTO NoSuchTable (A) VALUES ('1')"), QStringLiteral("NEW"));
        return gData->rem_ExecSQL(1);
    };
    sicssVIP_LOCAL_Triggers();
    EXPECT_EQ(column(store, bad, "Status"), QStringLiteral("2"));
    EXPECT_EQ(column(store, good, "Status"), QStringLiteral("9"));
    EXPECT_TRUE(log().filter(QStringLiteral("Cannot write ")).size() >= 1)
        << log().join(QLatin1Char('\n')).toStdString();
}

TEST_F(QueueResilienceTest, AReasonCutInsideACharacterStaysALiteral) {
    // The 200th unit is the first half of an emoji; the rest would be read as SQL if it stayed.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString reason = QString(199, QLatin1Char('r')) + smile + QStringLiteral("', 'x");
    firstWork = [&] {
        sysh_ReturnMsg = reason;
        return false;
    };
    const int id = addQueued(true);
    sicssVIP_LOCAL_Triggers();
    EXPECT_EQ(column(store, id, "Status"), QStringLiteral("2"));
    EXPECT_EQ(column(store, id, "ReturnMsg"), QString(199, QLatin1Char('r')));
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
