/*
 * Finds the triggers with status "2" in each selected service row's head-office and store
 * databases, then either prints them or puts the chosen ones back to "0". A first pass over the
 * service rows connects to both databases of each row and copies its failed triggers into memory.
 * The listing and the matching of IDs work from that copy, because whether an ID is unique is
 * known only once all rows are read. A retry then takes a second pass that connects again to the
 * rows with something chosen. Both passes share the connections in gData, so a row must be read
 * into the form and connected before its queues are touched.
 */
#include "app/console/FailedTriggers.h"

#include "app/MAIN000.h"
#include "app/console/OperatorCommand.h"
#include "base/SysGlobals.h"
#include "base/SysServerUtils.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/SqlBatch.h"
#include "db/SqlValues.h"
#include "queue/SysICSSVIPControl.h"
#include "queue/SysQueueSelect.h"

#include <QDateTime>

#include <vector>

namespace {

struct FailedTrigger {
    QString queue; // "head-office" or "store"
    qint64 recID = 0;
    QString txTp;
    QString key;
    QString returnMsg;
    QString created; // "yyyy/MM/dd HH:mm:ss"

    // The form --failed prints and names() compares with, such as "store:1234".
    QString id() const { return queue + QLatin1Char(':') + QString::number(recID); }
};

// The failed triggers of one queue, lowest RecID first.
std::vector<FailedTrigger> readFailed(Query &q, const TQueryLines &where, const QString &queue) {
    q.close();
    // NOLOCK reads without waiting for other sessions' locks, so a row may have changed by the
    // time it is retried; retry() tests the status again for that reason.
    q.sql() =
        TQueryLines{QStringLiteral("SELECT [RecID], [TxTp], [Account], [DocNo], [StockCode], [ReturnMsg], "
                                   "[CreateDate], [CreateTime] FROM SVRTrig WITH (NOLOCK)")} +
        where + TQueryLines{QStringLiteral(" ORDER BY [RecID]")};
    q.open();
    std::vector<FailedTrigger> found;
    for (q.first(); !q.eof(); q.next()) {
        const auto text = [&q](const char *column) {
            return q.fieldByName(QLatin1String(column)).asString();
        };
        // Blank columns are left out, so Account "A1", an empty DocNo and StockCode "S9" give
        // "A1/S9".
        QStringList key;
        for (const char *column : {"Account", "DocNo", "StockCode"})
            if (!text(column).trimmed().isEmpty())
                key << text(column).trimmed();
        found.push_back({queue, q.fieldByName(QStringLiteral("RecID")).asLargeInt(), text("TxTp"),
                         key.join(QLatin1Char('/')), text("ReturnMsg"),
                         QString(text("CreateDate") + QLatin1Char(' ') + text("CreateTime")).trimmed()});
    }
    q.close();
    return found;
}

// "3d 04h" from the trigger's creation to now; "?" when the stamp does not read as a date.
QString age(const QString &created) {
    const QDateTime at = QDateTime::fromString(created, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!at.isValid())
        return QStringLiteral("?");
    const QDateTime now = sfg_Now();
    // Whole hours, rounded down: 273600 seconds are 76 hours, shown as "3d 04h". A stamp later
    // than now counts as 0 hours.
    const qint64 hours = std::max<qint64>(0, at.secsTo(now) / 3600);
    return QStringLiteral("%1d %2h").arg(hours / 24).arg(hours % 24, 2, 10, QLatin1Char('0'));
}

// Puts one failed trigger back to "0"; the condition on the status leaves any other row alone.
bool retry(const FailedTrigger &t) {
    // Logged before the update, so the old message is in the log whether or not the update
    // succeeds.
    syss_WriteMemo(QStringLiteral("Retry %1 [%2] %3 - was: %4").arg(t.id(), t.txTp, t.key, t.returnMsg),
                   lmtInformation, ldNone);
    sfg_AddSQL(QStringLiteral("UPDATE SVRTrig SET [Status] = ") + QuotedStr(QStringLiteral("0")) +
                   QStringLiteral(" WHERE [RecID] = ") + QuotedStr(QString::number(t.recID)) +
                   QStringLiteral(" AND [Status] = ") + QuotedStr(QStringLiteral("2")),
               QStringLiteral("NEW"));
    // The queue text picks the database: "store" goes to the store connection, any other value to
    // head office. It has to match the names runFailedTriggers gives to readFailed.
    return t.queue == QLatin1String("store") ? gData->krv_ExecSQL(1) : gData->rem_ExecSQL(1);
}

// True when the wanted ID names t: "queue:RecID" exactly, or a bare RecID.
bool names(const QString &wanted, const FailedTrigger &t) {
    // The comparison is by text, so "007" does not name RecID 7. A bare "12" matches both store:12
    // and head-office:12.
    return wanted == t.id() || wanted == QString::number(t.recID);
}

// One service row's triggers: failed is filled by the first pass, chosen holds copies of those to
// retry.
struct RowFailed {
    QString row; // "CO/Branch"
    std::vector<FailedTrigger> failed;
    std::vector<FailedTrigger> chosen;
};

// Connects the current service row's store and head-office databases; false after a line on
// stderr when either fails.
bool connectRow(TfrmMAIN000 &form, const QString &row) {
    // The head-office connection is not tried when the store's fails.
    if (gData->ConnectDB_KRV(form.sKrvDBConnector, form.sKrvHost, form.sKrvDBase, form.sKrvUser,
                             form.sKrvPswd, QStringLiteral("N")) &&
        gData->ConnectDB_Remote(form.sHQDBConnector, form.sHQHost, form.sHQDBase, form.sHQUser, form.sHQPswd,
                                QStringLiteral("N")))
        return true;
    printLine(stderr, QStringLiteral("morvelintaxis: Service %1: %2").arg(row, gErrorMsg));
    return false;
}

// Marks what the command line asks to retry; false after a line on stderr for every ID that
// names no failed trigger, or more than one.
bool choose(const CommandLine &options, std::vector<RowFailed> &rows) {
    bool ok = true;
    for (RowFailed &r : rows)
        if (options.retryAll)
            r.chosen = r.failed;
    for (const QString &wanted : options.retryIds) {
        // These pointers stay valid because only the chosen lists grow here; rows and the failed
        // lists must not change while hits is in use.
        std::vector<std::pair<RowFailed *, const FailedTrigger *>> hits;
        for (RowFailed &r : rows)
            for (const FailedTrigger &t : r.failed)
                if (names(wanted, t))
                    hits.push_back({&r, &t});
        if (hits.size() == 1) {
            hits[0].first->chosen.push_back(*hits[0].second);
            continue;
        }
        // A bad ID does not stop the others: those that match exactly one trigger are still
        // retried, and the exit status becomes 2.
        ok = false;
        if (hits.empty())
            printLine(
                stderr,
                QStringLiteral("morvelintaxis: No failed trigger %1 in the selected services").arg(wanted));
        else
            printLine(stderr,
                      QStringLiteral("morvelintaxis: %1 names %2 failed triggers; give head-office:RecID or "
                                     "store:RecID, and CO company branch")
                          .arg(wanted)
                          .arg(hits.size()));
    }
    return ok;
}

} // namespace

