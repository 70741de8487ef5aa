/*
 * Looks up a program's window title through a query object shared on the common data module, and
 * turns a database error into a dialog and an empty title.
 */
#include "common/SysLoadCommon.h"

#include "db/CMN001.h"
#include "db/DataUCMN.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"

QString slc_GetEXETitle(const QString &xEXEName) {
    const qsizetype dot = xEXEName.indexOf(QLatin1Char('.'));
    const QString program = dot < 0 ? QString() : xEXEName.left(dot);
    // The query object is shared, so the old result is closed and the old text cleared first;
    // anyone still reading from it loses their rows.
    Query &q = cData->vcLoadQuery1;
    q.close();
    q.sql().clear();
    q.sql() << QStringLiteral("SELECT * FROM vcMainMenu WITH (NOLOCK)")
            << QStringLiteral(" WHERE [PgmName] = ") + QuotedStr(program);
    try {
        q.open();
        const QString title =
            q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DisplayName")).asString();
        q.close();
        return title;
    } catch (const DbError &) {
        sfg_ErrorDlg(QStringLiteral("SLC-004"), QStringLiteral("SQL Error on : vcMainMenu"),
                     QStringLiteral("DataUCMN"), QStringLiteral("slc_GetEXETitle"));
        q.close();
        return {};
    }
}
