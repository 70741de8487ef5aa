#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Machine-level choices of the database layer, set once at start-up from the settings file.

// ODBC driver name for SQL Server connections.
inline QString gOdbcDriver = QStringLiteral("FreeTDS");

// Encrypted SQL Server connections: "require" (the default: the whole session, or no connection),
// "request" (the login when the server can, the rest only when the server demands it) or "no"
// (nothing: the password travels merely obfuscated).
inline QString gOdbcEncrypt = QStringLiteral("require");

// The CA file that must have signed every SQL Server's certificate, which must also name the host
// the connection names; "system": the machine's bundle; empty: certificates are not checked.
inline QString gOdbcCAFile;

// Whether the line saying what SQL Server sessions expose was written yet (once a process).
inline bool gOdbcExposureLogged = false;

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
