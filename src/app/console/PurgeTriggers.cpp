#include "app/console/PurgeTriggers.h"

#include "app/MAIN000.h"
#include "app/ProgramOutput.h"
#include "app/ServiceScope.h"
#include "app/console/ConsoleHost.h"
#include "base/SysGlobals.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/platform/DbError.h"
#include "queue/SysICSSVIPControl.h"
#include "queue/SysTrigPurge.h"

#include <cstdio>
#include <functional>

namespace {

void printLine(std::FILE *stream, const QString &text) {
    writeText(stream, text + QLatin1Char('\n'));
}

// Connects one database of the current service row and purges it; false after a line on stderr
// when it cannot be reached or its purge stopped.
bool purgeDatabase(const QString &row, const QString &name, const std::function<bool()> &connect, Query &q,
                   const QString &cutoff, const QString &errorFile) {
    QString unreachable;
    try {
        gErrorMsg.clear();
        if (!connect())
            unreachable = gErrorMsg;
    } catch (const DbError &e) {
        unreachable = e.message();
    }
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
    // The progress of the command is on stderr: stdout holds only the figures, for a pipe.
    ConsoleHost host(stderr);
    if (!host.setLogFile(options.logFile)) {
        printLine(stderr, QStringLiteral("morvelintaxis: Cannot open the log file ") + options.logFile);
        return 1;
    }
    ServiceScope scope(host);
    TfrmMAIN000 form(options.words);
    int status = 0;
    try {
        if (!form.Open_Common() || !form.Read_Services()) {
            printLine(stderr, QStringLiteral("morvelintaxis: ") + form.startupFailure());
            return 1;
        }
        const QString cutoff = sfg_Date(-options.purgeDays);
        Query &services = cData->qryServices;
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
            const bool headOfficeDone = purgeDatabase(
                row, QStringLiteral("head office"),
                [&form] {
                    return gData->ConnectDB_Remote(form.sHQDBConnector, form.sHQHost, form.sHQDBase,
                                                   form.sHQUser, form.sHQPswd, QStringLiteral("N"));
                },
                gData->remLoadQuery1, cutoff, QStringLiteral("SQL/SQLError-RemoteDB.TXT"));
            if (!storeDone || !headOfficeDone)
                status = 2;
            gData->CloseDB_KRV();
            gData->CloseDB_Remote();
        }
    } catch (const DbError &e) {
        printLine(stderr, QStringLiteral("morvelintaxis: ") + e.message());
        status = 2;
    } catch (const EConvertError &e) {
        printLine(stderr, QStringLiteral("morvelintaxis: ") + QString::fromUtf8(e.what()));
        status = 2;
    }
    form.FormClose();
    return status;
}
