/*
 * Walks a list of company/branch rows pass after pass, connecting to a row's store and head-office
 * databases and working through both trigger queues. FormShow must succeed first: it opens the
 * common database, checks the version and leaves the service list open in qryServices.
 * btnStartClick runs the loop on the calling thread and returns when it has ended. The current row
 * travels in shared globals such as sicssVIP_CO and sicssVIP_Branch, which Read_Service_Row
 * overwrites. A stop or close request sets a flag that the loop tests between its steps; events
 * reach it through processMessages and the pause's event loop.
 */
#include "app/MAIN000.h"

#include "base/CloseRequest.h"
#include "base/SysGlobals.h"
#include "base/SysServerUtils.h"
#include "base/UiHost.h"
#include "common/SysFuncGlobal.h"
#include "common/SysFuncKorvane.h"
#include "common/SysLoadCommon.h"
#include "common/SysLoadData.h"
#include "common/SysMachine.h"
#include "context/SysLogIn.h"
#include "db/CMN001.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/RowClaim.h"
#include "db/SqlBatch.h"
#include "db/SqlValues.h"
#include "db/SysSettings.h"
#include "db/TransientError.h"
#include "db/platform/DbError.h"
#include "queue/SysICSSVIPControl.h"
#include "queue/SysQueueCounters.h"
#include "queue/SysTrigPurge.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <climits>
#include <stdexcept>

namespace {

// Module name shown as the program name when the data-access layer reports a read error.
const QString kDataModule = QStringLiteral("DataUCMN");

} // namespace

TfrmMAIN000::TfrmMAIN000(QStringList arguments) : m_arguments(std::move(arguments)) {}

// The steps build on one another: Open_Common sets gEXEName and the command-line filters,
// Check_EXE_Version needs gEXEName, gVersion and the common connection, and Read_Services needs
// the filters. A step that fails leaves m_servicesLoaded false, so btnStartClick refuses to run.
void TfrmMAIN000::FormShow() {
    if (!Open_Common())
        return;
    gEXETitle = slc_GetEXETitle(gEXEName);
    uiHost().setTitle(gEXETitle);
    gVersion = sm_Version();

    // Check_EXE_Version itself fills gErrorMsg just when vcVersions has no row for the program;
    // its other failures have already shown or logged their own reason.
    if (!Check_EXE_Version()) {
        sfg_ErrorDlg(QStringLiteral("000-01"), QStringLiteral("Version Checking Error") + gErrorMsg,
                     QStringLiteral("MAIN000"), QStringLiteral("FormShow"));
        sfg_SetCursor(QStringLiteral("RESET"));
        uiHost().closeWindow();
        return;
    }

    if (!Read_Services()) {
        uiHost().closeWindow();
        return;
    }
    m_servicesLoaded = true;

    uiHost().setStatusPanel(1, QStringLiteral("Interval : ") + QString::number(sInterval) +
                                   QStringLiteral(" Secs"));
    uiHost().setStatusPanel(2, QStringLiteral("Version : ") + gVersion);
    uiHost().processMessages();
}

