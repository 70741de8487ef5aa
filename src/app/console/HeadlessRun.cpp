#include "app/console/HeadlessRun.h"

#include "app/MAIN000.h"
#include "app/ProgramOutput.h"
#include "app/ServiceScope.h"
#include "app/StopSignals.h"
#include "app/console/ConsoleHost.h"
#include "base/SysServerUtils.h"
#include "db/DataUCMN.h"

#include <QStringList>

#include <exception>

namespace {

// Its own status, so that a service manager retries a common database that is not up yet and
// still gives up on a settings file that cannot be read (1).
constexpr int kExitCommonUnreachable = 3;

QString describeDatabase(const QString &connector, const QString &host, const QString &database) {
    return QStringList{connector, host, database}.join(QLatin1Char(' ')).simplified();
}

// What a site's configuration check wants to see: which rows the loop will walk, where they
// connect and how long they pause. Passwords are never shown.
void listServices(const TfrmMAIN000 &form) {
    Query &q = cData->qryServices;
    syss_WriteMemo(QStringLiteral("Services found : %1 (Server Category: %2)")
                       .arg(QString::number(q.recordCount()), form.sSvrCatCode),
                   lmtInformation, ldNone);
    for (q.first(); !q.eof(); q.next()) {
        const auto text = [&q](const char *column) {
            return q.fieldByName(QLatin1String(column)).asString();
        };
        syss_WriteMemo(
            QStringLiteral("Service %1/%2 : Store DB [%3]  Head Office DB [%4]  Interval : %5 Secs")
                .arg(text("CO"), text("Branch"),
                     describeDatabase(text("LocDBConnector"), text("LocDBHost"), text("LocDBDBase")),
                     describeDatabase(text("RemDBConnector"), text("RemDBHost"), text("RemDBDBase")),
                     text("RunInterval0")),
            lmtInformation, ldNone);
    }
    q.first();
}

} // namespace

int runHeadless(const CommandLine &options) {
    ConsoleHost host;
    if (!host.setLogFile(options.logFile)) {
        writeFailure(QStringLiteral("Cannot open the log file ") + options.logFile);
        return 1;
    }
    ServiceScope scope(host);

    TfrmMAIN000 form(options.words);
    form.setPassLimit(options.passes);
    bool stopSignalled = false;
    StopSignals stopSignals([&form, &stopSignalled] {
        stopSignalled = true;
        form.cutPause();
        form.btnStopClick();
    });

    int status = 0;
    bool loopStarted = false;
    try {
        form.FormShow();
        if (!form.servicesLoaded()) {
            writeFailure(form.startupFailure());
            status = form.commonUnreachable() ? kExitCommonUnreachable : 1;
        } else {
            listServices(form);
            loopStarted = !stopSignalled;
            if (loopStarted)
                form.btnStartClick();
        }
    } catch (const std::exception &e) {
        writeFailure(QString::fromUtf8(e.what()));
        status = loopStarted ? 2 : form.commonUnreachable() ? kExitCommonUnreachable : 1;
    }

    form.FormClose();
    return status;
}
