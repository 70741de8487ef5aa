/*
 * Tests the encryption settings at two depths. Some tests read only the connection text and the
 * FreeTDS configuration that OdbcBackend::odbcConnectionString produces; the others open sessions
 * to the endpoint and judge them by the captured bytes, the request log or the error. The choice
 * under test travels through the globals gOdbcEncrypt and gOdbcCAFile, so it has to be set before
 * the text is built or the session opened. The fixture restores both afterwards, since they
 * outlive the test.
 */
#include "WireFixture.h"
#include "endpoint/WireForms.h"

#include "base/SysGlobals.h"
#include "db/platform/DbError.h"
#include "db/platform/OdbcBackend.h"
#include "db/platform/PlatformSettings.h"

#include <QDir>
#include <QFile>

// What travels readable between the service and a SQL Server under each [Service] Encrypt setting,
// and which certificates a CAFile lets through. Every session goes through the real FreeTDS.
class WireEncryptionTest : public WireFixture {
protected:
    void SetUp() override {
        WireFixture::SetUp();
        // The slash belongs to the value, because folder names are appended to it directly, as in
        // gEXEPath + "freetds/". The configuration written for a CA file thus lands in the test's
        // own temporary folder.
        gEXEPath = m_dir.path() + QLatin1Char('/');
        m_endpoint->captureTraffic();
    }
    void TearDown() override {
        // The base class goes first, while the globals still hold the values the test's sessions
        // were opened with.
        WireFixture::TearDown();
        gOdbcEncrypt = QStringLiteral("require");
        gOdbcCAFile.clear();
        gEXEPath.clear();
    }

    // The port is filled in first and the password last, so a percent sign with a digit in a
    // password is not taken for a marker.
    QString connectionTextWith(const QString &password) const {
        return QStringLiteral("Provider Name=SQL Server;Server=127.0.0.1,%1;Database=probe;User ID=korvane;"
                              "Password=%2;")
            .arg(m_endpoint->port())
            .arg(password);
    }

    // A session with its own password that runs a statement and reads a row holding a secret,
    // as the service reads the passwords of vcServicesIC.
    void runSession(const QString &password) {
        // A new connection for each call makes the login, and with it the password, travel again
        // under the setting now in force.
        Connection c(QStringLiteral("captured"));
        c.setConnector(QStringLiteral("MSSQL"));
        c.open(connectionTextWith(password));
        c.executeBatch(QStringLiteral("INSERT INTO Probe (Code, Name) VALUES ('S1', N'%1')").arg(kRowSecret));
        const ResultSet rows = c.select(QStringLiteral("SELECT Name FROM Probe WHERE Code = 'S1'"), {});
        // A failed ASSERT leaves only this function, and the calling test goes on. Exactly one row
        // is demanded, so the caller has to empty the table between calls.
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0][0].toString(), kRowSecret);
        c.close();
    }

    // Returns the full path. The file is closed, and its content flushed, when f goes out of
    // scope, so the caller can hand the path on at once.
    QString writeFile(const QString &name, const std::string &text) const {
        QFile f(QDir(m_dir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return f.fileName();
    }

    // The tests search raw traffic for these texts, so they must be too unusual to turn up by
    // chance. kStatement has to stay the beginning of the insert in runSession; if the two drift
    // apart, the search finds nothing under any setting.
    const QString kPassword = QStringLiteral("Pw-7f3kQzX");
    const QString kRowSecret = QStringLiteral("Row-Secret-9yT");
    const QString kStatement = QStringLiteral("INSERT INTO Probe (Code, Name)");
};

// An empty setting gives the same attribute as require, Request is accepted with its capital, and
// no becomes off. The unknown word always throws and does not fall back to one of these.
TEST_F(WireEncryptionTest, SettingReachesTheOdbcConnectionText) {
    const QMap<QString, QString> settings{{QStringLiteral("SERVER"), QStringLiteral("h,1500")}};
    const struct {
        const char *setting;
        const char *attribute;
    } cases[] = {{"", "Encryption=require;"},
                 {"require", "Encryption=require;"},
                 {"Request", "Encryption=request;"},
                 {"no", "Encryption=off;"}};
    for (const auto &c : cases) {
        gOdbcEncrypt = QString::fromLatin1(c.setting);
        const QString text = OdbcBackend::odbcConnectionString(settings, QStringLiteral("FreeTDS"));
        EXPECT_TRUE(text.endsWith(QLatin1Char(';') + QString::fromLatin1(c.attribute))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(";SERVER={h,1500};"))) << text.toStdString();
    }
    gOdbcEncrypt = QStringLiteral("always");
    EXPECT_THROW(OdbcBackend::odbcConnectionString(settings, QStringLiteral("FreeTDS")), DbError);
}

