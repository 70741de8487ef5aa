#pragma once

#include "app/PassMetrics.h"
#include "db/platform/Query.h"

#include <QString>
#include <QStringList>

#include <functional>

class QEventLoop;

// The main window's logic: start-up, buttons, window events and the service loop. It owns no
// widget; everything visible goes through the installed UiHost, so the same form runs in the
// window, headless and in tests.
class TfrmMAIN000 {
public:
    // arguments: the positional command-line words (CO company branch AUTO, CAT category AUTO).
    explicit TfrmMAIN000(QStringList arguments = {});

    QString sSvrFunction;
    QString sSvrCatCode = QStringLiteral("ALL");
    QString sSvrAuto = QStringLiteral("NO");
    bool lStopProcesses = false;
    int sInterval = 0;
    int sIntervalTimer = 0;
    QString sKrvDBConnector, sKrvHost, sKrvDBase, sKrvUser, sKrvPswd, sKrvStartTime, sKrvEndTime;
    QString sHQDBConnector, sHQHost, sHQDBase, sHQUser, sHQPswd;

    // Start-up: globals, command line, settings file, common database, title, version check,
    // service list, status panels. A failure closes the window (see startupFailure()); a failed
    // common connection or a version that is not a number throws to the caller.
    void FormShow();
    // The first steps of FormShow: globals, command line, settings file, common database. False,
    // with startupFailure() saying why, when one fails; a failed common connection throws.
    bool Open_Common();
    // The connection settings and keys of the service row q is on, into the form's fields and the
    // row's globals.
    void Read_Service_Row(const Query &q);
    // Starts the loop when the command line said AUTO.
    void FormActivate();
    // Closes every query, then the local, head-office and common connections.
    void FormClose();
    // Runs the service loop and returns when it has ended. Does nothing while the loop runs,
    // when no service list was loaded, or once the program is closing. Errors raised inside the
    // loop pass to the caller (the buttons are back to Start and Close by then).
    void btnStartClick();
    void btnStopClick();
    void btnCloseClick();

    // False, with gErrorMsg or a box saying why, when this program is older than vcVersions says
    // or the version could not be read or recorded. A version that is not digits and dots throws
    // EConvertError.
    bool Check_EXE_Version();
    // Opens the service list qryServices; false after an error box when it is empty or unreadable.
    bool Read_Services();

    // The loop: passes over the service list until Stop (or the pass limit). Always true.
    bool Process_Service_Connections();
    // One pass over the list, pausing after every row it served. A row whose claim another
    // process holds (RowClaim) is skipped with one log line and no pause. Always true.
    bool Main_Process();
    // One service row: connect, log in, both queue passes, close. Always true; connection and
    // login database errors throw.
    bool Process_Company();
    // True when the row's company and branch were found in the store database.
    bool Login_to_Company();

    // True once FormShow has loaded the service list.
    bool servicesLoaded() const { return m_servicesLoaded; }
    // Why start-up stopped, for a caller that has no window to show it; empty after success.
    const QString &startupFailure() const { return m_startupFailure; }
    // True when start-up failed because the common database could not be connected to: a server
    // that is down may be up a moment later, unlike a settings file that cannot be read.
    bool commonUnreachable() const { return m_commonUnreachable; }
    bool isRunning() const { return m_running; }

    // After this many passes the loop ends without the pause after the last row; -1: no limit,
    // 0: the loop never starts.
    void setPassLimit(int passes) { m_passLimit = passes; }
    // Replaces the pause after each row (milliseconds); the default waits in the event loop, so
    // the window stays responsive and nothing wakes the program while it waits.
    void setSleep(std::function<void(int)> sleep) { m_sleep = std::move(sleep); }
    // The program is to end: the running loop stops at its next safe point.
    void requestClose();
    // Ends the current pause at once and skips any further one of this run.
    void cutPause();

private:
    void Pause(int milliseconds);
    // After both passes of a row: the summary log line, the status bar and the metrics file.
    void reportRow(qint64 elapsedMs);
    void showIdleButtons();

    QStringList m_arguments;
    bool m_servicesLoaded = false;
    bool m_running = false;
    bool m_pauseCut = false;
    int m_passLimit = -1;
    int m_passesDone = 0;
    QString m_startupFailure;
    bool m_commonUnreachable = false;
    std::function<void(int)> m_sleep;
    PassMetrics m_metrics;
    QEventLoop *m_pauseLoop = nullptr; // the pause being waited, if any
};
