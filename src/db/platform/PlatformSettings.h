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

// How long a driver waits, in seconds. SQL Server (0: no limit): for a connection to open, so a
// server that accepts the link and never answers fails like an unreachable one; for one statement
// or batch to answer. Embedded engine (0: not at all): for another writer's lock before
// "database is locked".
inline int gLoginTimeout = 30;
inline int gQueryTimeout = 300;
inline int gBusyTimeout = 10;

// Folder against which relative embedded database paths resolve (the settings file's folder).
inline QString gEmbeddedBaseDir;

// Clock of the embedded engine's current_timestamp / GETDATE(); local time unless a test sets it.
inline std::function<QDateTime()> gEmbeddedClock;

