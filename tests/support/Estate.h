#pragma once

#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "estate/EstateDb.h"
#include "support/RecordingHost.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// Embedded databases made from schema/sqlite, read and seeded with plain SQL outside the
// service's own connections (estate::exec, rows, scalar of the estate tool).
namespace estate {

// Creates the database file from "common.sql" or "korvane.sql" of schema/sqlite.
void createDatabase(const QString &path, const QString &schemaFile);

} // namespace estate

// Fresh process state, a recording UiHost, a program folder and the data modules, for each test.
class EstateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a new database "<name>.db" in the estate folder.
    QString newCommonDb(const QString &name = QStringLiteral("common"));
    QString newStoreDb(const QString &name);

    // Opens KorvaneCommon on an embedded database (sets the settings-file globals).
    void connectCommon(const QString &path);
    // Opens Korvane (store) and RemoteDB (head office) on embedded databases.
    void connectStore(const QString &path);
    void connectRemote(const QString &path);

    QString readProgramFile(const QString &relativePath) const;

    QTemporaryDir dir;
    RecordingHost host;
    std::unique_ptr<TcData> common;
    std::unique_ptr<TgData> data;
};