// Start-up state and defaults are reset before the command line is read, and m_arguments is not
// used up, so a second call after a failed connection starts from the same point.
bool TfrmMAIN000::Open_Common() {
    m_servicesLoaded = false;
    m_startupFailure.clear();
    m_commonUnreachable = false;

    // Dates, times and numbers are formatted by the program itself ("yyyy/MM/dd", "HH:mm:ss",
    // "." decimals), whatever the machine's locale says, so there is no locale to set here.
    sfg_InitGlobalVars();
    sfkrv_InitSystem();

    gSuite = QStringLiteral("KORVANE");
    gUserCode = QStringLiteral("SYSTEM");
    gModCode = QStringLiteral("SYS");
    gSvrName = QStringLiteral("PLOXARD");
    gEXEName = QStringLiteral("Morvelintaxis");
    sSvrCatCode = QStringLiteral("ALL");
    sSvrAuto = QStringLiteral("NO");
    sicssVIP_CO.clear();
    sicssVIP_Branch.clear();
    lStopProcesses = false;

    // A word that was not given reads as empty. CO 01 B2 AUTO gives company 01, branch B2 and
    // sSvrAuto AUTO; CO 01 B2 leaves sSvrAuto empty, which FormActivate treats like NO.
    const auto argument = [this](int n) { return n < m_arguments.size() ? m_arguments[n] : QString(); };
    const QString function = argument(0);
    if (!function.trimmed().isEmpty())
        sSvrFunction = function;
    if (function.trimmed() == QLatin1String("CO")) {
        sicssVIP_CO = argument(1);
        sicssVIP_Branch = argument(2);
        sSvrAuto = argument(3);
    } else if (function.trimmed() == QLatin1String("CAT")) {
        sSvrCatCode = argument(1);
        sSvrAuto = argument(2);
    }

    if (!sfg_ReadSysReg()) {
        m_startupFailure = QStringLiteral("Cannot read the settings file ") + sfg_SettingsFilePath();
        sfg_SetCursor(QStringLiteral("RESET"));
        uiHost().closeWindow();
        return false;
    }

    bool connected = false;
    // A thrown error passes on with m_startupFailure still empty and the window not closed here,
    // so the caller has to take the reason from the exception. commonUnreachable() is set for this
    // case and for a plain false alike.
    try {
        connected = cData->ConnectDB_Common();
    } catch (const DbError &) {
        m_commonUnreachable = true;
        throw;
    }
    if (!connected) {
        m_commonUnreachable = true;
        m_startupFailure =
            QStringLiteral("Not connected to the common database [") + gCmnDBName + QLatin1Char(']');
        sfg_SetCursor(QStringLiteral("RESET"));
        uiHost().closeWindow();
        return false;
    }
    syss_WriteMemo(QStringLiteral("Connected to Common DB"), lmtInformation, ldNone);
    return true;
}

bool TfrmMAIN000::Check_EXE_Version() {
    gErrorMsg.clear();
    // The row in vcVersions is looked up by the name before the first dot: Tool.exe would be
    // sought as Tool, while Morvelintaxis has no dot and is used whole.
    const qsizetype dot = gEXEName.indexOf(QLatin1Char('.'));
    const QString program = dot < 0 ? gEXEName : gEXEName.left(dot);

    Query &q = cData->vcLoadQuery1;
    q.close();
    q.sql().clear();
    q.sql() << QStringLiteral("SELECT [Version], [Description] ") << QStringLiteral("  FROM [vcVersions] ")
            << QStringLiteral(" WHERE [PgmName] = ") + QuotedStr(program);
    try {
        q.open();
        if (q.isEmpty()) {
            q.close();
            gErrorMsg = QStringLiteral("No VERSION Data Found for Program : ") + program;
            m_startupFailure = QStringLiteral("Version Checking Error: ") + gErrorMsg;
            return false;
        }
        const QString version = q.fieldByName(QStringLiteral("Version")).asString();
        if (gEXETitle.trimmed().isEmpty())
            gEXETitle = q.fieldByName(QStringLiteral("Description")).asString();
        q.close();
        gSystemVersion = version;
    } catch (const DbError &e) {
        q.close();
        m_startupFailure =
            QStringLiteral("Version Checking Error: SQL Error on Table: vcVersions :-\r") + e.message();
        sfg_ErrorDlg(QStringLiteral("900004"),
                     QStringLiteral("SQL Error on Table: vcVersions :-\r") + e.message(), kDataModule,
                     QStringLiteral("Check_EXE_Version"));
        return false;
    }

    // The dotted texts compare as whole numbers: 2.05.17 is 20517, 2.9.99 is 2999.
    const int programNumber = sfg_StrToInt(QString(gVersion).remove(QLatin1Char('.')));
    const int systemNumber = sfg_StrToInt(QString(gSystemVersion).remove(QLatin1Char('.')));
    // An equal or higher number passes. Because the dots are simply dropped, the parts need a
    // fixed width to compare well: 2.9.99 (2999) counts as older than 2.05.17 (20517).
    if (programNumber < systemNumber) {
        const QString text =
            QStringLiteral("This Program is Older than the System Version.\r\n\r\nSystem Version : ") +
            gSystemVersion + QStringLiteral("\r\n") + QStringLiteral("This Program : ") + gVersion;
        m_startupFailure = QStringLiteral("Version Checking Error: ") + text;
        uiHost().showMessage(MessageKind::Error, text);
        return false;
    }

    // The running program's version replaces the stored one, so the first start of a newer program
    // shuts older copies out. With 2.05.17 stored, 2.05.18 passes (20518 against 20517) and stores
    // itself; after that 2.05.17 is refused.
    const QString record = QStringLiteral("UPDATE vcVersions SET ") + QStringLiteral("[Version] = ") +
                           QuotedStr(gVersion) + QLatin1Char(',') + QStringLiteral("[LastPCName] = ") +
                           QuotedStr(gPCName) + QLatin1Char(',') + QStringLiteral("[Lastupd] = ") +
                           QuotedStr(sfg_Date(0)) + QStringLiteral(" WHERE [PgmName] = ") + QuotedStr(program);
    // A link lost under the write, even at its commit, loses nothing: the common connection comes
    // back on a new link and the same values are written again.
    sfg_ClearTransientError();
    // There are at most two tries. The second follows only a first one that failed through a lost
    // link; another kind of error, or a second failure, leaves the loop for the failure report.
    for (int attempt = 1;; ++attempt) {
        sfg_AddSQL(record, QStringLiteral("NEW"));
        if (cData->cmn_ExecSQL())
            return true;
        // The transient error is cleared ahead of both tries, so one found here belongs to the try
        // just made and not to earlier work.
        const DbError *lost = sfg_TransientError();
        if (attempt > 1 || !lost || lost->kind() != DbErrorKind::LinkLost)
            break;
        sfg_ClearTransientError();
    }
    // The reason (a locked database, most often) is the operator's first clue.
    const QString reason = cData->vcLastError;
    syss_WriteMemo(QStringLiteral("The version could not be recorded in vcVersions: ") + reason, lmtError,
                   ldIn);
    m_startupFailure =
        QStringLiteral("Version Checking Error: the version could not be recorded in vcVersions "
                       "(statement saved to CMNSQLError.TXT): ") +
        reason;
    return false;
}

