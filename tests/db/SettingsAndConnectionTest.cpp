/*
 * Checks how settings reach a database connection: an ini file is read into global variables,
 * connection text is built and parsed back, and real connection attempts run against loopback
 * sockets. The settings tests share those globals, so each one points gIniFile at its own path
 * before it calls sfg_ReadSysReg. The network tests need no database server, since every attempt
 * is expected to end in a DbError. What they check is the error text, the time taken and which
 * port the driver contacted.
 */
#include "common/SysFuncGlobal.h"
#include "db/ConnectionString.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SysSettings.h"
#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/OdbcBackend.h"
#include "db/platform/PlatformSettings.h"
#include "support/Estate.h"

#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port that nothing listens on: bound once by us, then released.
quint16 closedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The zeroed address leaves sin_port at 0, so bind picks a free port and getsockname below is
    // the only way to learn which one.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class SettingsTest : public EstateTest {
protected:
    // Only writes the file and points gIniFile at it; the globals keep their old values until the
    // test calls sfg_ReadSysReg. The file is flushed and closed when f goes out of scope on
    // return, so the reader sees the whole text.
    QString writeIni(const QByteArray &text) {
        const QString path = dir.filePath(QStringLiteral("Korvane.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        gIniFile = path;
        return path;
    }
};

TEST_F(SettingsTest, MissingFileReadsNothing) {
    gIniFile = dir.filePath(QStringLiteral("absent.ini"));
    // A marker value: a read that fails must leave the globals as they were and not reset them to
    // defaults.
    gCmnHost = QStringLiteral("untouched");
    EXPECT_FALSE(sfg_ReadSysReg());
    EXPECT_EQ(gCmnHost, QStringLiteral("untouched"));
}

TEST_F(SettingsTest, MissingKeysTakeTheirDefaults) {
    // The file exists but holds none of the expected keys, so the read succeeds and every value
    // checked below comes from a default.
    writeIni("[Other]\nX=1\n");
    ASSERT_TRUE(sfg_ReadSysReg());
    EXPECT_EQ(gRegFmt, QStringLiteral("A"));
    EXPECT_EQ(gCmnAzure, QStringLiteral("N"));
    EXPECT_EQ(gLocStandAlone, QStringLiteral("Y"));
    EXPECT_EQ(gLocAzure, QStringLiteral("N"));
    EXPECT_EQ(gTillAllowDBConnect, QStringLiteral("N"));
    EXPECT_EQ(gTillAzure, QStringLiteral("N"));
    EXPECT_EQ(gFixIP, QStringLiteral("N"));
    EXPECT_EQ(gOdbcDriver, QStringLiteral("FreeTDS"));
    // These settings have no default of their own and read as empty text.
    for (const QString *s :
         {&gCmnHost, &gCmnUser, &gCmnPswd, &gCmnDBName, &gCmnConnector, &gSvrCatCode, &gCO, &gBranch})
        EXPECT_TRUE(s->isEmpty());
    // Empty server and database: the connection attempt fails with the CommonConnect text.
    try {
        cData->ConnectDB_Common();
        ADD_FAILURE() << "connected without settings";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("DataUCMN.CommonConnect - Failed to connect to database []. Reason: ")))
            << e.message().toStdString();
    }
}

TEST_F(SettingsTest, ValuesAreReadWholeWhateverTheyHold) {
    // The password holds characters that an ini reader may treat as a comment start, a list
    // separator, an assignment or a quote; all must come through unchanged. The blanks around "="
    // after host are dropped, and 001 stays text with its leading zeros.
    writeIni("[common]\nhost = db1\\SQL2019\nUser=svc\nPswd=a;b,c=d\"e\nDBName=KorvaneCommon\n"
             "[Till]\nCompany=001\nBranch=002\n[Service]\nOdbcDriver=ODBC Driver 18 for SQL Server\n");
    ASSERT_TRUE(sfg_ReadSysReg());
    EXPECT_EQ(gCmnHost, QStringLiteral("db1\\SQL2019"));
    EXPECT_EQ(gCmnPswd, QStringLiteral("a;b,c=d\"e"));
    EXPECT_EQ(gCmnDBName, QStringLiteral("KorvaneCommon"));
    EXPECT_EQ(gCO, QStringLiteral("001"));
    EXPECT_EQ(gBranch, QStringLiteral("002"));
    EXPECT_EQ(gOdbcDriver, QStringLiteral("ODBC Driver 18 for SQL Server"));
}

