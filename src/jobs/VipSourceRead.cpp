/*
 * Opens the caller's query on the given SQL and turns a database error into a logged message and a
 * false result; other exceptions pass through.
 */
#include "jobs/VipSourceRead.h"

#include "app/SysServerUtils.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

bool vip_OpenSource(Query &xQuery, const QStringList &xSQL, const QString &xErrorText, QString &xReturnMsg) {
    xQuery.close();
    xQuery.sql() = xSQL;
    try {
        xQuery.open();
    } catch (const DbError &e) {
        xReturnMsg = xErrorText + QLatin1Char('\r') + e.message();
        syss_WriteMemo(xReturnMsg, lmtInformation, ldNone);
        xQuery.close();
        return false;
    }
    return true;
}