// The command-line word picks the filter: CO narrows the list to one company and branch, CAT to
// one category in company and branch order. With neither, suite and server name are the only
// conditions and the rows come in no set order.
bool TfrmMAIN000::Read_Services() {
    QString statement = QStringLiteral("SELECT * FROM vcServicesIC") + QStringLiteral(" WHERE [Suite] = ") +
                        QuotedStr(gSuite) + QStringLiteral("   AND [SvrName] = ") +
                        QuotedStr(QStringLiteral("PLOXARD"));
    QString emptyMessage;
    if (sSvrFunction.compare(QLatin1String("CO"), Qt::CaseInsensitive) == 0) {
        statement += QStringLiteral("  AND [CO] = ") + QuotedStr(sicssVIP_CO) +
                     QStringLiteral("  AND [Branch] = ") + QuotedStr(sicssVIP_Branch);
        emptyMessage = QStringLiteral("NO Company/Branch Settings found : ") + sicssVIP_CO +
                       QLatin1Char('/') + sicssVIP_Branch;
        uiHost().setControlHeight(QStringLiteral("pnlHeader"), 45);
        uiHost().setControlVisible(QStringLiteral("pnlSvrCategory"), false);
    } else if (sSvrFunction.compare(QLatin1String("CAT"), Qt::CaseInsensitive) == 0) {
        statement += QStringLiteral("  AND [SvrCatCode] = ") + QuotedStr(sSvrCatCode) +
                     QStringLiteral(" ORDER BY [CO], [Branch]");
        emptyMessage = QStringLiteral("NO Server Category Settings loaded for : ") + sSvrCatCode;
        uiHost().setControlVisible(QStringLiteral("pnlSvrCategory"), true);
    }

    Query &q = cData->qryServices;
    q.close();
    q.sql().clear();
    q.sql() << statement;
    QString failure;
    try {
        q.open();
        // On success the query stays open, because Main_Process walks this same result. An empty
        // list or a read error falls through to the shared failure path, which closes it.
        if (!q.isEmpty()) {
            uiHost().setControlText(QStringLiteral("lblSvrCategory"),
                                    QStringLiteral("Server Category: ") + sSvrCatCode);
            uiHost().setControlText(QStringLiteral("lblCompanyCnt"),
                                    QStringLiteral("No.of.Companies: ") + QString::number(q.recordCount()));
            return true;
        }
        failure = QStringLiteral("[MAIN000-Read_Services] ") + emptyMessage;
    } catch (const DbError &e) {
        failure =
            QStringLiteral("[MAIN000-Read_Services] SQL Error on Table: vcServicesIC :-\r") + e.message();
    }
    m_startupFailure = failure;
    uiHost().showMessage(MessageKind::Error, failure);
    q.close();
    return false;
}