TEST(ConnectionTextTest, BuiltTextKeepsItsShapeAndEveryValueSurvives) {
    // Values without special characters are written bare, including the comma that separates host
    // and port.
    EXPECT_EQ(sfg_BuildUNIConnectionStr(QStringLiteral("srv,1433"), QStringLiteral("KRV"),
                                        QStringLiteral("sa"), QStringLiteral("pw"),
                                        QStringLiteral("SQL Server"), QStringLiteral("N")),
              QStringLiteral("Provider Name=SQL Server;Server=srv,1433;Database=KRV;User ID=sa;Password=pw;"
                             "Login Prompt=False;Connect Timeout=0;"));
    // Each password holds something that could end, quote or trim a value. Parsing the built text
    // must give back exactly what went in.
    for (const QString &password :
         {QStringLiteral("semi;colon"), QStringLiteral("a=b"), QStringLiteral("q\"uote"),
          QStringLiteral("{brace}"), QStringLiteral(" lead"), QStringLiteral("'x';\"y\"=;")}) {
        const auto parsed = parseConnectionText(sfg_BuildUNIConnectionStr(
            QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("u"), password, QString(), QString()));
        EXPECT_EQ(parsed.value(QStringLiteral("PASSWORD")), password) << password.toStdString();
        // The server stands before the password and the timeout after it, so these two checks show
        // that an odd password neither damages nor swallows its neighbours. Keys are looked up in
        // upper case although the text is built with mixed case.
        EXPECT_EQ(parsed.value(QStringLiteral("SERVER")), QStringLiteral("h"));
        EXPECT_EQ(parsed.value(QStringLiteral("CONNECT TIMEOUT")), QStringLiteral("0"));
    }
    // In ODBC text a value is wrapped in braces and a closing brace inside it is doubled, so p}w;
    // becomes {p}}w;}. Without the doubling the value would end at its own brace. The PASSWORD key
    // comes out as PWD.
    const QString odbc =
        OdbcBackend::odbcConnectionString({{QStringLiteral("SERVER"), QStringLiteral("host\\inst")},
                                           {QStringLiteral("PASSWORD"), QStringLiteral("p}w;")}},
                                          QStringLiteral("FreeTDS"));
    EXPECT_TRUE(odbc.contains(QStringLiteral("SERVER={host\\inst};"))) << odbc.toStdString();
    EXPECT_TRUE(odbc.contains(QStringLiteral("PWD={p}}w;};"))) << odbc.toStdString();
    EXPECT_TRUE(odbc.contains(QStringLiteral("ClientCharset=UTF-8")));
}

TEST_F(SettingsTest, SqlServerConnectionToAClosedPortFailsQuicklyWithoutThePassword) {
    const QString host = QStringLiteral("127.0.0.1,%1").arg(closedLoopbackPort());
    QElapsedTimer timer;
    timer.start();
    try {
        gData->ConnectDB_KRV(QStringLiteral("SQL Server"), host, QStringLiteral("Store01"),
                             QStringLiteral("sa"), QStringLiteral("Secret;Pw"), QStringLiteral("N"));
        ADD_FAILURE() << "connected to a closed port";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("DataUKRV.KorvaneConnect - Failed to connect to database [Store01]. Reason: ")))
            << e.message().toStdString();
        // The message must be longer than its fixed prefix, so that a reason really follows it.
        EXPECT_GT(
            e.message().size(),
            QStringLiteral("DataUKRV.KorvaneConnect - Failed to connect to database [Store01]. Reason: ")
                .size());
        // Looking for the part before the semicolon catches the password both whole and cut off at
        // the separator.
        EXPECT_FALSE(e.message().contains(QStringLiteral("Secret")));
    }
    // A refused connection must be reported within 15 seconds rather than wait out a long driver
    // timeout.
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_FALSE(gData->Korvane.isConnected());
}