TEST_F(WireEncryptionTest, ACaFileNamesTheServerThroughASectionThatChecksItsCertificate) {
    gOdbcCAFile = QStringLiteral("/etc/ssl/site-ca.pem");
    // A comma leads to a port line, a backslash to an instance line, and a bare name to neither.
    // In that last case the expected host and ca file lines follow each other directly, which also
    // shows that no port was written.
    const struct {
        const char *server;
        const char *place;
    } cases[] = {{"db.example,1500", "\tport = 1500\n"},
                 {"db.example\\STORES", "\tinstance = STORES\n"},
                 {"db.example", ""}};
    for (const auto &c : cases) {
        const QString text = OdbcBackend::odbcConnectionString(
            {{QStringLiteral("SERVER"), QLatin1String(c.server)}}, QStringLiteral("FreeTDS"));
        EXPECT_TRUE(text.contains(QStringLiteral(";Servername={korvane};"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SERVER="))) << text.toStdString();
        // FreeTDS finds its configuration through this variable, which odbcConnectionString has
        // set by the time it returns. The file is read again for each case because its section
        // changes with the server.
        QFile conf(QString::fromLocal8Bit(qgetenv("FREETDSCONF")));
        ASSERT_TRUE(conf.fileName().startsWith(gEXEPath + QStringLiteral("freetds/")))
            << conf.fileName().toStdString();
        ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
        const QString section = QString::fromUtf8(conf.readAll());
        EXPECT_TRUE(section.contains(QStringLiteral("[korvane]\n\thost = db.example\n") +
                                     QLatin1String(c.place) +
                                     QStringLiteral("\tca file = /etc/ssl/site-ca.pem\n"
                                                    "\tcheck certificate hostname = yes\n")))
            << section.toStdString();
    }
    // A value FreeTDS would read otherwise than written (a comment, a second line) is refused.
    for (const char *server : {"db.example;port=1", "db\n[other]", "db.example,99999"})
        EXPECT_THROW(OdbcBackend::odbcConnectionString({{QStringLiteral("SERVER"), QLatin1String(server)}},
                                                       QStringLiteral("FreeTDS")),
                     DbError)
            << server;
    // Without encryption there is no certificate to check.
    gOdbcEncrypt = QStringLiteral("no");
    // gOdbcCAFile is still set here, yet the server is named directly again and not through the
    // section.
    EXPECT_TRUE(OdbcBackend::odbcConnectionString({{QStringLiteral("SERVER"), QStringLiteral("db.example")}},
                                                  QStringLiteral("FreeTDS"))
                    .contains(QStringLiteral(";SERVER={db.example};")));
}

// The middle case is the subtle one: under request the login is encrypted but what follows is not,
// so the password stays hidden while statements and rows can be read.
TEST_F(WireEncryptionTest, WhatTravelsReadableUnderEachSetting) {
    const struct {
        const char *setting;
        bool passwordReadable;  // in its obfuscated form, which anyone can undo
        bool statementReadable; // statements and the rows they read
    } cases[] = {{"require", false, false}, {"request", false, true}, {"no", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        gOdbcEncrypt = QLatin1String(c.setting);
        // With the setting's name at its end, each case has its own password, so a match cannot
        // stem from another case's login.
        const QString password = kPassword + QLatin1String(c.setting);
        // The capture keeps growing across the cases; only the bytes added after this length
        // belong to the present one.
        const qsizetype before = m_endpoint->capturedTraffic().size();
        runSession(password);
        const QByteArray traffic = m_endpoint->capturedTraffic().mid(before);
        // The checks for absence would also pass on an empty capture, so a fair amount of traffic
        // must be there first.
        ASSERT_GT(traffic.size(), 1000);
        // As the checks below use the list, index 2 is the form a password takes in a login and
        // index 1 the form of statements and rows. The first two must not occur for the password
        // under any setting.
        const QList<QByteArray> passwordForms = wire::wireForms(password);
        EXPECT_FALSE(traffic.contains(passwordForms[0]));
        EXPECT_FALSE(traffic.contains(passwordForms[1]));
        EXPECT_EQ(traffic.contains(passwordForms[2]), c.passwordReadable);
        EXPECT_EQ(traffic.contains(wire::wireForms(kStatement)[1]), c.statementReadable);
        for (const QByteArray &form : wire::wireForms(kRowSecret))
            EXPECT_EQ(traffic.contains(form), c.statementReadable && form == wire::wireForms(kRowSecret)[1]);
        // runSession inserts S1 each time and expects a single row back, so the next case needs an
        // empty table.
        m_connection.executeBatch(QStringLiteral("DELETE FROM Probe"));
    }
}

// Only the first certificate has both the right signer and the address the client connects to. The
// second differs in the signer, the third in the host, and the last has no authority behind it, so
// each refusal has one cause.
TEST_F(WireEncryptionTest, ACertificateTheCaFileDoesNotVouchForIsRefusedBeforeAnyStatement) {
    const wire::Identity authority = wire::makeAuthority("Korvane test CA");
    const wire::Identity stranger = wire::makeAuthority("Another CA");
    const QString caFile = writeFile(QStringLiteral("ca.pem"), authority.certificatePem);
    const struct {
        const char *what;
        wire::Identity server;
        bool accepted;
    } cases[] = {
        {"signed by the CA for this host", wire::makeServerIdentity({"127.0.0.1"}, &authority), true},
        {"signed by another CA", wire::makeServerIdentity({"127.0.0.1"}, &stranger), false},
        {"signed by the CA for another host", wire::makeServerIdentity({"db.example"}, &authority), false},
        {"signing itself", wire::makeServerIdentity({"127.0.0.1"}, nullptr), false},
    };
    gOdbcCAFile = caFile;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_endpoint->setIdentity(c.server);
        // Noted before the open, so that a refused case can show that it added no request to the
        // log.
        const qsizetype logged = m_endpoint->requestLog().size();
        Connection session(QStringLiteral("checked"));
        session.setConnector(QStringLiteral("MSSQL"));
        try {
            // A refusal throws here and skips the two lines below; an accepted session goes on to
            // run a statement, which shows that the link works.
            session.open(connectionTextWith(kPassword));
            EXPECT_TRUE(c.accepted);
            session.executeBatch(QStringLiteral("SELECT 1"));
        } catch (const DbError &e) {
            EXPECT_FALSE(c.accepted) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("CAFile="))) << e.message().toStdString();
            EXPECT_EQ(m_endpoint->requestLog().size(), logged)
                << m_endpoint->requestLog().join('\n').toStdString();
        }
        session.close();
    }
    // A CA file that cannot be read must end in an error, not in a connection without the check.
    // The whole message is compared, so its wording and the path in it are fixed by this test.
    gOdbcCAFile = QDir(m_dir.path()).filePath(QStringLiteral("missing-ca.pem"));
    Connection unchecked(QStringLiteral("unchecked"));
    unchecked.setConnector(QStringLiteral("MSSQL"));
    try {
        unchecked.open(connectionTextWith(kPassword));
        ADD_FAILURE() << "connected with a CA file that is not there";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CAFile=%1 in [Service] cannot be read").arg(gOdbcCAFile));
    }
}

// Against an endpoint that offers no encryption, request settles for an open link, while require
// throws and names the setting that caused it.
TEST_F(WireEncryptionTest, RequiredEncryptionFailsCleanlyAgainstAServerWithout) {
    m_endpoint->setEncryptionOffered(false);
    gOdbcEncrypt = QStringLiteral("request");
    Connection requested(QStringLiteral("requested"));
    openSession(requested);
    EXPECT_TRUE(requested.isConnected());

    gOdbcEncrypt = QStringLiteral("require");
    Connection required(QStringLiteral("required"));
    required.setConnector(QStringLiteral("MSSQL"));
    try {
        required.open(connectionText());
        ADD_FAILURE() << "connected without encryption";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Encrypt=require"))) << e.message().toStdString();
    }
    // The failed open must also leave the object unconnected, so that a caller who asks
    // isConnected() gets the right answer.
    EXPECT_FALSE(required.isConnected());
}
