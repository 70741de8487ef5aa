/*
 * Walks the selected service rows and, for each, purges the store database and then the
 * head-office one up to a cutoff shared by the whole run. runOperatorCommand supplies the form and
 * the rows; Read_Service_Row loads a row's settings, which the two connect lambdas read when
 * purgeDatabase calls them. A database that cannot be reached, or whose purge stops, sets the
 * status to 2 and the walk goes on.
 */
#include "app/console/PurgeTriggers.h"

#include "app/MAIN000.h"
#include "app/console/OperatorCommand.h"
#include "base/SysGlobals.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/platform/DbError.h"
#include "queue/SysICSSVIPControl.h"
#include "queue/SysTrigPurge.h"

#include <functional>

namespace {

// Connects one database of the current service row and purges it; false after a line on stderr
// when it cannot be reached or its purge stopped.
bool purgeDatabase(const QString &row, const QString &name, const std::function<bool()> &connect, Query &q,
                   const QString &cutoff, const QString &errorFile) {
    QString unreachable;
    try {
        // A message left by an earlier database must not be reported as the reason for this one.
        gErrorMsg.clear();
        if (!connect())
            unreachable = gErrorMsg;
    } catch (const DbError &e) {
        unreachable = e.message();
    }
    // The connection's own state decides, not connect()'s result: an open connection is purged
    // even after a false result.
    if (!q.connection()->isConnected()) {
        printLine(stderr, QStringLiteral("morvelintaxis: Service %1 %2: %3").arg(row, name, unreachable));
        return false;
    }
    const TPurgeResult r = sicssVIP_PurgeTriggers(q, sicssVIP_CO, sicssVIP_Branch, cutoff, errorFile);
    printLine(stdout, QStringLiteral("Service %1 %2 : %3 purged").arg(row, name).arg(r.purged));
    if (r.ok())
        return true;
    printLine(stderr,
              QStringLiteral("morvelintaxis: Service %1 %2: the purge stopped: %3").arg(row, name, r.error));
    return false;
}

} // namespace

int runPurgeTriggers(const CommandLine &options) {
    return runOperatorCommand(options, [&options](TfrmMAIN000 &form, Query &services) {
        int status = 0;
        // Negative because it counts back: with purgeDays 30 the offset is -30. Taken once, so
        // that a run passing midnight keeps one cutoff.
        const QString cutoff = sfg_Date(-options.purgeDays);
        for (services.first(); !services.eof(); services.next()) {
            form.Read_Service_Row(services);
            const QString row = sicssVIP_CO + QLatin1Char('/') + sicssVIP_Branch;
            const bool storeDone = purgeDatabase(
                row, QStringLiteral("store"),
                [&form] {
                    return gData->ConnectDB_KRV(form.sKrvDBConnector, form.sKrvHost, form.sKrvDBase,
                                                form.sKrvUser, form.sKrvPswd, QStringLiteral("N"));
                },
                gData->vLoadQuery1, cutoff, QStringLiteral("SQL/SQLError-SVRTrig.TXT"));
            // Runs whatever storeDone holds, so an unreachable store does not hold back its head
            // office.
            const bool headOfficeDone = purgeDatabase(
                row, QStringLiteral("head office"),
                [&form] {
                    return gData->ConnectDB_Remote(form.sHQDBConnector, form.sHQHost, form.sHQDBase,
                                                   form.sHQUser, form.sHQPswd, QStringLiteral("N"));
                },
                gData->remLoadQuery1, cutoff, QStringLiteral("SQL/SQLError-RemoteDB.TXT"));
            if (!storeDone || !headOfficeDone)
                status = 2;
            // The next row may name other servers, so both connections end with this one.
            gData->CloseDB_KRV();
            gData->CloseDB_Remote();
        }
        return status;
    });
}
