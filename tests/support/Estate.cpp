/*
 * Builds the surroundings of one test and takes them down again: clean globals, a recording UI
 * host, a temporary folder and the two data modules. Store databases are embedded files unless
 * placeStoresOnWire was called first; after that newStoreDb creates them on the endpoint. The
 * connect helpers turn a path back into connection details through storeAddress, so tests handle
 * paths alone.
 */
#include "support/Estate.h"

#include "common/SysFuncGlobal.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SysSettings.h"
#include "estate/EstateLayout.h"
#include "support/ProcessState.h"

#include <QFile>
#include <QFileInfo>

namespace estate {

void createDatabase(const QString &path, const QString &schemaFile) {
    createDatabase(path, defaultSchemaDir(), schemaFile);
}

} // namespace estate

void PrintTo(EstateBackend backend, std::ostream *out) {
    *out << (backend == EstateBackend::Wire ? "Wire" : "Embedded");
}

// The result becomes part of the test name, where gtest accepts only letters, digits and
// underscores.
std::string backendName(const ::testing::TestParamInfo<EstateBackend> &info) {
    return info.param == EstateBackend::Wire ? "Wire" : "Embedded";
}

void EstateTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    resetProcessState();
    installUiHost(&host);
    // Set after resetProcessState, which clears it, and before the global variables and data
    // modules are built.
    gHomeDir = dir.path();
    sfg_InitGlobalVars();
    common = std::make_unique<TcData>();
    data = std::make_unique<TgData>();
    cData = common.get();
    gData = data.get();
}

void EstateTest::TearDown() {
    // The global pointers are dropped before their objects, so nothing can reach a destroyed
    // module. The endpoint stops only after the modules that may be connected to it are gone.
    cData = nullptr;
    gData = nullptr;
    data.reset();
    common.reset();
    if (m_endpoint)
        m_endpoint->stop();
    m_endpoint.reset();
    installUiHost(nullptr);
    resetProcessState();
}

QString EstateTest::newCommonDb(const QString &name) {
    const QString path = dir.filePath(name + QStringLiteral(".db"));
    estate::createDatabase(path, QStringLiteral("common.sql"));
    return path;
}

void EstateTest::placeStoresOnWire() {
    m_endpoint = std::make_unique<wire::WireEndpoint>(dir.filePath(QStringLiteral("wire")));
    m_endpoint->start();
}

QString EstateTest::newStoreDb(const QString &name) {
    if (m_endpoint) {
        m_endpoint->createDatabase(name, QStringLiteral(KORVANE_SOURCE_DIR "/schema/sqlserver/korvane.sql"));
        return m_endpoint->databasePath(name);
    }
    const QString path = dir.filePath(name + QStringLiteral(".db"));
    estate::createDatabase(path, QStringLiteral("korvane.sql"));
    return path;
}

EstateTest::StoreAddress EstateTest::storeAddress(const QString &path) const {
    // The file suffix tells the two kinds apart. A ".db" path stays SQLite even while an endpoint
    // runs; for "north.sqlite" the database name is "north".
    if (m_endpoint && path.endsWith(QStringLiteral(".sqlite")))
        return {QStringLiteral("MSSQL"), QStringLiteral("127.0.0.1,%1").arg(m_endpoint->port()),
                QFileInfo(path).completeBaseName(), QStringLiteral("korvane"), QStringLiteral("secret")};
    return {QStringLiteral("SQLite"), QString(), path, QString(), QString()};
}

void EstateTest::connectCommon(const QString &path) {
    gCmnConnector = QStringLiteral("SQLite");
    gCmnDBName = path;
    ASSERT_TRUE(cData->ConnectDB_Common());
}

void EstateTest::connectStore(const QString &path) {
    const StoreAddress at = storeAddress(path);
    ASSERT_TRUE(
        gData->ConnectDB_KRV(at.connector, at.host, at.database, at.user, at.password, QStringLiteral("N")));
}

void EstateTest::connectRemote(const QString &path) {
    const StoreAddress at = storeAddress(path);
    ASSERT_TRUE(gData->ConnectDB_Remote(at.connector, at.host, at.database, at.user, at.password,
                                        QStringLiteral("N")));
}

QString EstateTest::readProgramFile(const QString &relativePath) const {
    QFile file(gEXEPath + relativePath);
    // A marker is returned instead of an empty string, so a missing file differs from an empty
    // one.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}
