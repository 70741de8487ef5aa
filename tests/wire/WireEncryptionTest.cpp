/*
 * Covers the encryption setting at two levels: the connection text built from it, and real logins
 * to the endpoint. Both tests steer it through the global gOdbcEncrypt, which is read when a
 * connection text is built, so it has to be assigned before each build or open.
 */
#include "WireFixture.h"

#include "db/platform/DbError.h"
#include "db/platform/OdbcBackend.h"
#include "db/platform/PlatformSettings.h"

// The [Service] Encrypt setting reaches FreeTDS; the endpoint offers no encryption, so a
// connection that requires it is refused before any statement runs.
class WireEncryptionTest : public WireFixture {
protected:
    void TearDown() override {
        // The global outlives the fixture; left at "require", it would make the login in the next
        // test's SetUp fail.
        gOdbcEncrypt = QStringLiteral("no");
        WireFixture::TearDown();
    }
};

TEST_F(WireEncryptionTest, SettingReachesTheOdbcConnectionText) {
    const QMap<QString, QString> settings{{QStringLiteral("SERVER"), QStringLiteral("h")}};
    // An empty attribute marks a setting that must add no encryption key. "Request" shows that
    // upper case is accepted and written out in lower case.
    const struct {
        const char *setting;
        const char *attribute;
    } cases[] = {
        {"no", ""}, {"", ""}, {"Request", "Encryption=request;"}, {"require", "Encryption=require;"}};
    for (const auto &c : cases) {
        gOdbcEncrypt = QString::fromLatin1(c.setting);
        const QString text = OdbcBackend::odbcConnectionString(settings, QStringLiteral("FreeTDS"));
        // The attribute comes last, after the fixed keys; without one, no encryption key at all.
        if (*c.attribute)
            EXPECT_TRUE(text.endsWith(QLatin1Char(';') + QString::fromLatin1(c.attribute)))
                << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Encryption="))) << text.toStdString();
    }
    // An unknown word is refused while the text is being built, before any connection is tried.
    gOdbcEncrypt = QStringLiteral("always");
    EXPECT_THROW(OdbcBackend::odbcConnectionString(settings, QStringLiteral("FreeTDS")), DbError);
}

TEST_F(WireEncryptionTest, RequiredEncryptionFailsCleanlyAgainstAServerWithout) {
    // With "request" the login goes ahead unencrypted when the server offers nothing better, so
    // this session opens where the "require" one below must not.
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
        EXPECT_TRUE(e.message().contains(QStringLiteral("connection failed"))) << e.message().toStdString();
        // The hint has to close the message, so that whoever reads the failure is led to the
        // setting behind it.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(
            "(Encrypt=require in [Service]: the server may not offer an encrypted connection)")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(required.isConnected());
}
