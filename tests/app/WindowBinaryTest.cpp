/*
 * Starts the built service program as a separate process and checks how it ends. One parameterised
 * test limits the run to one pass, lets it end by itself and compares the exit status, stderr and,
 * where asked for, a picture of the window. The other starts a window that stays open, waits for a
 * line in its log file and then sends a termination signal. Both take their arguments from one
 * helper that reads the current settings path, so databases, service row and settings must be in
 * place before it is called.
 */
#include "db/SysSettings.h"
#include "estate/EstateDb.h"
#include "support/ServiceEstate.h"
#include "support/ServiceRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

// The built service binary with its window (offscreen), as an operator or a script runs it.
class WindowBinaryTest : public ServiceEstateTest {
protected:
    // Reads gIniFile at the moment of the call: a test that points it elsewhere must do so first,
    // or the process gets the old path.
    QStringList window(const QStringList &more) {
        return QStringList{"--ini", gIniFile, "--home", dir.filePath("home")} + more;
    }
};

// A window run that nobody attends ends by itself, with its reason on stderr when it failed.
struct UnattendedRun {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    // What is broken before the process starts; one case has at most one trouble, so its status
    // and reason have a single cause.
    enum { None, SettingsUnreadable, CommonDatabaseGone, HeadOfficeGone } trouble;
    // Placed after the options on the command line, as in CO 001 002 AUTO.
    QStringList words;
    bool screenshot;
    int status;
    const char *reason; // the one line on stderr begins "morvelintaxis: " and this; "" for none
};

class UnattendedWindowTest : public WindowBinaryTest, public ::testing::WithParamInterface<UnattendedRun> {};

TEST_P(UnattendedWindowTest, EndsWithItsStatusAndReason) {
    const UnattendedRun &c = GetParam();
    // For HeadOfficeGone the row itself is valid, but its head office path lies in a folder this
    // test does not create, so the trouble shows only when the run connects.
    addService(
        {.co = "001",
         .branch = "002",
         .storeDb = newStoreDb("store"),
         .hqDb = c.trouble == UnattendedRun::HeadOfficeGone ? dir.filePath("gone/hq.db") : newStoreDb("hq")});
    // Must stay ahead of the window() call below, which copies gIniFile into the arguments. The
    // changed path is also the one put into the expected reason.
    if (c.trouble == UnattendedRun::SettingsUnreadable)
        gIniFile = dir.filePath("absent.ini");
    else if (c.trouble == UnattendedRun::CommonDatabaseGone)
        writeSettings(dir.filePath("gone/common.db"));
    const QString shot = dir.filePath("shot.png");
    // One pass bounds the loop; without the limit an AUTO run would go on and never give a status.
    QStringList arguments = window({"--passes", "1"});
    if (c.screenshot)
        arguments << "--screenshot" << shot;

    ServiceRun r = runService(arguments + c.words, 60000);
    // The offscreen platform the tests run on cannot pass size hints on, and says so; a display can.
    r.err.remove("This plugin does not support propagateSizeHints()\n");

    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    // The settings path is known only at run time, so the table writes <ini> in its place.
    const QString reason = QString(c.reason).replace("<ini>", gIniFile);
    // With no reason expected, a single stray warning on stderr fails the case. Otherwise only the
    // start is compared, because the database reasons in the table stop at "[" and the rest
    // varies.
    if (reason.isEmpty()) {
        EXPECT_TRUE(r.err.isEmpty()) << "nothing but the reason, no toolkit warning: " << r.err.toStdString();
    } else {
        EXPECT_TRUE(r.err.startsWith("morvelintaxis: " + reason)) << r.err.toStdString();
        EXPECT_EQ(r.err.count("morvelintaxis: "), 1) << "the reason once: " << r.err.toStdString();
    }
    if (c.screenshot) {
        // The picture is demanded of failed runs too, those with status 1 or 2, and not just of
        // the clean one.
        QFile picture(shot);
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << "no picture of the window or its box";
        // The eight bytes that begin a PNG file. A shorter file gives fewer bytes and so compares
        // unequal.
        EXPECT_TRUE(picture.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) << "the picture is no PNG";
    }
}

