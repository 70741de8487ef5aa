/*
 * Checks how long the database layer waits and what it reports when the wait ends: the waits read
 * from the [Service] section of the ini file, a login to a mute server, a write blocked by another
 * connection's lock, and an empty file offered as a database. The global waits are set before the
 * connection is made, and the outcome is judged by elapsed time, by the DbError text or by the
 * messages the host collected. The time bounds leave slack, so they check the order of magnitude
 * and not the exact wait.
 */
#include "db/DataUKRV.h"
#include "db/SqlBatch.h"
#include "db/SysSettings.h"
#include "db/platform/DbError.h"
#include "db/platform/OdbcBackend.h"
#include "db/platform/PlatformSettings.h"
#include "support/Estate.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback server that accepts connections (the kernel completes them from the backlog) and
// never says a word: what a hung server looks like to a client.
class SilentServer {
public:
    // The port stays 0 in the zeroed address, so bind lets the kernel pick a free one; getsockname
    // has to come afterwards to learn which. accept is never called, so clients stay in the
    // backlog.
    SilentServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        listen(m_fd, 8);
        socklen_t len = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(m_fd); }
    QString host() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

using DriverWaitTest = EstateTest;

TEST_F(DriverWaitTest, ServiceSectionSetsTheDriversWaits) {
    struct Case {
        QByteArray service;
        int login, query, busy;
    };
    // The first row pins the defaults 30, 300 and 10. Zero is kept as a setting of its own, while
    // text, a negative number and a fraction fall back to the default: 1.5 gives 10, not 1.
    const Case cases[] = {
        {"", 30, 300, 10},
        {"[Service]\nLoginTimeout=5\nQueryTimeout=60\nBusyTimeout=2\n", 5, 60, 2},
        {"[Service]\nLoginTimeout=0\nQueryTimeout=0\nBusyTimeout=0\n", 0, 0, 0},
        {"[Service]\nLoginTimeout=soon\nQueryTimeout=-1\nBusyTimeout=1.5\n", 30, 300, 10},
    };
    for (const Case &c : cases) {
        QFile ini(dir.filePath(QStringLiteral("Korvane.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Common]\nHost=h\n" + c.service);
        // Closing flushes the text to disk, which has to happen before sfg_ReadSysReg reads the
        // file.
        ini.close();
        gIniFile = ini.fileName();
        ASSERT_TRUE(sfg_ReadSysReg());
        EXPECT_EQ(gLoginTimeout, c.login) << c.service.toStdString();
        EXPECT_EQ(gQueryTimeout, c.query) << c.service.toStdString();
        EXPECT_EQ(gBusyTimeout, c.busy) << c.service.toStdString();
        // The query timeout travels in FreeTDS's own connection key; no limit, no key.
        const QString odbc = OdbcBackend::odbcConnectionString({}, QStringLiteral("FreeTDS"));
        // The semicolons on both sides pin the whole key: 60 must give ;Timeout=60; and 0 must
        // give no such key. The next check also rules out a Timeout= with some other number.
        EXPECT_EQ(odbc.contains(QStringLiteral(";Timeout=%1;").arg(c.query)), c.query > 0)
            << odbc.toStdString();
        EXPECT_EQ(odbc.contains(QStringLiteral("Timeout=")), c.query > 0) << odbc.toStdString();
    }
}

TEST_F(DriverWaitTest, ServerThatNeverAnswersFailsAfterTheLoginTimeout) {
    const SilentServer server;
    gLoginTimeout = 2;
    QElapsedTimer timer;
    timer.start();
    try {
        gData->ConnectDB_KRV(QStringLiteral("SQL Server"), server.host(), QStringLiteral("Store01"),
                             QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("N"));
        ADD_FAILURE() << "connected to a server that never answers";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("DataUKRV.KorvaneConnect - Failed to connect to database [Store01]. Reason: ")))
            << e.message().toStdString();
    }
    // With a wait of 2 s, at least 1.5 s shows the login really waited and was not refused at
    // once, and less than 10 s shows that the default of 30 s was not used.
    EXPECT_GE(timer.elapsed(), 1500);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(gData->Korvane.isConnected());
}

TEST_F(DriverWaitTest, LockHeldLongerThanTheBusyWaitFailsSayingLocked) {
    const QString store = newStoreDb(QStringLiteral("store"));
    // Two different waits show that the setting decides the time. It is set before connectStore,
    // and the connection is closed at the end of each pass so that the next one opens under the
    // new value.
    for (const int seconds : {1, 3}) {
        gBusyTimeout = seconds;
        connectStore(store);
        estate::Database writer(store);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds
        // it until the ROLLBACK below.
        writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
        host.messages.clear();
        sfg_AddSQL(QStringLiteral("INSERT INTO SysCompany (CO, COName) VALUES ('001', 'Company')"),
                   QStringLiteral("NEW"));
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(gData->krv_ExecSQL(1));
        const qint64 waited = timer.elapsed();
        writer.exec(QStringLiteral("ROLLBACK"));
        EXPECT_GE(waited, seconds * 1000 - 100) << seconds;
        EXPECT_LT(waited, seconds * 1000 + 4000) << seconds;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("locked")))
            << host.messages[0].text.toStdString();
        gData->CloseDB_KRV();
    }
}

TEST_F(DriverWaitTest, EmptyFileIsRefusedAndLeftUntouched) {
    const QString path = dir.filePath(QStringLiteral("empty.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    try {
        connectStore(path);
        ADD_FAILURE() << "an empty file opened as a database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("file is not a database")))
            << e.message().toStdString();
    }
    // SQLite itself accepts a zero-length file as a new database, so the refusal has to come
    // before anything is written to the file or a -wal file appears beside it.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
}

} // namespace
