/*
 * Opens queries with one shared sequence and lets the caller choose how an error is made known.
 * sfg_TryOpen does the work, and the other functions pass it a callback that logs, shows or
 * rethrows the error. The callback runs before the failed query is closed.
 */
#include "db/QueryOpen.h"

#include "base/SysServerUtils.h"
#include "db/CMN001.h"
#include "db/TransientError.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

bool sfg_TryOpen(Query &xQuery, const TQueryLines &xSQL,
                 const std::function<void(const DbError &)> &xOnError) {
    xQuery.close();
    xQuery.sql() = xSQL;
    try {
        xQuery.open();
    } catch (const DbError &e) {
        // Noted before the callback runs, because the callback may throw and nothing after it
        // would then be reached.
        sfg_NoteDbError(e);
        xOnError(e);
        xQuery.close();
        return false;
    }
    return true;
}

bool sfg_OpenLogged(Query &xQuery, const TQueryLines &xSQL, const QString &xErrorText, QString &xReturnMsg) {
    return sfg_TryOpen(xQuery, xSQL, [&](const DbError &e) {
        // xReturnMsg is written only on an error; after a successful open it still holds whatever
        // the caller had in it.
        xReturnMsg = xErrorText + QLatin1Char('\r') + e.message();
        syss_WriteMemo(xReturnMsg, lmtInformation, ldNone);
    });
}

namespace {

void showError(const DbError &xError, const QString &xErrorText, const QString &xPrgName,
               const QString &xRoutine) {
    sfg_ErrorDlg(QStringLiteral("999999"), xErrorText + QLatin1Char('\r') + xError.message(), xPrgName,
                 xRoutine);
}

} // namespace

bool sfg_OpenShown(Query &xQuery, const TQueryLines &xSQL, const QString &xErrorText, const QString &xPrgName,
                   const QString &xRoutine) {
    return sfg_TryOpen(xQuery, xSQL, [&](const DbError &e) { showError(e, xErrorText, xPrgName, xRoutine); });
}

void sfg_OpenReported(Query &xQuery, const TQueryLines &xSQL, const QString &xErrorText,
                      const QString &xPrgName, const QString &xRoutine) {
    // The error goes on to the caller once the operator has seen it.
    sfg_TryOpen(xQuery, xSQL, [&](const DbError &e) {
        showError(e, xErrorText, xPrgName, xRoutine);
        // Throwing from inside the callback leaves sfg_TryOpen before its closing close(), which
        // is why the query is not closed on this path.
        throw e;
    });
}