// Must run before the next row starts, since Process_Company resets the counters this method
// reads.
void TfrmMAIN000::reportRow(qint64 elapsedMs) {
    sicssVIP_CountBacklog(sicssVIP_CO, sicssVIP_Branch);
    syss_WriteMemo(sicssVIP_SummaryLine(sicssVIP_CO, sicssVIP_Branch, elapsedMs), lmtInformation, ldNone);
    const TQueueCounters &ho = sicssVIP_HQ_Counters;
    const TQueueCounters &st = sicssVIP_LOCAL_Counters;
    // The panel adds both queues together: 3 processed for head office and 2 for the store show as
    // "9: 5". The labels 9, 2 and 5 stand for processed, failed and no job.
    uiHost().setStatusPanel(3, QStringLiteral("%1/%2  9: %3  2: %4  5: %5")
                                   .arg(sicssVIP_CO, sicssVIP_Branch)
                                   .arg(ho.processed + st.processed)
                                   .arg(ho.failed + st.failed)
                                   .arg(ho.noJob + st.noJob));
    if (gMetricsFile.isEmpty())
        return;
    m_metrics.record(sicssVIP_CO, sicssVIP_Branch, ho, st, elapsedMs, QDateTime::currentDateTime());
    QString error;
    // m_metrics keeps the rows of earlier calls, so a write puts out the figures of those rows
    // too. A failed write costs one warning and does not stop the service.
    if (!m_metrics.write(gMetricsFile, error))
        syss_WriteMemo(QStringLiteral("Cannot write the metrics file %1: %2").arg(gMetricsFile, error),
                       lmtWarning, ldNone);
}

// The word must be exactly AUTO, in capitals and without blanks. The call then returns only when
// the service loop has ended; an activation during the run is turned away by btnStartClick.
void TfrmMAIN000::FormActivate() {
    if (sSvrAuto == QLatin1String("AUTO"))
        btnStartClick();
}

void TfrmMAIN000::btnStartClick() {
    // m_running is tested because processMessages inside the loop can deliver another click. A
    // pass limit of 0 has to be caught here: the do-while in Process_Service_Connections would run
    // one pass before looking at the limit.
    if (m_running || !m_servicesLoaded || gCloseRequested || m_passLimit == 0)
        return;
    {
        // Running from here on: a click or a close handled while the log line below is shown
        // must already see the loop. Whichever way the run ends, the form is idle again.
        struct RunEnd {
            TfrmMAIN000 &form;
            ~RunEnd() {
                form.m_running = false;
                form.showIdleButtons();
            }
        };
        m_running = true;
        RunEnd end{*this};

        syss_WriteMemo(QStringLiteral("Starting Server...."), lmtInformation, ldOut);
        uiHost().setControlVisible(QStringLiteral("btnStart"), false);
        uiHost().setControlVisible(QStringLiteral("btnStop"), true);
        uiHost().setControlVisible(QStringLiteral("btnClose"), false);
        // Both flags are cleared before processMessages below, so a Stop or a cut pause that
        // arrives during that call is kept for this run instead of being wiped.
        lStopProcesses = false;
        m_pauseCut = false;
        uiHost().setControlText(QStringLiteral("lblTimeStarted"),
                                QStringLiteral("Time Started : ") + sfg_Time());
        uiHost().processMessages();
        Process_Service_Connections();
    }
    // RunEnd's block has closed by now, so m_running is already false when the window is asked to
    // close. An exception from the loop skips this line and goes to the caller.
    if (gCloseRequested)
        uiHost().closeWindow();
}

bool TfrmMAIN000::Process_Service_Connections() {
    m_passesDone = 0;
    do {
        // The conditions are tested after the pass, so a started run makes at least one. With a
        // limit of 2, m_passesDone is 1 after the first pass and the loop repeats; at 2 it ends.
        Main_Process();
    } while (!lStopProcesses && !gCloseRequested && (m_passLimit < 0 || m_passesDone < m_passLimit));
    return true;
}

