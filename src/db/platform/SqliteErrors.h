#pragma once

#include "db/platform/DbError.h"

#include <QSqlError>

// How the embedded engine's failures are told apart: a busy or locked database is transient,
// everything else is the statement's own fault.
DbErrorKind sqliteErrorKind(const QSqlError &e);

// The DbError of an embedded engine failure: the engine's message, its kind and result code.
DbError sqliteError(const QSqlError &e);