// Serves peers on the socket until stop is set and returns what arrived first ("" when nothing).
// TCP: each connection is accepted and closed at once, so the driver never waits on it; the
// result is "connected". UDP: a browser-service request, answered with replyPort as the
// instance's TCP port; the result is the request.
QByteArray servePeers(int fd, bool tcp, const std::atomic<bool> &stop, quint16 replyPort = 0) {
    QByteArray seen;
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        // The 50 ms limit lets the loop look at stop again when no peer comes, so a join after
        // stop is set returns promptly.
        if (poll(&p, 1, 50) <= 0)
            continue;
        if (tcp) {
            const int peer = accept(fd, nullptr, nullptr);
            if (peer >= 0)
                close(peer);
            seen = QByteArrayLiteral("connected");
            continue;
        }
        char buffer[512];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n <= 0)
            continue;
        // A driver may send its request more than once: each one is answered, but only the first
        // is kept.
        if (seen.isEmpty())
            seen = QByteArray(buffer, static_cast<int>(n));
        const QByteArray body =
            QStringLiteral("ServerName;TEST;InstanceName;KORVANE;IsClustered;No;Version;15.0.2000.5;"
                           "tcp;%1;;")
                .arg(replyPort)
                .toLatin1();
        QByteArray reply;
        // The reply starts with the byte 0x05 and the body length as 16 bits, low byte first. With
        // a five-digit port the body is 83 bytes, so the header is 05 53 00.
        reply.append(char(0x05)).append(char(body.size() & 0xff)).append(char(body.size() >> 8)).append(body);
        sendto(fd, reply.constData(), static_cast<size_t>(reply.size()), 0,
               reinterpret_cast<sockaddr *>(&from), len);
    }
    return seen;
}

// Port 0 asks for any free port, and the one actually bound is stored in boundPort. When the bind
// fails the socket is closed, -1 is returned and boundPort is left alone; otherwise the caller
// must close the descriptor.
int boundLoopbackSocket(int type, quint16 port, quint16 *boundPort) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    *boundPort = ntohs(addr.sin_port);
    // A datagram socket can receive as soon as it is bound; only TCP needs a listen queue.
    if (type == SOCK_STREAM)
        listen(fd, 4);
    return fd;
}

TEST_F(SettingsTest, HostWithPortOrInstanceReachesThatPortOrInstance) {
    quint16 port = 0;
    const int tcp = boundLoopbackSocket(SOCK_STREAM, 0, &port);
    ASSERT_GE(tcp, 0);
    // Runs one connection attempt against the TCP listener and checks that it got there. The
    // listener closes every connection at once, so the login cannot succeed and a DbError is
    // expected. EXPECT_THROW does not leave the lambda when it fails, so the thread is always
    // joined.
    auto attempt = [&](const QString &host) {
        std::atomic<bool> stop{false};
        QByteArray seen;
        std::thread listener([&] { seen = servePeers(tcp, true, stop); });
        EXPECT_THROW(gData->ConnectDB_KRV(QStringLiteral("SQL Server"), host, QStringLiteral("Store01"),
                                          QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("N")),
                     DbError);
        stop = true;
        // The join must come before seen is read, because the listener thread writes it without a
        // lock.
        listener.join();
        EXPECT_EQ(seen, QByteArrayLiteral("connected")) << host.toStdString();
    };
    attempt(QStringLiteral("127.0.0.1,%1").arg(port));

    // A named instance is looked up through the browser service on UDP 1434, which names its port.
    quint16 browserPort = 0;
    const int udp = boundLoopbackSocket(SOCK_DGRAM, 1434, &browserPort);
    // The skip leaves the test at once, so the TCP socket is closed first. The host,port form has
    // been checked by then.
    if (udp < 0) {
        close(tcp);
        GTEST_SKIP() << "UDP 1434 is taken on this machine";
    }
    std::atomic<bool> stopBrowser{false};
    QByteArray request;
    // The browser thread answers with the TCP listener's port. The host given below names no port,
    // so attempt can only see a connection if the driver asked for the instance and used the
    // answer.
    std::thread browser([&] { request = servePeers(udp, false, stopBrowser, port); });
    attempt(QStringLiteral("127.0.0.1\\KORVANE"));
    stopBrowser = true;
    // Both sockets stay open until the thread that polls them has ended, and request may be read
    // only after this join.
    browser.join();
    close(udp);
    close(tcp);
    // The request is binary, so a failure prints it as hex.
    EXPECT_TRUE(request.contains("KORVANE")) << request.toHex().toStdString();
}

} // namespace