// The Loc columns describe the store database and the Rem columns the head-office one. The row's
// company and branch replace those from the command line, and the claim, login, queue passes and
// report all rely on them, so this must come first for a row.
void TfrmMAIN000::Read_Service_Row(const Query &q) {
    const auto text = [&q](const char *column) { return q.fieldByName(QLatin1String(column)).asString(); };
    sKrvDBConnector = text("LocDBConnector");
    sKrvHost = text("LocDBHost");
    sKrvDBase = text("LocDBDBase");
    sKrvUser = text("LocDBUser");
    sKrvPswd = text("LocDBPswd");
    sKrvStartTime = text("StartTime");
    sKrvEndTime = text("EndTime");
    sHQDBConnector = text("RemDBConnector");
    sHQHost = text("RemDBHost");
    sHQDBase = text("RemDBDBase");
    sHQUser = text("RemDBUser");
    sHQPswd = text("RemDBPswd");
    sicssVIP_CO = text("CO");
    sicssVIP_Branch = text("Branch");
    gAppType = text("AppType");
    gAppName = text("AppName");
    gAppActive = text("AppActive");
    gStoreURL = text("StoreURL");
    gOAuthConsumerKey = text("OAuthConsumerKey");
    gOAuthConsumerSecret = text("OAuthConsumerSecret");
    gFileURL = text("FileURL");
    gFileLocation = text("FileLocation");
    gFTPHost = text("FTPHost");
    gFTPUsername = text("FTPUsername");
    gFTPPassword = text("FTPPassword");
    gAppID = q.fieldByName(QStringLiteral("AppID")).asInteger();
    gFTPPort = q.fieldByName(QStringLiteral("FTPPort")).asInteger();
}

bool TfrmMAIN000::Main_Process() {
    Query &q = cData->qryServices;
    // Read_Services leaves the query active, so this reads again only if it has been closed since;
    // the statement is still held in sql().
    if (!q.isActive() && !q.sql().isEmpty())
        q.open();
    // The previous pass left the cursor at the end, or on the row where Stop broke it off.
    // Rewinding makes a new pass begin with the first row.
    q.first();
    // The limit's last pass skips the pause after its last row.
    const bool lastPass = m_passLimit >= 0 && m_passesDone + 1 >= m_passLimit;
    int row = 0;
    int served = 0;
    while (!q.eof() && !gCloseRequested) {
        Read_Service_Row(q);
        const qint64 interval = q.fieldByName(QStringLiteral("RunInterval0")).asLargeInt();

        // The pause is kept in milliseconds in a 32-bit integer: a longer one cannot be served.
        const auto outOfRange = [this](qint64 seconds) {
            return std::overflow_error(
                QStringLiteral("Integer overflow: RunInterval0 %1 of service %2/%3 is too large")
                    .arg(QString::number(seconds), sicssVIP_CO, sicssVIP_Branch)
                    .toStdString());
        };
        // Tested on the 64-bit value before it is narrowed to int, where a larger number would
        // silently turn into another interval.
        if (interval > INT_MAX || interval < INT_MIN)
            throw outOfRange(interval);
        // An interval of 0 becomes 10 seconds, so a row without a setting does not make the loop
        // run without rest.
        sInterval = interval == 0 ? 10 : static_cast<int>(interval);
        uiHost().setStatusPanel(1, QStringLiteral("Interval : ") + QString::number(sInterval) +
                                       QStringLiteral(" Secs"));
        uiHost().processMessages();
        // The product is formed in 64 bits so that the limit can be checked: 2147483 seconds give
        // 2147483000 and fit, 2147484 give 2147484000, above INT_MAX, and throw.
        const qint64 milliseconds = qint64{sInterval} * 1000;
        if (milliseconds > INT_MAX || milliseconds < INT_MIN)
            throw outOfRange(sInterval);
        sIntervalTimer = static_cast<int>(milliseconds);

        // Another instance serving this row keeps it: the row is passed without its pause, but a
        // pass that served nothing still pauses once at its end.
        RowClaim claim(cData->KorvaneCommon, gCmnDBName);
        const bool claimed = claim.claim(sicssVIP_CO, sicssVIP_Branch);
        if (claimed) {
            Process_Company();
            // The claim is given up before the pause, so another process can take the row while
            // this one waits.
            claim.release();
            ++served;
        } else {
            syss_WriteMemo(QStringLiteral("Service %1/%2 is served by another process: skipped")
                               .arg(sicssVIP_CO, sicssVIP_Branch),
                           lmtInformation, ldNone);
        }

        ++row;
        const bool lastRowOfRun = lastPass && row == q.recordCount();
        // Take three rows all held elsewhere: nothing pauses until row 3, where served is still 0,
        // and then the pass waits once with that row's interval. Without this the loop would spin
        // through such passes. If one row was served, its own pause is enough.
        const bool pause = claimed || (served == 0 && row == q.recordCount());
        if (pause && !lastRowOfRun && !gCloseRequested) {
            // A negative interval is refused only when a pause is due, so a claimed row has
            // already been served when the error ends the run.
            if (sIntervalTimer < 0)
                throw std::range_error(
                    QStringLiteral("Range check error: RunInterval0 %1 of service %2/%3 is negative")
                        .arg(QString::number(sInterval), sicssVIP_CO, sicssVIP_Branch)
                        .toStdString());
            Pause(sIntervalTimer);
            uiHost().processMessages();
        }
        // Tested after the pause, so a Stop clicked during the row or its pause keeps the next row
        // from starting.
        if (lStopProcesses || gCloseRequested)
            break;
        q.next();
    }
    // A pass broken off by Stop or a close counts as well. That has no effect on a later run,
    // since Process_Service_Connections starts the count again from 0.
    ++m_passesDone;
    if (lStopProcesses)
        showIdleButtons();
    return true;
}

