#include "common/SysMachine.h"
#include "db/SqlValues.h"
#include "db/SysSettings.h"
#include "estate/EstateCreate.h"
#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"
#include "support/ServiceEstate.h"
#include "support/ServiceRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Appends xText to the settings file at xPath; false when it cannot be opened.
bool appendToIni(const QString &xPath, const QByteArray &xText) {
    QFile ini(xPath);
    if (!ini.open(QIODevice::Append))
        return false;
    ini.write(xText);
    return true;
}

// The service's output, read until it holds xMarker, the process ends or 30 s have passed.
QByteArray readUntil(QProcess &xProcess, const char *xMarker) {
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    while (!out.contains(xMarker) && !deadline.hasExpired() && xProcess.waitForReadyRead(20000))
        out += xProcess.readAllStandardOutput();
    return out;
}

// Waits up to xMs for the process to end; one still running then is killed. True when it ended by
// itself.
bool endedWithin(QProcess &xProcess, int xMs) {
    if (xProcess.waitForFinished(xMs))
        return true;
    xProcess.kill();
    xProcess.waitForFinished();
    return false;
}

// What a stop signal sent to the service during a wait did.
struct StopDuringWait {
    QByteArray out;     // the output up to the line that announces the wait
    bool ended = false; // whether the program ended by itself within the limit
    qint64 afterMs = 0; // how long after the signal the program had ended (or was killed)
};

// Reads the started service's output until xMarker, the line before the wait, gives it half a
// second to be inside the wait, sends SIGTERM and waits up to xLimitMs for the program to end.
StopDuringWait stopDuringWait(QProcess &xProcess, const char *xMarker, int xLimitMs) {
    StopDuringWait stop;
    stop.out = readUntil(xProcess, xMarker);
    QThread::msleep(500);
    QElapsedTimer timer;
    timer.start();
    xProcess.terminate();
    stop.ended = endedWithin(xProcess, xLimitMs);
    stop.afterMs = timer.elapsed();
    return stop;
}

// Runs the built service binary headless over an embedded estate made here from schema/sqlite.
class HeadlessBinaryTest : public ServiceEstateTest {
protected:
    using Run = ServiceRun;
    static Run run(const QStringList &arguments, int timeoutMs = 60000) {
        return runService(arguments, timeoutMs);
    }

    QStringList headless(const QStringList &more) {
        return QStringList{"--headless", "--ini", gIniFile, "--home", dir.filePath("home")} + more;
    }
};

