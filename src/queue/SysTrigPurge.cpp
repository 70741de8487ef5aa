/*
 * Deletes old finished triggers from the store and head-office databases in batches. The timed
 * entry point works out one cutoff for both, skips a database purged recently and hands each
 * remaining one to the batch loop. The loop reads a batch of record numbers, deletes up to the
 * highest and repeats until a batch is short. Deleted rows are added to the queues' global
 * figures, so the purge belongs after their reset and before the summary.
 */
#include "queue/SysTrigPurge.h"

#include "base/CloseRequest.h"
#include "base/SysServerUtils.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/RowClaim.h"
#include "db/SqlErrorFile.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "queue/SysICSSVIPControl.h"
#include "queue/SysQueueCounters.h"

#include <QStringList>

namespace {

// The purgeable rows of a service row. The index on (CO, Branch, Status, ProcessDate) finds them
// without reading the rows that must stay, so a purge with little to do costs little.
QString purgeWhere(const QString &xCO, const QString &xBranch, const QString &xCutoff) {
    // Dates compare as text, which works because yyyy/mm/dd sorts by time. An unset ProcessDate
    // would sort before the cutoff, hence the separate test. A row processed on the cutoff day
    // itself stays.
    return QStringLiteral(" WHERE [CO] = ") + QuotedStr(xCO) + QStringLiteral(" AND [Branch] = ") +
           QuotedStr(xBranch) + QStringLiteral(" AND [Status] IN (") +
           QuotedStrArray({QStringLiteral("9"), QStringLiteral("5")}) +
           QStringLiteral(") AND [ProcessDate] <> ") + QuotedStr(QString()) +
           QStringLiteral(" AND [ProcessDate] < ") + QuotedStr(xCutoff);
}

} // namespace

TPurgeResult sicssVIP_PurgeTriggers(Query &q, const QString &xCO, const QString &xBranch,
                                    const QString &xCutoff, const QString &errorFile) {
    TPurgeResult result;
    Connection &connection = *q.connection();
    const QString where = purgeWhere(xCO, xBranch, xCutoff);
    for (;;) {
        qint64 rows = 0;
        qint64 lastRecID = 0;
        try {
            q.close();
            // The order is essential: the last row read then has the highest RecID, and the
            // delete's upper limit covers exactly the rows counted.
            q.sql() = QStringList{QStringLiteral("SELECT TOP (%1) [RecID] FROM SVRTrig").arg(kPurgeBatchRows) +
                                  where + QStringLiteral(" ORDER BY [RecID]")};
            q.open();
            rows = q.recordCount();
            for (q.first(); !q.eof(); q.next())
                lastRecID = q.fieldByName(QStringLiteral("RecID")).asLargeInt();
            q.close();
        } catch (const DbError &e) {
            q.close();
            result.error = e.message();
            return result;
        }
        // Reached when nothing is old enough, or when the previous batch was full and also the
        // last: 10000 rows take two full batches and this third, empty read.
        if (rows == 0)
            return result;
        // The rows read above and no other: a row matches only once processed before the
        // cutoff, which is today at the latest, so none can join them in between. One statement
        // outside any explicit transaction is its own transaction and its own request: all of
        // it is done or none, and the queue's locks are held for that statement alone.
        const QString statement = QStringLiteral("DELETE FROM SVRTrig") + where +
                                  QStringLiteral(" AND [RecID] <= ") + QString::number(lastRecID);
        try {
            connection.executeBatch(statement);
        } catch (const DbError &e) {
            result.error = e.message();
            // Has its own handler so that a failure to save the statement is only logged and the
            // delete's error still reaches the caller.
            try {
                sfg_SaveSQLErrorFile(errorFile, statement);
            } catch (const DbError &fileError) {
                syss_WriteMemo(fileError.message(), lmtError, ldNone);
            }
            return result;
        }
        result.purged += rows;
        ++result.transactions;
        // A short batch means no more rows are left. With 12000 rows the batches are 5000, 5000
        // and 2000, and the loop ends here after three transactions.
        if (rows < kPurgeBatchRows)
            return result;
    }
}

void sicssVIP_PurgeOldTriggers(int xDays, const QDateTime &now) {
    if (xDays <= 0 || gCloseRequested || sfg_RowClaimLost())
        return;
    QString cutoff;
    try {
        // Taken once, so both databases use the same day. If it cannot be worked out, neither is
        // purged and no purge time is recorded.
        cutoff = sfg_Date(-xDays);
    } catch (const DbError &e) {
        syss_WriteMemo(QStringLiteral("Purge of old triggers skipped: ") + e.message(), lmtError, ldNone);
        return;
    } catch (const EConvertError &e) {
        syss_WriteMemo(QStringLiteral("Purge of old triggers skipped: ") + QString::fromUtf8(e.what()),
                       lmtError, ldNone);
        return;
    }
    struct Target {
        QString name;
        Query &query;
        QString host, database, errorFile;
        TQueueCounters &counters;
    };
    const Target targets[] = {
        {QStringLiteral("store"), gData->vLoadQuery1, sicssVIP_LocalHost, sicssVIP_LocalDB,
         QStringLiteral("SQL/SQLError-SVRTrig.TXT"), sicssVIP_LOCAL_Counters},
        {QStringLiteral("head office"), gData->remLoadQuery1, sicssVIP_RemoteHost, sicssVIP_RemoteDB,
         QStringLiteral("SQL/SQLError-RemoteDB.TXT"), sicssVIP_HQ_Counters},
    };
    for (const Target &t : targets) {
        // The time is kept per database and service row. If both targets name the same host and
        // database, the keys are equal and the second is skipped once the first has finished.
        const QString key = t.host + QLatin1Char('|') + t.database + QLatin1Char('|') + sicssVIP_CO +
                            QLatin1Char('/') + sicssVIP_Branch;
        const auto last = sicssVIP_LastPurge.find(key);
        // A purge one hour ago skips this target; at 14400 seconds it is due again. The second
        // test ignores a recorded time later than now, so a clock set back cannot hold purging
        // off.
        if (last != sicssVIP_LastPurge.end() && last->second.secsTo(now) < kPurgeIntervalSecs &&
            last->second <= now)
            continue;
        const TPurgeResult r = sicssVIP_PurgeTriggers(t.query, sicssVIP_CO, sicssVIP_Branch, cutoff, t.errorFile);
        // Added before the error check, because batches committed before a failure stay deleted.
        t.counters.purged += r.purged;
        if (!r.ok()) {
            syss_WriteMemo(QStringLiteral("Purge of the %1 database's old triggers stopped after %2 rows; the "
                                          "rest goes at the next visit: %3")
                               .arg(t.name)
                               .arg(r.purged)
                               .arg(r.error),
                           lmtError, ldNone);
            continue;
        }
        // Recorded only after a complete purge, even one that found nothing; after a failure the
        // old time stands and the next visit tries again.
        sicssVIP_LastPurge[key] = now;
        if (r.purged > 0)
            syss_WriteMemo(QStringLiteral("Purged %1 triggers processed before %2 from the %3 database")
                               .arg(r.purged)
                               .arg(cutoff, t.name),
                           lmtInformation, ldNone);
    }
}
