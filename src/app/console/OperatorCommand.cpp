/*
 * Gives operator commands one shared start and end: the log file is opened first, then the scope
 * and the form are set up, the common database is opened and the service rows are read, and only
 * then does the caller's body run. A DbError or EConvertError leaving body becomes status 2 here,
 * so that FormClose still runs before the status is returned.
 */
#include "app/console/OperatorCommand.h"

#include "app/MAIN000.h"
#include "app/ProgramOutput.h"
#include "app/ServiceScope.h"
#include "app/console/ConsoleHost.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUCMN.h"
#include "db/platform/DbError.h"

void printLine(std::FILE *stream, const QString &text) {
    writeText(stream, text + QLatin1Char('\n'));
}

int runOperatorCommand(const CommandLine &options,
                       const std::function<int(TfrmMAIN000 &form, Query &services)> &body) {
    ConsoleHost host(stderr);
    if (!host.setLogFile(options.logFile)) {
        printLine(stderr, QStringLiteral("morvelintaxis: Cannot open the log file ") + options.logFile);
        return 1;
    }
    ServiceScope scope(host);
    TfrmMAIN000 form(options.words);
    int status = 0;
    try {
        // Read_Services needs the common database, so it is tried only once Open_Common has
        // succeeded.
        if (!form.Open_Common() || !form.Read_Services()) {
            printLine(stderr, QStringLiteral("morvelintaxis: ") + form.startupFailure());
            return 1;
        }
        status = body(form, cData->qryServices);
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
