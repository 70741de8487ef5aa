/*
 * Tallies what the passes did with their triggers, counts what is left in each queue and formats
 * both as one log line. The figures sit in two program-wide records, so they must be reset before
 * a service row's passes and the backlog counted after them, or the summary mixes one row with
 * another.
 */
#include "queue/SysQueueCounters.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/platform/DbError.h"
#include "queue/SysQueueSelect.h"

namespace {

// Closes and reuses q, so q must not hold a result still being read. A DbError ends here, which
// lets the second queue be counted after the first one failed.
void countPending(Query &q, const TQueryLines &where, TQueueCounters &counters, const QString &queue) {
    try {
        q.close();
        // NOLOCK keeps the count from waiting on writers, at the price of possibly counting
        // uncommitted rows.
        q.sql() =
            TQueryLines{QStringLiteral("SELECT COUNT(*) AS [Pending] FROM SVRTrig WITH (NOLOCK)")} + where;
        q.open();
        counters.backlog = q.fieldByName(QStringLiteral("Pending")).asLargeInt();
        q.close();
    } catch (const DbError &e) {
        counters.backlog = -1;
        syss_WriteMemo(
            QStringLiteral("Cannot count the pending triggers of the %1 queue: %2").arg(queue, e.message()),
            lmtWarning, ldNone);
    }
}

// A negative backlog prints as "?", so an uncounted queue does not look like an empty one.
QString queueFigures(const QString &name, const TQueueCounters &c) {
    return QStringLiteral("%1 taken %2, 9: %3, 2: %4, 5: %5, backlog %6, purged %7")
        .arg(name)
        .arg(c.taken)
        .arg(c.processed)
        .arg(c.failed)
        .arg(c.noJob)
        .arg(c.backlog < 0 ? QStringLiteral("?") : QString::number(c.backlog))
        .arg(c.purged);
}

} // namespace

// Any other status, "0" included, changes no figure, so taken can exceed the sum of the three.
void TQueueCounters::count(const QString &xStatus) {
    if (xStatus == QLatin1String("9"))
        ++processed;
    else if (xStatus == QLatin1String("2"))
        ++failed;
    else if (xStatus == QLatin1String("5"))
        ++noJob;
}

void sicssVIP_ResetCounters() {
    sicssVIP_HQ_Counters = TQueueCounters();
    sicssVIP_LOCAL_Counters = TQueueCounters();
}

void sicssVIP_CountBacklog(const QString &xCO, const QString &xBranch) {
    countPending(gData->remLoadQuery1, sicssVIP_HQ_QueueWhere(xCO, xBranch, QStringLiteral("0")),
                 sicssVIP_HQ_Counters, QStringLiteral("head-office"));
    countPending(gData->vLoadQuery2, sicssVIP_LOCAL_QueueWhere(xCO, xBranch, QStringLiteral("0")),
                 sicssVIP_LOCAL_Counters, QStringLiteral("store"));
}

QString sicssVIP_SummaryLine(const QString &xCO, const QString &xBranch, qint64 elapsedMs) {
    return QStringLiteral("Summary %1/%2 : %3 | %4 | %5 s")
        .arg(xCO, xBranch, queueFigures(QStringLiteral("head office"), sicssVIP_HQ_Counters),
             queueFigures(QStringLiteral("store"), sicssVIP_LOCAL_Counters),
             QString::number(static_cast<double>(elapsedMs) / 1000.0, 'f', 1));
}
