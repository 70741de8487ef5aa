#pragma once

#include <QString>
#include <QtGlobal>

// What one service row's passes did with each queue: the figures of the summary log line and of
// the metrics file.
struct TQueueCounters {
    qint64 taken = 0;     // rows the pass read
    qint64 processed = 0; // marked "9"
    qint64 failed = 0;    // marked "2"
    qint64 noJob = 0;     // marked "5"
    qint64 backlog = -1;  // still "0" after the pass; -1 when it could not be counted
    qint64 purged = 0;    // old processed rows of the row deleted from the queue's database

    // Adds one trigger whose status was written.
    void count(const QString &xStatus);
};

inline TQueueCounters sicssVIP_HQ_Counters;
inline TQueueCounters sicssVIP_LOCAL_Counters;

// Zeroes both queues' figures before a service row.
void sicssVIP_ResetCounters();

// Counts what is still pending in both queues of xCO / xBranch into the backlog figures. A queue
// that cannot be read keeps -1; the error is logged.
void sicssVIP_CountBacklog(const QString &xCO, const QString &xBranch);

// One line for both queues, e.g. "Summary 01/003 : head office taken 3, 9: 2, 2: 1, 5: 0,
// backlog 0, purged 0 | store taken 1, 9: 1, 2: 0, 5: 0, backlog 0, purged 0 | 0.4 s".
QString sicssVIP_SummaryLine(const QString &xCO, const QString &xBranch, qint64 elapsedMs);
