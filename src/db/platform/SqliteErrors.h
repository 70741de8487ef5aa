#pragma once

#include "db/platform/DbError.h"

#include <QSqlError>

struct sqlite3;

// How the embedded engine's failures are told apart: a busy or locked database is transient,
// everything else is the statement's own fault.
DbErrorKind sqliteErrorKind(const QSqlError &e);

// The DbError of a failure met on the engine's handle: the handle's last message, its kind and
// code, the result code the call returned.
DbError sqliteError(sqlite3 *db, int code);