TEST_F(HeadlessBinaryTest, ConfigurationCheckListsTheServicesAndExitsZero) {
    addService({.co = "001", .branch = "002", .storeDb = "store1.db", .hqDb = "hq.db", .interval = 30});
    addService(
        {.co = "001", .branch = "003", .storeDb = "store2.db", .hqDb = "hq.db", .interval = QVariant()});

    const Run r = run(headless({"--passes", "0", "--log", dir.filePath("service.log")}));

    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("  [") && lines[0].endsWith("]  Connected to Common DB"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("]  Services found : 2 (Server Category: ALL)")) << lines[1].toStdString();
    EXPECT_TRUE(
        lines[2].endsWith("]  Service 001/002 : Store DB [SQLite store1.db]  Head Office DB [SQLite hq.db]  "
                          "Interval : 30 Secs"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("Service 001/003 ")) << lines[3].toStdString();
    EXPECT_FALSE(r.out.contains("Starting Server"));

    // The same lines are appended to the log file.
    QFile log(dir.filePath("service.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), r.out);
    // The version check recorded this program's version.
    EXPECT_EQ(estate::scalar(commonDb, "SELECT Version FROM vcVersions").toString(), sm_Version());
}

TEST_F(HeadlessBinaryTest, StartUpFailuresExitWithTheReasonOnStderr) {
    addService({.co = "001", .branch = "002", .storeDb = "store1.db", .hqDb = "hq.db"});

    // A common database that cannot be connected to has a status of its own: the service manager
    // tries again later.
    writeSettings(dir.filePath("absent/common.db"));
    Run r = run(headless({"--passes", "0"}));
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.contains("DataUCMN.CommonConnect - Failed to connect to database ["))
        << r.err.toStdString();
    writeSettings(commonDb);

    r = run(headless({"--passes", "0"}) + QStringList{"CO", "009", "001"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("[MAIN000-Read_Services] NO Company/Branch Settings found : 009/001"))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("! <- [")) << "the box is an error line on stdout: " << r.out.toStdString();

    r = run(
        {"--headless", "--ini", dir.filePath("absent.ini"), "--home", dir.filePath("home"), "--passes", "0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Cannot read the settings file " + dir.filePath("absent.ini")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    setRecordedVersion("999.0.0");
    r = run(headless({"--passes", "0"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("This Program is Older than the System Version.")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("System Error 000-01: Version Checking Error")) << r.out.toStdString();
}

TEST_F(HeadlessBinaryTest, LoopRunsItsPassesAndAnErrorInsideARowExitsTwo) {
    const QString hq = newStoreDb("hq");
    const QString north = newStoreDb("north");
    estate::exec(north, "INSERT INTO SysCompany (CO, COName) VALUES ('001', 'Company')");
    estate::exec(north, "INSERT INTO SysBranch (CO, Branch, BRName) VALUES ('001', '002', 'North')");
    addService({.co = "001", .branch = "002", .storeDb = north, .hqDb = hq, .interval = 30});

    // One pass, and no pause after the last row: the run ends at once.
    Run r = run(headless({"--passes", "1"}), 20000);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("]  Starting Server....")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("]  Logging into Company : 001... DONE")) << r.out.toStdString();
    EXPECT_EQ(r.out.count("]  Connecting to Store Database...\n"), 1);

    estate::exec(commonDb, "UPDATE vcServicesIC SET RemDBDBase = " + QuotedStr(dir.filePath("gone/hq.db")));
    r = run(headless({"--passes", "1"}), 20000);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("DataUKRV.KorvaneConnect - Failed to connect to database ["))
        << r.err.toStdString();
}

TEST_F(HeadlessBinaryTest, TerminationSignalStopsTheLoopAndCutsThePause) {
    const QString hq = newStoreDb("hq");
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("north"), .hqDb = hq, .interval = 600});

    QProcess process;
    process.start(QStringLiteral(KORVANE_SERVICE_BINARY), headless({}));
    ASSERT_TRUE(process.waitForStarted());
    // Wait until the first row is done and the ten-minute pause has begun.
    QByteArray out = readUntil(process, "Logging into Company : 001");
    ASSERT_TRUE(out.contains("Logging into Company : 001")) << out.toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000)) << "the pause was not cut";
    out += process.readAllStandardOutput();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(out.contains("]  Stopping Server....")) << out.toStdString();
    EXPECT_TRUE(out.contains("]  Server Stopped")) << out.toStdString();
}

// A store server that accepts the connection and never answers: a stop signal still ends the
// program at once, without waiting for the login timeout.
TEST_F(HeadlessBinaryTest, TerminationSignalDuringAHungConnectEndsTheProgramAtOnce) {
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(silent, 8), 0);
    socklen_t len = sizeof addr;
    getsockname(silent, reinterpret_cast<sockaddr *>(&addr), &len);
    addService({.co = "001", .branch = "002", .storeDb = "Store01", .hqDb = newStoreDb("hq"), .interval = 1});
    estate::exec(commonDb, QStringLiteral("UPDATE vcServicesIC SET LocDBConnector = 'MSSQL', LocDBHost = "
                                          "'127.0.0.1,%1'")
                               .arg(ntohs(addr.sin_port)));
    ASSERT_TRUE(appendToIni(gIniFile, "[Service]\nLoginTimeout=120\n"));

    QProcess process;
    process.start(QStringLiteral(KORVANE_SERVICE_BINARY), headless({}));
    ASSERT_TRUE(process.waitForStarted());
    const StopDuringWait stop = stopDuringWait(process, "Local Database : Store01", 5000);
    close(silent);
    ASSERT_TRUE(stop.out.contains("Local Database : Store01")) << stop.out.toStdString();
    EXPECT_TRUE(stop.ended) << "still connecting 5 s after SIGTERM";
    EXPECT_LT(stop.afterMs, 5000);
    EXPECT_FALSE(stop.out.contains("CONNECTED")) << stop.out.toStdString();
}

