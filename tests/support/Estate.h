#pragma once

#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "estate/EstateDb.h"
#include "support/RecordingHost.h"
#include "wire/endpoint/WireEndpoint.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Embedded databases made from schema/sqlite, read and seeded with plain SQL outside the
// service's own connections (estate::exec, rows, scalar of the estate tool).
namespace estate {

// Creates the database file from "common.sql" or "korvane.sql" of schema/sqlite.
void createDatabase(const QString &path, const QString &schemaFile);

} // namespace estate

// Where a test's store and head-office databases live: embedded files, or databases of the test
// SQL Server endpoint, reached through QODBC, unixODBC and FreeTDS.
enum class EstateBackend { Embedded, Wire };
void PrintTo(EstateBackend backend, std::ostream *out);
// The name gtest gives each instance of a test run on both back ends.
std::string backendName(const ::testing::TestParamInfo<EstateBackend> &info);

// Fresh process state, a recording UiHost, a program folder and the data modules, for each test.
class EstateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // From here on, store databases are made on a test SQL Server endpoint (from schema/sqlserver).
    void placeStoresOnWire();
    bool storesOnWire() const { return m_endpoint != nullptr; }
    // The endpoint the stores were placed on, or null.
    wire::WireEndpoint *endpoint() const { return m_endpoint.get(); }

    // Path of a new database "<name>.db" in the estate folder; on the wire, the endpoint's file of
    // the database <name>. Either way estate::exec and estate::rows read and seed it.
    QString newCommonDb(const QString &name = QStringLiteral("common"));
    QString newStoreDb(const QString &name);

    // The connector, host and database name a service row gives for a store database path.
    struct StoreAddress {
        QString connector, host, database, user, password;
    };
    StoreAddress storeAddress(const QString &path) const;

    // Opens KorvaneCommon on an embedded database (sets the settings-file globals).
    void connectCommon(const QString &path);
    // Opens Korvane (store) and RemoteDB (head office) on a database made by newStoreDb.
    void connectStore(const QString &path);
    void connectRemote(const QString &path);

    QString readProgramFile(const QString &relativePath) const;

    QTemporaryDir dir;
    RecordingHost host;
    std::unique_ptr<TcData> common;
    std::unique_ptr<TgData> data;

private:
    std::unique_ptr<wire::WireEndpoint> m_endpoint;
};
