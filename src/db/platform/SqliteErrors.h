#pragma once

#include "db/platform/DbError.h"

#include <QSqlError>

struct sqlite3;

// How the embedded engine's failures are told apart: a busy or locked database is transient,
// everything else is the statement's own fault.
DbErrorKind sqliteErrorKind(const QSqlError &e);

// The DbError of an embedded engine failure: the engine's message, its kind and result code.
DbError sqliteError(const QSqlError &e);
// The same for a failure met on the engine's handle itself: code is the result code the call
// returned, the message the handle's last one.
DbError sqliteError(sqlite3 *db, int code);