// The store connection comes first, and head office is tried only once it stands. A failed
// connection is logged and the row ends normally, so the loop goes on with the next one.
bool TfrmMAIN000::Process_Company() {
    QElapsedTimer rowTime;
    rowTime.start();
    // Reset for the row, so the report covers this row alone and not the sum of a pass.
    sicssVIP_ResetCounters();
    sfg_ForgetServerDate();
    syss_WriteMemo(QStringLiteral("Connecting to Store Database..."), lmtInformation, ldOut);
    syss_WriteMemo(QStringLiteral(" Local Host : ") + sKrvHost, lmtInformation, ldOut);
    syss_WriteMemo(QStringLiteral(" Local Database : ") + sKrvDBase, lmtInformation, ldOut);
    if (!gData->ConnectDB_KRV(sKrvDBConnector, sKrvHost, sKrvDBase, sKrvUser, sKrvPswd,
                              QStringLiteral("N"))) {
        syss_WriteMemo(gErrorMsg, lmtError, ldIn);
    } else {
        syss_WriteMemo(QStringLiteral("Connecting to Store Database...CONNECTED"), lmtInformation, ldIn);
        syss_WriteMemo(QString(), lmtInformation, ldIn);
        sicssVIP_LocalHost = sKrvHost;
        sicssVIP_LocalDB = sKrvDBase;

        syss_WriteMemo(QStringLiteral("Connecting to Head Office DB:....."), lmtInformation, ldOut);
        syss_WriteMemo(QStringLiteral(" Host : ") + sHQHost, lmtInformation, ldOut);
        syss_WriteMemo(QStringLiteral(" Database : ") + sHQDBase, lmtInformation, ldOut);
        syss_WriteMemo(QString(), lmtInformation, ldIn);
        uiHost().setControlText(QStringLiteral("lblCO"), QStringLiteral("Processing : ") + sicssVIP_CO +
                                                             QStringLiteral(" - ") + sicssVIP_Branch);
        uiHost().setControlText(QStringLiteral("lblCOName"), gBRName);
        gCO = sicssVIP_CO;
        gBranch = sicssVIP_Branch;
        uiHost().processMessages();

        if (!gData->ConnectDB_Remote(sHQDBConnector, sHQHost, sHQDBase, sHQUser, sHQPswd,
                                     QStringLiteral("N"))) {
            syss_WriteMemo(gErrorMsg, lmtError, ldIn);
        } else {
            syss_WriteMemo(QStringLiteral("Logging into Company : ") + gCO, lmtInformation, ldOut);
            // A company or branch missing from the store database ends the row here; its
            // connections are replaced by the next row's connect.
            if (!Login_to_Company())
                return true;
            syss_WriteMemo(QStringLiteral("Logging into Company : ") + gCO + QStringLiteral("... DONE"),
                           lmtInformation, ldIn);
            sicssVIP_RemoteHost = sHQHost;
            sicssVIP_RemoteDB = sHQDBase;
            syss_WriteMemo(QStringLiteral("Connecting to Head Office DB:.....CONNECTED"), lmtInformation,
                           ldIn);
            syss_WriteMemo(QString(), lmtInformation, ldIn);

            // Head office goes before the store. A close request during the first pass skips the
            // store pass, but the purge and the report below still run for the work already done.
            sicssVIP_HQ_Triggers();
            if (!gCloseRequested)
                sicssVIP_LOCAL_Triggers();
            sicssVIP_PurgeOldTriggers(gPurgeAfterDays, sfg_Now());
            // The time runs from before the connections were opened to after the purge. A row that
            // failed to connect or log in never gets here, so its earlier metrics stay as they
            // were.
            reportRow(rowTime.elapsed());
        }
    }
    // Queries are closed before the connections they use. This point is also reached after a
    // failed connection, whereas a thrown error leaves the method without closing.
    gData->Close_Query_KRV();
    gData->Close_Query_Remote();
    gData->CloseDB_KRV();
    gData->CloseDB_Remote();
    return true;
}

