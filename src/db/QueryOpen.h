#pragma once

#include "db/platform/QueryLines.h"

#include <QString>

#include <functional>

class DbError;
class Query;

// Opening a query holder with the error handling a reader chooses.

// Closes xQuery, gives it the lines xSQL and opens it. On a database error: keeps it when it is
// transient (TransientError.h), hands it to xOnError, closes the query and returns false.
bool sfg_TryOpen(Query &xQuery, const TQueryLines &xSQL,
                 const std::function<void(const DbError &)> &xOnError);

// sfg_TryOpen that, on a database error, logs xErrorText + CR + the database's message
// (lmtInformation, ldNone) and puts the same text into xReturnMsg.
bool sfg_OpenLogged(Query &xQuery, const TQueryLines &xSQL, const QString &xErrorText, QString &xReturnMsg);

// sfg_TryOpen that, on a database error, shows the error dialog "999999" with xErrorText + CR + the
// database's message, naming xPrgName and xRoutine.
bool sfg_OpenShown(Query &xQuery, const TQueryLines &xSQL, const QString &xErrorText, const QString &xPrgName,
                   const QString &xRoutine);

// sfg_OpenShown whose database error, once shown, passes on to the caller (the query left open).
void sfg_OpenReported(Query &xQuery, const TQueryLines &xSQL, const QString &xErrorText,
                      const QString &xPrgName, const QString &xRoutine);
