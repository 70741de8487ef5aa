/*
 * Joins server, database, user and password into one semicolon-separated connection text; each
 * passes through connectionTextValue, so that a ";" inside a password, for example, is not read as
 * the end of its value.
 */
#include "db/ConnectionString.h"

#include "db/platform/ConnectionText.h"

QString sfg_BuildUNIConnectionStr(const QString &xServer, const QString &xDBase, const QString &xUser,
                                  const QString &xPswd, const QString &, const QString &) {
    return QStringLiteral("Provider Name=SQL Server;Server=") + connectionTextValue(xServer) +
           QStringLiteral(";") + QStringLiteral("Database=") + connectionTextValue(xDBase) +
           QStringLiteral(";") + QStringLiteral("User ID=") + connectionTextValue(xUser) +
           QStringLiteral(";") + QStringLiteral("Password=") + connectionTextValue(xPswd) +
           QStringLiteral(";") + QStringLiteral("Login Prompt=False;") + QStringLiteral("Connect Timeout=0;");
}