bool TfrmMAIN000::Login_to_Company() {
    // The destructor closes both load queries on every way out, including the early returns and a
    // thrown database error.
    struct CloseLoadQueries {
        ~CloseLoadQueries() {
            gData->vLoadQuery1.close();
            gData->vLoadQuery2.close();
        }
    } closeLoadQueries;

    sfkrv_Destroy_StringGrid();
    sfkrv_InitSystem();
    // Assigned after sfkrv_InitSystem, so nothing that call does to shared state can undo the
    // codes, and before the sli_ calls that load the company and branch.
    gCO = sicssVIP_CO;
    gBranch = sicssVIP_Branch;
    sli_ReadAhead();
    if (!sli_LoadCompany())
        return false;
    if (!sli_LoadBranch())
        return false;
    // gSParam1 and gSParam2 are shared globals read straight after this call. Keep the three lines
    // together, since a call put between them could change the values.
    gAP = QString::number(sld_GetPeriod(sfg_Date(0)));
    gAPFrom = gSParam1;
    gAPTo = gSParam2;
    sli_SharedBranches();
    sli_LoadKorvaneSettings();
    return true;
}

void TfrmMAIN000::Pause(int milliseconds) {
    // A replacement sleep is called whatever the state, even after cutPause or a close request;
    // those are tested only for the built-in wait.
    if (m_sleep) {
        m_sleep(milliseconds);
        return;
    }
    // quit() has no effect on an event loop that is not yet running, so a cut that came before the
    // pause must be caught here or the full time would be waited.
    if (m_pauseCut || gCloseRequested || milliseconds <= 0)
        return;
    if (!QCoreApplication::instance()) {
        // No event loop, so nothing could end the pause early.
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    // One timer in the event loop: the window paints and Stop stays clickable, nothing wakes the
    // program until the timer is due, and a close request or a stop signal (cutPause) ends the
    // pause at once.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent, half a second on a 10-second pause.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    // Published just for the time of exec(), so that a handler running inside the loop can end it
    // through cutPause. The loop is a local object: the pointer must be null again before this
    // method returns.
    m_pauseLoop = &loop;
    loop.exec();
    m_pauseLoop = nullptr;
}

// The flag outlasts the current pause and is cleared by the next btnStartClick, so later pauses of
// the same run return at once too.
void TfrmMAIN000::cutPause() {
    m_pauseCut = true;
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

// Only the flag is set: the row in progress is finished and a running pause lasts its full time
// before Main_Process sees it.
void TfrmMAIN000::btnStopClick() {
    syss_WriteMemo(QStringLiteral("Stopping Server...."), lmtInformation, ldOut);
    lStopProcesses = true;
    syss_WriteMemo(QStringLiteral("Server Stopped"), lmtInformation, ldIn);
}

void TfrmMAIN000::btnCloseClick() {
    uiHost().closeWindow();
}

// This does not close the window itself. A running loop ends at its next test and btnStartClick
// then closes it. Nothing in this form clears gCloseRequested, so Start stays refused from here
// on.
void TfrmMAIN000::requestClose() {
    gCloseRequested = true;
    cutPause();
}

// Must be called while cData and gData still point to their modules, so before the ServiceScope
// that owns them ends.
void TfrmMAIN000::FormClose() {
    gData->Close_Query_KRV();
    gData->Close_Query_Remote();
    cData->Close_Query_Common();
    gData->CloseDB_KRV();
    gData->CloseDB_Remote();
    cData->CloseDB_Common();
}

// May run twice for one run, from Main_Process after a Stop and again from RunEnd; the second call
// sets the same states.
void TfrmMAIN000::showIdleButtons() {
    uiHost().setControlVisible(QStringLiteral("btnStart"), true);
    uiHost().setControlVisible(QStringLiteral("btnClose"), true);
    uiHost().setControlVisible(QStringLiteral("btnStop"), false);
}
