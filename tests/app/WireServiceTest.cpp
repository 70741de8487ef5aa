#include "app/MAIN000.h"
#include "db/ConnectionString.h"
#include "db/RowClaim.h"
#include "db/SqlValues.h"
#include "db/SysSettings.h"
#include "db/platform/PlatformSettings.h"
#include "support/ServiceEstate.h"
#include "wire/endpoint/WireForms.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The service with everything on the test SQL Server endpoint, the common database included (the
// row's claim is an application lock of the common session): store A (01/001) with two member
// changes queued, and head office.
class WireServiceTest : public ServiceEstateTest {
protected:
    void SetUp() override {
        ServiceEstateTest::SetUp();
        placeStoresOnWire();
        placeCommonOnWire();
        hq = newStoreDb(QStringLiteral("hq"));
        a = newStoreDb(QStringLiteral("a"));
        estate::exec(a, QStringLiteral("INSERT INTO SysCompany (CO, COName) VALUES ('01', 'Company')"));
        estate::exec(a, QStringLiteral("INSERT INTO SysBranch (CO, Branch, BRName) VALUES ('01', '001', 'A')"));
        for (const char *branch : {"001", "002"})
            estate::exec(a, QStringLiteral("INSERT INTO POSVIPStores (CO, Branch, Status) VALUES ('01', '%1', 'A')")
                                .arg(QLatin1String(branch)));
        for (int vipNo : {1, 2}) {
            estate::exec(a, QStringLiteral("INSERT INTO POSVIPMembers (CO, VIPNo, SourceBranch, Name) "
                                           "VALUES ('01', %1, '001', 'M%1')")
                                .arg(vipNo));
            estate::exec(a, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account) "
                                           "VALUES ('0', '01', '001', 'VIPVMA', '%1')")
                                .arg(vipNo));
        }
        addService({.co = "01", .branch = "001", .storeDb = a, .hqDb = hq});
    }

    // Runs the loop for xPasses passes (pauses not slept); false when start-up failed.
    bool run(int xPasses) {
        TfrmMAIN000 form;
        form.FormShow();
        if (!form.servicesLoaded())
            return false;
        form.setSleep([](int) {});
        form.setPassLimit(xPasses);
        form.btnStartClick();
        return true;
    }

    // The statuses of A's triggers in order, joined by "|".
    QString statuses() const {
        return estate::scalar(a, QStringLiteral("SELECT group_concat(Status, '|') FROM (SELECT Status FROM SVRTrig "
                                                "ORDER BY RecID)"))
            .toString();
    }

    // Requests database xDb received since the endpoint started, in order.
    QStringList requestsTo(const QString &xDb) const {
        QStringList out;
        for (const QString &line : endpoint()->requestLog())
            if (line.startsWith(xDb + QStringLiteral(" BATCH")) || line.startsWith(xDb + QStringLiteral(" RPC")))
                out << line;
        return out;
    }

    QString hq, a;
};

TEST_F(WireServiceTest, AnEndedCommonSessionStopsTheRowBeforeItsNextTrigger) {

    // A second process's session on the common database.
    Connection other{QStringLiteral("other")};
    other.setConnector(QStringLiteral("MSSQL"));
    other.open(sfg_BuildUNIConnectionStr(QStringLiteral("127.0.0.1,%1").arg(endpoint()->port()),
                                         QStringLiteral("common"), QStringLiteral("korvane"),
                                         QStringLiteral("secret"), QStringLiteral("MSSQL"), QStringLiteral("N")));
    RowClaim theirs(other, QStringLiteral("common"));

    // Once the first trigger is done, the server ends the common session (here: its link closes
    // at the next request).
    bool ended = false;
    bool claimedByOther = false;
    host.onProcessMessages = [&] {
        const QString last = host.logLines.isEmpty() ? QString() : host.logLines.last();
        if (!ended && last.endsWith(QStringLiteral("[VIPVMA] - Processed Successfully."))) {
            ended = true;
            EXPECT_FALSE(theirs.claim(QStringLiteral("01"), QStringLiteral("001"))) << "held by the service";
            endpoint()->dropLinkAt(QStringLiteral("common"), endpoint()->requestCount(QStringLiteral("common")) + 1);
        } else if (ended && !claimedByOther && last.contains(QStringLiteral("its claim was lost"))) {
            claimedByOther = theirs.claim(QStringLiteral("01"), QStringLiteral("001"));
        }
    };

    ASSERT_TRUE(run(1));
    host.onProcessMessages = nullptr;

    ASSERT_TRUE(ended);
    EXPECT_EQ(statuses(), QStringLiteral("9|0"));
    EXPECT_TRUE(claimedByOther) << "the row was free for another process while this one still ran";
}

