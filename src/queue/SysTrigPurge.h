#pragma once

#include <QDateTime>
#include <QString>

#include <map>

class Query;

// Removal of processed triggers once they are old: every upload writes a head-office trigger for
// each other active store, so without it head office's SVRTrig grows without end.

// Rows one purge transaction deletes at most, so that a long purge never holds the queue's locks
// for long.
inline constexpr int kPurgeBatchRows = 5000;

// The least time between two purges of one service row's triggers in one database.
inline constexpr qint64 kPurgeIntervalSecs = 4 * 3600;

struct TPurgeResult {
    qint64 purged = 0;       // rows deleted by the transactions that committed
    int transactions = 0;    // transactions that committed
    QString error;           // the driver's message when a step failed; empty when it ran to its end
    bool ok() const { return error.isEmpty(); }
};

// Deletes, through q's connection, the SVRTrig rows of xCO / xBranch whose Status is "9" or "5"
// and whose ProcessDate ("yyyy/mm/dd") is set and before xCutoff. It reads the RecIDs of the
// first kPurgeBatchRows such rows, then deletes those rows with one statement, its own
// transaction and its own request (no transaction may be open on the connection), and goes on
// until a batch takes fewer. A failure ends it: the transactions committed before it stay done,
// the one that failed is undone whole (its statement saved to errorFile), and the rest is left
// for the next purge. Pending ("0") and failed ("2") triggers are never touched.
TPurgeResult sicssVIP_PurgeTriggers(Query &q, const QString &xCO, const QString &xBranch,
                                    const QString &xCutoff, const QString &errorFile);

// When each (database, service row) was last purged in full by this process; empty at start, so
// the first visit after a start purges.
inline std::map<QString, QDateTime> sicssVIP_LastPurge;

// The end of a service row's visit: with xDays above 0, purges the triggers of sicssVIP_CO /
// sicssVIP_Branch older than xDays days before the server's date (sfg_Date) from the store and
// the head-office databases, each at most once every kPurgeIntervalSecs by now; a purge that did
// not finish is tried again at the next visit. The rows go into the queues' purged figures; a
// failure is logged and changes nothing else.
void sicssVIP_PurgeOldTriggers(int xDays, const QDateTime &now);