// A statement waiting for a database that does not answer (here a store another writer keeps
// locked, with a two-minute busy wait) does not hold a stop signal up: a few seconds later the
// signal ends the program, and the trigger it was writing stays pending.
TEST(HeadlessBinaryWaitTest, TerminationSignalDuringALongWaitForTheDatabaseEndsTheProgramSoon) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    estate::EstateOptions options;
    options.stores = 1;
    options.members = 1;
    options.schemaDir = estate::defaultSchemaDir();
    estate::createEstate(dir.path(), options);
    const QString store = dir.filePath(estate::storeFile(1));
    estate::exec(store, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp) VALUES ('0', '%1', "
                                       "'%2', 'VIPNOSUCH')")
                            .arg(estate::kCompany, estate::storeBranch(1)));
    const QString ini = dir.filePath(estate::kSettingsFile);
    ASSERT_TRUE(appendToIni(ini, "\n[Service]\nBusyTimeout=120\n"));
    estate::Database writer(store);
    writer.exec(QStringLiteral("BEGIN IMMEDIATE"));

    QProcess process;
    process.start(
        QStringLiteral(KORVANE_SERVICE_BINARY),
        {QStringLiteral("--headless"), QStringLiteral("--ini"), ini, QStringLiteral("--home"), dir.path()});
    ASSERT_TRUE(process.waitForStarted());
    const StopDuringWait stop =
        stopDuringWait(process, "[VIPNOSUCH] - Transaction Type NOT catered for", 15000);
    writer.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(stop.out.contains("[VIPNOSUCH] - Transaction Type NOT catered for"))
        << stop.out.toStdString();
    EXPECT_TRUE(stop.ended) << "still waiting 15 s after SIGTERM";
    EXPECT_LT(stop.afterMs, 10000);
    EXPECT_EQ(estate::scalar(store, QStringLiteral("SELECT Status FROM SVRTrig WHERE TxTp = 'VIPNOSUCH'"))
                  .toString(),
              QStringLiteral("0"));
}

TEST_F(HeadlessBinaryTest, LockedCommonDatabaseAtStartUpIsReportedAsLocked) {
    addService({.co = "001", .branch = "002", .storeDb = "store1.db", .hqDb = "hq.db"});
    ASSERT_TRUE(appendToIni(gIniFile, "[Service]\nBusyTimeout=1\n"));
    estate::Database writer(commonDb);
    writer.exec(QStringLiteral("BEGIN IMMEDIATE"));

    const Run r = run(headless({"--passes", "0"}));
    writer.exec(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("the version could not be recorded")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("database is locked")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("! <- [") && r.out.contains("vcVersions: database is locked"))
        << r.out.toStdString();
}

// The window is a module of its own: the window opens from it, and the service runs headless
// where the module is missing.
TEST_F(HeadlessBinaryTest, TheWindowOpensFromItsModuleAndTheHeadlessServiceRunsWithoutIt) {
    addService({.co = "001", .branch = "002", .storeDb = "store1.db", .hqDb = "hq.db", .interval = 30});
    const QString home = dir.filePath("home");
    const QString shot = dir.filePath("window.png");

    Run r = run({"--ini", gIniFile, "--home", home, "--screenshot", shot});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("XDG_RUNTIME_DIR"))
        << "the window has a run-time folder: " << r.err.toStdString();
    EXPECT_GT(QFileInfo(shot).size(), 0);

    ASSERT_TRUE(QDir(dir.path()).mkpath("alone"));
    const QString alone = dir.filePath("alone/morvelintaxis");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_SERVICE_BINARY), alone));
    r = runService(headless({"--passes", "0"}), 60000, alone);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Services found : 1")) << r.out.toStdString();

    r = runService({"--ini", gIniFile, "--home", home, "--passes", "0"}, 60000, alone);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.err.startsWith("morvelintaxis: Cannot open the window: morvelintaxis-window.so is neither in "))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("--headless")) << r.err.toStdString();
}

TEST_F(HeadlessBinaryTest, HelpVersionAndRefusedOptions) {
    Run r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("--passes N"));
    EXPECT_TRUE(r.out.contains("CO company branch [AUTO]"));

    r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "morvelintaxis " + sm_Version() + "\n");

    r = run({"--headless", "--passes", "x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("--passes")) << r.err.toStdString();
}

} // namespace