// A reset link (as a firewall or a NAT sends) is a lost link like an end of stream: at start-up
// the version record is written again on a new link; in a pass the trigger stays pending and the
// next pass takes it.
TEST_F(WireServiceTest, AResetLinkIsALostLinkAtStartUpAndInAPass) {
    // Where the version record is written among the common database's start-up requests.
    const qsizetype before = requestsTo(QStringLiteral("common")).size();
    {
        TfrmMAIN000 form;
        form.FormShow();
        ASSERT_TRUE(form.servicesLoaded()) << form.startupFailure().toStdString();
    }
    const QStringList startUp = requestsTo(QStringLiteral("common")).mid(before);
    const qsizetype versionWrite = startUp.indexOf(QRegularExpression(QStringLiteral(".*UPDATE vcVersions.*")));
    ASSERT_GE(versionWrite, 0);

    endpoint()->resetLinkAt(QStringLiteral("common"),
                            endpoint()->requestCount(QStringLiteral("common")) + static_cast<int>(versionWrite) + 1);
    // In the pass: the link to head office is reset under the first upload's write.
    bool armed = false;
    host.onProcessMessages = [&] {
        if (!armed && !host.logLines.isEmpty() &&
            host.logLines.last().contains(QStringLiteral("Processing VIP Member Upgrade"))) {
            armed = true;
            endpoint()->resetLinkAt(QStringLiteral("hq"), endpoint()->requestCount(QStringLiteral("hq")) + 1);
        }
    };
    const bool started = run(1);
    host.onProcessMessages = nullptr;
    ASSERT_TRUE(started) << host.logLines.join(QLatin1Char('\n')).toStdString() << "\n"
                         << endpoint()->requestLog().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(armed);
    EXPECT_TRUE(endpoint()->requestLog().filter(QStringLiteral("RESET")).size() == 2)
        << endpoint()->requestLog().join(QLatin1Char('\n')).toStdString();
    // Left pending, not failed: the pass ended there.
    EXPECT_EQ(statuses(), QStringLiteral("0|0"));

    ASSERT_TRUE(run(1));
    EXPECT_EQ(statuses(), QStringLiteral("9|9"));
}

} // namespace

// Against a server whose certificate the CAFile vouches for, the whole service runs with every
// session checked and says nothing of exposure; without a CAFile one warning line says what is
// not checked, however many sessions open.
TEST_F(WireServiceTest, ACheckedCertificateRunsTheServiceAndAnUncheckedOneIsWarnedOfOnce) {
    const wire::Identity authority = wire::makeAuthority("Korvane test CA");
    endpoint()->setIdentity(wire::makeServerIdentity({"127.0.0.1"}, &authority));
    QFile ca(dir.filePath(QStringLiteral("site-ca.pem")));
    ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
    ca.write(authority.certificatePem.c_str());
    ca.close();

    const auto warnings = [this] {
        return host.logLines.filter(QStringLiteral("no CAFile in [Service] checks the server's certificate"))
            .size();
    };
    // The CA file named relative to the settings file's folder.
    QFile ini(gIniFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    const QByteArray settings = ini.readAll();
    ini.write("[Service]\nCAFile=site-ca.pem\n");
    ini.close();
    // As a process that starts now: the estate's own sessions came before.
    gOdbcExposureLogged = false;
    endpoint()->captureTraffic();
    ASSERT_TRUE(run(1)) << host.logLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(statuses(), QStringLiteral("9|9"));
    EXPECT_EQ(gOdbcCAFile, ca.fileName());
    EXPECT_EQ(warnings(), 0);
    // The passwords of the settings file and of the service row (all "secret") travelled
    // encrypted, in every form TDS gives them.
    const QByteArray traffic = endpoint()->capturedTraffic();
    ASSERT_GT(traffic.size(), 10000);
    for (const QByteArray &form : wire::wireForms(QStringLiteral("secret")))
        EXPECT_FALSE(traffic.contains(form)) << form.toHex().toStdString();

    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(settings);
    ini.close();
    gOdbcExposureLogged = false;
    estate::exec(a, QStringLiteral("UPDATE SVRTrig SET Status = '0'"));
    ASSERT_TRUE(run(1));
    EXPECT_EQ(statuses(), QStringLiteral("9|9"));
    EXPECT_EQ(warnings(), 1) << host.logLines.join(QLatin1Char('\n')).toStdString();
}
