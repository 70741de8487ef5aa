#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DbError;
class Query;

// Closes xQuery, gives it the lines xSQL and opens it. On a database error: hands it to xOnError,
// closes the query and returns false.
bool vip_TryOpen(Query &xQuery, const QStringList &xSQL,
                 const std::function<void(const DbError &)> &xOnError);

// vip_TryOpen that, on a database error, logs xErrorText + CR + the database's message
// (lmtInformation, ldNone) and puts the same text into xReturnMsg.
bool vip_OpenSource(Query &xQuery, const QStringList &xSQL, const QString &xErrorText, QString &xReturnMsg);

// vip_TryOpen that, on a database error, shows the error dialog "999999" with xErrorText + CR + the
// database's message, naming xPrgName and xRoutine.
bool vip_OpenShown(Query &xQuery, const QStringList &xSQL, const QString &xErrorText, const QString &xPrgName,
                   const QString &xRoutine);

// vip_OpenShown whose database error, once shown, passes on to the caller (the query left open).
void vip_OpenReported(Query &xQuery, const QStringList &xSQL, const QString &xErrorText,
                      const QString &xPrgName, const QString &xRoutine);
