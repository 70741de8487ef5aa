#pragma once

#include <QString>
#include <QStringList>

class Query;

// Closes xQuery, gives it the lines xSQL and opens it. On a database error: logs xErrorText + CR
// + the database's message (lmtInformation, ldNone), puts the same text into xReturnMsg, closes
// the query and returns false.
bool vip_OpenSource(Query &xQuery, const QStringList &xSQL, const QString &xErrorText, QString &xReturnMsg);
