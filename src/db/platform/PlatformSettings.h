#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Machine-level choices of the database layer, set once at start-up from the settings file.

// ODBC driver name for SQL Server connections.
inline QString gOdbcDriver = QStringLiteral("FreeTDS");

// Encrypted SQL Server connections: "no" (the default: whatever the server asks for), "request"
// (encrypt when the server can) or "require" (refuse to connect without encryption).
inline QString gOdbcEncrypt = QStringLiteral("no");

// Folder against which relative embedded database paths resolve (the settings file's folder).
inline QString gEmbeddedBaseDir;

// Clock of the embedded engine's current_timestamp / GETDATE(); local time unless a test sets it.
inline std::function<QDateTime()> gEmbeddedClock;

// How long the embedded engine waits for another writer's lock before the statement fails as
// locked (milliseconds).
inline int gEmbeddedBusyTimeoutMs = 10000;
