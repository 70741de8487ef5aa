#include "estate/EstateCreate.h"
#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QStringList kDatabases = {QStringLiteral("common.db"), QStringLiteral("hq.db"),
                                QStringLiteral("store01.db"), QStringLiteral("store02.db"),
                                QStringLiteral("store03.db")};

// Every row of every table of the estate, sorted: RecIDs left out (they count insertions, whose
// order differs between runs) and the stamps a run writes (trigger queued and processed, progress
// levels copied) reduced to whether they are set.
QStringList estateRows(const QString &estateDir) {
    static const QStringList stamps = {QStringLiteral("CreateDate"), QStringLiteral("CreateTime"),
                                       QStringLiteral("ProcessDate"), QStringLiteral("ProcessTime")};
    QStringList out;
    for (const QString &file : kDatabases) {
        estate::Database db(QDir(estateDir).filePath(file));
        for (const QVariantMap &table :
             db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite%' ORDER BY name"))) {
            const QString name = table.value(QStringLiteral("name")).toString();
            for (const QVariantMap &row : db.rows(QStringLiteral("SELECT * FROM [%1]").arg(name))) {
                QStringList values{file, name};
                for (auto it = row.begin(); it != row.end(); ++it) {
                    if (it.key().compare(QLatin1String("RecID"), Qt::CaseInsensitive) == 0)
                        continue;
                    const QString value =
                        it.value().isNull() ? QStringLiteral("NULL") : it.value().toString();
                    const bool stamp =
                        stamps.contains(it.key()) ||
                        (it.key() == QLatin1String("DTOTime") && name.contains(QLatin1String("VIPProgress")));
                    values << it.key() + QLatin1Char('=') +
                                  (stamp ? (value.isEmpty() ? QString() : QStringLiteral("set")) : value);
                }
                out << values.join(QLatin1Char('|'));
            }
        }
    }
    out.sort();
    return out;
}

qint64 triggersWithStatus(const QString &estateDir, const QString &status) {
    qint64 n = 0;
    for (const QString &file : kDatabases.mid(1))
        n += estate::scalar(QDir(estateDir).filePath(file),
                            QStringLiteral("SELECT COUNT(*) FROM SVRTrig WHERE Status = '%1'").arg(status))
                 .toLongLong();
    return n;
}

struct Outcome {
    int triggersRun = 0; // triggers taken up by every instance
    int skips = 0;       // rows passed because another instance held them
};

// Starts the built service headless `instances` times at once over the estate, waits until no
// trigger is pending, then stops them all with SIGTERM.
Outcome runUntilDone(const QString &estateDir, int instances) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < instances; ++i) {
        auto p = std::make_unique<QProcess>();
        // The activity log goes to a file: an unread pipe would fill and stall the instance.
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QDir(estateDir).filePath(QStringLiteral("instance-%1.err").arg(i)));
        p->start(QStringLiteral(KORVANE_SERVICE_BINARY),
                 {QStringLiteral("--headless"), QStringLiteral("--ini"),
                  QDir(estateDir).filePath("Korvane.ini"), QStringLiteral("--home"), estateDir,
                  QStringLiteral("--log"),
                  QDir(estateDir).filePath(QStringLiteral("instance-%1.log").arg(i))});
        processes.push_back(std::move(p));
    }
    const QDeadlineTimer deadline(120000);
    while (triggersWithStatus(estateDir, QStringLiteral("0")) > 0 && !deadline.hasExpired())
        QThread::msleep(200);
    EXPECT_FALSE(deadline.hasExpired()) << "triggers still pending after two minutes";
    Outcome outcome;
    for (size_t i = 0; i < processes.size(); ++i) {
        QProcess *p = processes[i].get();
        p->terminate();
        if (!p->waitForFinished(30000)) {
            ADD_FAILURE() << "an instance did not stop";
            p->kill();
            p->waitForFinished();
        }
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        QFile file(QDir(estateDir).filePath(QStringLiteral("instance-%1.log").arg(i)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(file.readAll());
        // One line opens every trigger taken up: head office's, then the store's.
        outcome.triggersRun += static_cast<int>(log.count(QStringLiteral("]  Transaction Type : [")) +
                                                log.count(QStringLiteral("]  LOCAL Triggers: ")));
        outcome.skips += static_cast<int>(log.count(QStringLiteral("is served by another process: skipped")));
    }
    return outcome;
}

// Several instances over one estate share its rows: they end exactly as one instance does.
TEST(ConcurrentInstancesTest, ThreeInstancesEndLikeOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString one = dir.filePath(QStringLiteral("one"));
    const QString three = dir.filePath(QStringLiteral("three"));
    estate::EstateOptions options;
    options.stores = 3;
    options.members = 3;
    options.interval = 1;
    options.demo = true;
    options.schemaDir = estate::defaultSchemaDir();
    estate::createEstate(one, options);
    // Left out: triggers whose end depends on the order in which the stores are served, which no
    // number of instances keeps (full transfers; head office's seeded copies of what a store sent
    // up, which a member download brings and a document download inserts again).
    for (const QString &file : kDatabases.mid(1))
        estate::exec(
            QDir(one).filePath(file),
            QStringLiteral("DELETE FROM SVRTrig WHERE TxTp IN ('VIPALM', 'VIPBUM', 'VIPVMX', 'VIPVDD', "
                           "'VIPVRX', 'GSMVRI')"));
    ASSERT_TRUE(QDir().mkpath(three));
    for (const QString &file : QDir(one).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(one).filePath(file), QDir(three).filePath(file)));
    const qint64 queued = triggersWithStatus(one, QStringLiteral("0"));
    ASSERT_GT(queued, 0);

    const Outcome single = runUntilDone(one, 1);
    const Outcome shared = runUntilDone(three, 3);

    EXPECT_EQ(triggersWithStatus(three, QStringLiteral("2")), 0);
    EXPECT_EQ(triggersWithStatus(three, QStringLiteral("9")), triggersWithStatus(one, QStringLiteral("9")));
    // No trigger ran twice: as many triggers run as ended "9", exactly as with one instance.
    EXPECT_EQ(shared.triggersRun, triggersWithStatus(three, QStringLiteral("9")));
    EXPECT_EQ(shared.triggersRun, single.triggersRun);
    EXPECT_GT(shared.skips, 0) << "the instances never met on a row";
    EXPECT_EQ(single.skips, 0);

    const QStringList expected = estateRows(one);
    const QStringList actual = estateRows(three);
    EXPECT_GT(expected.size(), 100);
    QStringList missing, extra;
    for (const QString &row : expected)
        if (!actual.contains(row))
            missing << row;
    for (const QString &row : actual)
        if (!expected.contains(row))
            extra << row;
    EXPECT_EQ(expected.size(), actual.size());
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty()) << "missing:\n"
                                                      << missing.join('\n').toStdString() << "\nextra:\n"
                                                      << extra.join('\n').toStdString();
}

} // namespace