// Status 1 goes with a run that lacks its settings, common database or service row, 2 with an AUTO
// run that cannot reach head office, and 0 with a clean one. The row 009/001 is missing because
// the test adds only 001/002.
INSTANTIATE_TEST_SUITE_P(
    Runs, UnattendedWindowTest,
    ::testing::Values(
        UnattendedRun{"SettingsUnreadable",
                      UnattendedRun::SettingsUnreadable,
                      {},
                      false,
                      1,
                      "Cannot read the settings file <ini>\n"},
        UnattendedRun{"ScreenshotOfAWindowWithoutCommonDatabase",
                      UnattendedRun::CommonDatabaseGone,
                      {},
                      true,
                      1,
                      "DataUCMN.CommonConnect - Failed to connect to database ["},
        UnattendedRun{"ScreenshotOfAWindowWithoutServiceRow",
                      UnattendedRun::None,
                      {"CO", "009", "001"},
                      true,
                      1,
                      "[MAIN000-Read_Services] NO Company/Branch Settings found : 009/001\n"},
        UnattendedRun{"ScreenshotOfAnAutoRunThatFails",
                      UnattendedRun::HeadOfficeGone,
                      {"CO", "001", "002", "AUTO"},
                      true,
                      2,
                      "DataUKRV.KorvaneConnect - Failed to connect to database ["},
        UnattendedRun{
            "ScreenshotOfAnAutoRun", UnattendedRun::None, {"CO", "001", "002", "AUTO"}, true, 0, ""}),
    [](const ::testing::TestParamInfo<UnattendedRun> &info) { return std::string(info.param.name); });

// A log that cannot be opened reads as empty, so a caller that polls simply tries again until the
// process has created it.
QString readLog(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The window's log file, read until it holds marker or 30 s have passed.
QString waitForLog(const QString &path, const QString &marker) {
    const QDeadlineTimer deadline(30000);
    QString text = readLog(path);
    while (!text.contains(marker) && !deadline.hasExpired()) {
        QThread::msleep(50);
        text = readLog(path);
    }
    // Returned whether or not the marker came, so the caller must check for it and can print what
    // was logged so far.
    return text;
}

// SIGTERM closes the window as Close does: at once when idle, after a Stop while the loop runs.
struct SignalledWindow {
    const char *name;
    QStringList words;
    const char *waitFor; // the log line after which the signal is sent
    bool stops;          // whether the log shows a Stop
};

class SignalledWindowTest : public WindowBinaryTest, public ::testing::WithParamInterface<SignalledWindow> {};

TEST_P(SignalledWindowTest, TerminationSignalClosesTheWindow) {
    const SignalledWindow &c = GetParam();
    const QString hq = newStoreDb("hq");
    const QString north = newStoreDb("north");
    estate::exec(north, "INSERT INTO SysCompany (CO, COName) VALUES ('001', 'Company')");
    estate::exec(north, "INSERT INTO SysBranch (CO, Branch, BRName) VALUES ('001', '002', 'North')");
    // An interval of 600 seconds keeps the loop in its pause far longer than the test lasts, so
    // the signal in the Running case meets a loop that has not ended.
    addService({.co = "001", .branch = "002", .storeDb = north, .hqDb = hq, .interval = 600});
    const QString log = dir.filePath("window.log");

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the child from opening its window on the X display of whoever runs the tests.
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KORVANE_SERVICE_BINARY), window({"--log", log}) + c.words);
    ASSERT_TRUE(process.waitForStarted());
    const QString before = waitForLog(log, c.waitFor);
    ASSERT_TRUE(before.contains(c.waitFor)) << before.toStdString();
    // Past the line: start-up has its services, or the row is done and the ten-minute pause begun.
    QThread::msleep(300);
    process.terminate();
    const bool ended = process.waitForFinished(10000);
    // The result is kept and the process killed first, since the assertion below leaves the test
    // at once.
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the window was still open 10 s after SIGTERM";
    // A process that dies of an unhandled SIGTERM counts as CrashExit, so this shows that the
    // program caught the signal and left in its own way.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString after = readLog(log);
    // Compared with the flag rather than just expected: an idle window must close without logging
    // a Stop.
    EXPECT_EQ(after.contains("]  Stopping Server....\n"), c.stops) << after.toStdString();
    EXPECT_EQ(after.contains("]  Server Stopped\n"), c.stops) << after.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SignalledWindowTest,
    ::testing::Values(SignalledWindow{"Idle", {}, "]  Connected to Common DB", false},
                      SignalledWindow{"Running", {"CO", "001", "002", "AUTO"}, "]  Summary 001/002 ", true}),
    [](const ::testing::TestParamInfo<SignalledWindow> &info) { return std::string(info.param.name); });

} // namespace