int runFailedTriggers(const CommandLine &options) {
    return runOperatorCommand(options, [&options](TfrmMAIN000 &form, Query &services) {
        int status = 0;
        std::vector<RowFailed> rows;
        for (services.first(); !services.eof(); services.next()) {
            form.Read_Service_Row(services);
            RowFailed r{sicssVIP_CO + QLatin1Char('/') + sicssVIP_Branch, {}, {}};
            if (connectRow(form, r.row)) {
                r.failed =
                    readFailed(gData->remQuery1,
                               sicssVIP_HQ_QueueWhere(sicssVIP_CO, sicssVIP_Branch, QStringLiteral("2")),
                               QStringLiteral("head-office"));
                for (FailedTrigger &t :
                     readFailed(gData->vQuery1,
                                sicssVIP_LOCAL_QueueWhere(sicssVIP_CO, sicssVIP_Branch, QStringLiteral("2")),
                                QStringLiteral("store")))
                    r.failed.push_back(std::move(t));
            } else {
                status = 2;
            }
            // Added even when the connection failed, with empty lists, so that rows[i] stays the
            // i-th service row for the second pass.
            rows.push_back(std::move(r));
        }

        if (options.listFailed) {
            for (const RowFailed &r : rows) {
                printLine(stdout, QStringLiteral("Service %1 : %2 failed").arg(r.row).arg(r.failed.size()));
                for (const FailedTrigger &t : r.failed)
                    printLine(stdout, QStringLiteral("  %1  %2  key %3  age %4  %5")
                                          .arg(t.id(), t.txTp, t.key.isEmpty() ? QStringLiteral("-") : t.key,
                                               age(t.created), t.returnMsg));
            }
        } else {
            if (!choose(options, rows))
                status = 2;
            size_t index = 0;
            // Index advances with the service list, also past rows that are skipped.
            for (services.first(); !services.eof() && index < rows.size(); services.next(), ++index) {
                const RowFailed &r = rows[index];
                if (r.chosen.empty())
                    continue;
                // The connections still belong to the last row visited, so this row's settings are
                // read and connected again before any update.
                form.Read_Service_Row(services);
                if (!connectRow(form, r.row)) {
                    status = 2;
                    continue;
                }
                // A failed update sets the status to 2 and the remaining triggers are still tried.
                for (const FailedTrigger &t : r.chosen)
                    if (!retry(t))
                        status = 2;
            }
        }
        return status;
    });
}
