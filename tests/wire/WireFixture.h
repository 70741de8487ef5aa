/*
 * Gives each wire test its own endpoint, database and open connection. SetUp creates the probe
 * database in a temporary folder, starts the endpoint and logs in; TearDown closes the connection
 * before it stops the endpoint. Tests act through m_connection and can check the outcome with
 * fileValue, which reads the database file without going through the server.
 */
#pragma once

#include "db/platform/Connection.h"
#include "wire/endpoint/WireEndpoint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// An endpoint over a fresh "probe" database and a service Connection to it through QODBC + FreeTDS.
class WireFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_endpoint = std::make_unique<wire::WireEndpoint>(m_dir.path());
        m_endpoint->createDatabase(QStringLiteral("probe"),
                                   QStringLiteral(KORVANE_WIRE_FIXTURES "/probe.sql"));
        m_endpoint->start();
        openSession(m_connection);
    }
    void TearDown() override {
        m_connection.close();
        m_endpoint->stop();
    }
    // Opens xConnection as a session of its own on the probe database.
    void openSession(Connection &xConnection) const {
        xConnection.setConnector(QStringLiteral("MSSQL"));
        xConnection.open(connectionText());
    }
    QString connectionText() const {
        return QStringLiteral("Provider Name=SQL Server;Server=127.0.0.1,%1;Database=probe;User ID=korvane;"
                              "Password=secret;")
            .arg(m_endpoint->port());
    }
    // One value read straight from the database file.
    QVariant fileValue(const QString &sql) const {
        // Takes the first column of the first row. A failed prepare, an empty result, a NULL and a
        // blob all give an invalid QVariant, which toInt() turns into 0, so an expected count of 0
        // does not prove that the statement ran.
        sqlite3 *db = m_endpoint->openRaw(QStringLiteral("probe"));
        sqlite3_stmt *st = nullptr;
        QVariant v;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) == SQLITE_INTEGER)
                v = qlonglong(sqlite3_column_int64(st, 0));
            else if (sqlite3_column_type(st, 0) == SQLITE_FLOAT)
                v = sqlite3_column_double(st, 0);
            else if (sqlite3_column_type(st, 0) == SQLITE_TEXT)
                v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
        // Finalizing accepts the null pointer a failed prepare leaves. It must come before the
        // close, since sqlite3_close refuses a database that still has statements.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    }
    qlonglong probeRows() const {
        return fileValue(QStringLiteral("SELECT COUNT(*) FROM Probe")).toLongLong();
    }

    // Members are destroyed in reverse order, so the folder goes last, after the connection and
    // the endpoint that use its files.
    QTemporaryDir m_dir;
    std::unique_ptr<wire::WireEndpoint> m_endpoint;
    Connection m_connection{QStringLiteral("wire")};
};
