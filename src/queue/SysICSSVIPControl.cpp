#include "queue/SysICSSVIPControl.h"

#include "base/CloseRequest.h"
#include "base/SysServerUtils.h"
#include "base/TextCut.h"
#include "common/SysFuncGlobal.h"
#include "db/BatchRunner.h"
#include "db/DataUKRV.h"
#include "db/RowClaim.h"
#include "db/SqlBatch.h"
#include "db/TransientError.h"
#include "db/platform/DbError.h"
#include "queue/SysICSSVIPJobTable.h"
#include "queue/SysQueueCounters.h"
#include "queue/SysQueueSelect.h"
#include "queue/SysTrigRecords.h"

#include <QDate>
#include <QStringList>

#include <iterator>
#include <optional>

namespace {

const int kMaxReturnMsg = 200;
const QString kProcessUser = QStringLiteral("Travonelle");

// What tells one pass's log lines from the other's.
struct TPassTexts {
    QString host;
    QString database;
    TLogDirection readingDirection;
    QString foundCaption;
    TLogDirection countDirection;
    QString nothingFound;
    QString errorCaption;
};

// Opens the queue with the given statement and processes its rows. Errors end the pass with a
// log line: the rows not reached stay pending.
void readQueue(Query &trig, const TQueryLines &xSQL, const TPassTexts &texts, TQueueCounters &counters,
               void (*process)()) {
    syss_WriteMemo(QStringLiteral("Reading SVRTRIG on [") + texts.host + QStringLiteral("] ") +
                       texts.database + QStringLiteral("..."),
                   lmtInformation, texts.readingDirection);
    const auto logError = [&](const QString &message) {
        syss_WriteMemo(texts.errorCaption + texts.host + QStringLiteral("] ") + texts.database +
                           QLatin1Char('\r') + message,
                       lmtError, ldIn);
    };
    try {
        trig.close();
        trig.sql() = xSQL;
        trig.open();
        if (trig.isEmpty()) {
            syss_WriteMemo(texts.nothingFound, lmtWarning, ldIn);
            return;
        }
        const QString count = QString::number(trig.recordCount());
        counters.taken += trig.recordCount();
        syss_WriteMemo(texts.foundCaption + count, lmtInformation, texts.countDirection);
        // The server's date is read once for the batch: only a batch that crosses midnight sees
        // the date it began on.
        sfg_ForgetServerDate();
        process();
        syss_WriteMemo(count + QStringLiteral(" Records Processed..."), lmtInformation, texts.countDirection);
    } catch (const DbError &e) {
        logError(e.message());
    } catch (const EConvertError &e) {
        logError(e.message());
    }
}

// The SVRTrig columns a trigger record holds, in the order of the records' fields below.
const QString kTrigColumns[] = {
    QStringLiteral("Status"),       QStringLiteral("CO"),         QStringLiteral("Branch"),
    QStringLiteral("TxTp"),         QStringLiteral("StockCode"),  QStringLiteral("LinkCode"),
    QStringLiteral("Description1"), QStringLiteral("PriceCode"),  QStringLiteral("Account"),
    QStringLiteral("SubAccount"),   QStringLiteral("DocNo"),      QStringLiteral("Text1"),
    QStringLiteral("Text2"),        QStringLiteral("Text3"),      QStringLiteral("ReturnMsg"),
    QStringLiteral("APIRequest"),   QStringLiteral("APIResponse"), QStringLiteral("CreateDate"),
    QStringLiteral("CreateTime")};

QString *const kHQRecord[] = {
    &sysb_Status,       &sysb_CO,        &sysb_Branch,    &sysb_TxTp,       &sysb_StockCode,  &sysb_LinkCode,
    &sysb_Description1, &sysb_PriceCode, &sysb_Account,   &sysb_SubAccount, &sysb_DocNo,      &sysb_Text1,
    &sysb_Text2,        &sysb_Text3,     &sysb_ReturnMsg, &sysb_APIRequest, &sysb_APIResponse,
    &sysb_CreateDate,   &sysb_CreateTime};
QString *const kLocalRecord[] = {
    &sysh_Status,       &sysh_CO,        &sysh_Branch,    &sysh_TxTp,       &sysh_StockCode,  &sysh_LinkCode,
    &sysh_Description1, &sysh_PriceCode, &sysh_Account,   &sysh_SubAccount, &sysh_DocNo,      &sysh_Text1,
    &sysh_Text2,        &sysh_Text3,     &sysh_ReturnMsg, &sysh_APIRequest, &sysh_APIResponse,
    &sysh_CreateDate,   &sysh_CreateTime};
static_assert(std::size(kHQRecord) == std::size(kTrigColumns) &&
              std::size(kLocalRecord) == std::size(kTrigColumns));

// Copies the current row into a trigger record.
template <size_t N> void copyRow(const Query &trig, qint64 &xRecID, QString *const (&xRecord)[N]) {
    xRecID = trig.fieldByName(QStringLiteral("RecID")).asLargeInt();
    for (size_t i = 0; i < N; ++i)
        *xRecord[i] = trig.fieldByName(kTrigColumns[i]).asString();
}

// A close request ends a pass between two triggers: the rows not reached stay pending for the
// next run instead of having the connections closed under a job. So does the loss of the row's
// claim: another instance may be serving the row by now.
bool passEnds() {
    if (gCloseRequested) {
        syss_WriteMemo(QStringLiteral("Closing: the remaining triggers stay pending"), lmtWarning, ldNone);
        return true;
    }
    if (sfg_RowClaimLost()) {
        syss_WriteMemo(QStringLiteral("Service ") + sicssVIP_CO + QLatin1Char('/') + sicssVIP_Branch +
                           QStringLiteral(": its claim was lost with the common database's session; the "
                                          "remaining triggers stay pending"),
                       lmtWarning, ldNone);
        return true;
    }
    return false;
}

// The part of the status update both passes write first.
// Appends xCaption and the text value xValue to xStatement.
void appendText(TSqlStatement &xStatement, QStringView xCaption, const QString &xValue) {
    xStatement += xCaption;
    xStatement << TSqlValue::text(xValue);
}

TSqlStatement updateHead(const QString &xStatus, const QString &xMsg, bool withVersion) {
    TSqlStatement update(QStringLiteral("UPDATE SVRTrig SET "));
    appendText(update, u" [Status] = ", xStatus);
    if (withVersion)
        appendText(update, u", [SAPRetnCode] = ", gVersion);
    appendText(update, u", [ReturnMsg] = ", sfg_CutText(xMsg, kMaxReturnMsg));
    update += u",";
    return update;
}

TSqlStatement updateStamp(const QString &xAPIReq, const QString &xAPIResp) {
    TSqlStatement stamp;
    appendText(stamp, u" [APIRequest] = ", xAPIReq);
    appendText(stamp, u", [APIResponse] = ", xAPIResp);
    appendText(stamp, u", [ProcessDate] = ", sfg_Date(0));
    appendText(stamp, u", [ProcessTime] = ", sfg_Time());
    appendText(stamp, u", [ProcessUser] = ", kProcessUser);
    return stamp;
}

TSqlStatement updateWhere(qint64 xRecID) {
    TSqlStatement where;
    appendText(where, u" WHERE [RecID] = ", QString::number(xRecID));
    return where;
}

// False while a "SCHEDULED:" row's start moment (Text1 characters 12-21 date, 23-30 time) has not
// come: a later date, or today before a start time other than "00:00:00". Throws EConvertError
// when the date is not a "yyyy/mm/dd" date or the time (blank: any time) does not convert.
bool hqScheduleDue() {
    syss_WriteMemo(QStringLiteral("Schedule Trigger : ") + sysb_Text1, lmtInformation, ldOut);
    const QString now = sfg_Time();
    const QString startDate = sysb_Text1.mid(11, 10);
    const QString startTime = sysb_Text1.mid(22, 8);
    if (!QDate::fromString(startDate, QStringLiteral("yyyy/MM/dd")).isValid())
        throw EConvertError(
            QStringLiteral("Schedule not understood: '%1' is not a valid date").arg(startDate));
    const int startSeconds = sfg_TimeToSec(startTime);
    const QString today = sfg_Date(0);
    bool due = true;
    if (startDate > today)
        due = false;
    else if (startDate == today && startTime.trimmed() != QLatin1String("00:00:00"))
        due = sfg_TimeToSec(now) >= startSeconds;
    if (!due) {
        syss_WriteMemo(QStringLiteral("[") + sysb_TxTp + QStringLiteral("] - Scheduled to Download at: ") +
                           startDate + QLatin1Char('-') + startTime,
                       lmtInformation, ldOut);
        return false;
    }
    syss_WriteMemo(QStringLiteral("Schedule Trigger : ") + sysb_Text1 + QStringLiteral(" - Processing"),
                   lmtInformation, ldOut);
    return true;
}

// Runs one step of a trigger. A database or conversion error that escapes it is the trigger's
// failure: its message comes back as "[" + xTxTp + "] - " + the error's message; a transient
// database error is also kept for the pass (TransientError.h).
template <typename F> std::optional<QString> escapedError(const QString &xTxTp, F &&xStep) {
    const auto reason = [&](const QString &xMessage) -> QString {
        return QLatin1Char('[') + xTxTp + QStringLiteral("] - ") + xMessage;
    };
    try {
        xStep();
    } catch (const DbError &e) {
        sfg_NoteDbError(e);
        return reason(e.message());
    } catch (const EConvertError &e) {
        return reason(e.message());
    }
    return std::nullopt;
}

// Runs a job of a pass: its result, or false with the reason of an error that escaped it in
// xReturnMsg. The job starts from an empty statement batch and an empty reason: neither the
// statements an earlier job left nor the ReturnMsg read with the row can pass for its own. A job
// that fails without a reason gets one.
bool runJob(const std::function<bool()> &xRun, const QString &xTxTp, QString &xReturnMsg) {
    sfg_ClearSQL();
    xReturnMsg.clear();
    bool result = false;
    if (const auto error = escapedError(xTxTp, [&] { result = xRun(); }))
        xReturnMsg = *error;
    else if (!result && xReturnMsg.trimmed().isEmpty())
        xReturnMsg = QLatin1Char('[') + xTxTp + QStringLiteral("] - Failed; the activity log says why");
    return result;
}

// What one trigger's jobs came to, told the same way by both passes: the status and ReturnMsg its
// row is given, or the transient database error met on the way, which leaves the row pending.
struct TTriggerOutcome {
    QString status;
    QString message;
    std::optional<DbError> transient;
};

// The transient database error met since the trigger's jobs began (TransientError.h), if any.
std::optional<DbError> transientMet() {
    const DbError *error = sfg_TransientError();
    return error ? std::optional<DbError>(*error) : std::nullopt;
}

// The queue a pass works on, for the note of a trigger left pending.
struct TQueueTarget {
    Connection &db;
    TSqlBatch &holder;
    QString errorFile;
};

// A trigger that met a transient database error is not a fault of the change: it stays "0" with a
// ReturnMsg saying it will be retried, and a warning is logged. A note that cannot be written
// leaves the row as it was.
void leavePending(const TQueueTarget &xQueue, qint64 xRecID, const QString &xTxTp, const DbError &xError) {
    syss_WriteMemo(QLatin1Char('[') + xTxTp + QStringLiteral("] - ") + xError.cause() +
                       QStringLiteral(", left pending for the next pass: ") + xError.message(),
                   lmtWarning, ldIn);
    const QString note = QStringLiteral("Not processed (") + xError.cause() +
                         QStringLiteral("), will be retried: ") + xError.message();
    TSqlStatement update;
    appendText(update, u"UPDATE SVRTrig SET [ReturnMsg] = ", sfg_CutText(note, kMaxReturnMsg));
    update += updateWhere(xRecID);
    appendText(update, u" AND [Status] = ", QStringLiteral("0"));
    sfg_RunInTransaction(xQueue.db, xQueue.holder, update, xQueue.errorFile, false, TStartFailure::Report);
}

// Runs a trigger's status update on its queue and, once written, counts the status.
bool writeOutcome(const TQueueTarget &xQueue, TQueueCounters &xCounters, const TSqlStatement &xUpdate,
                  const QString &xStatus) {
    const bool written = sfg_RunInTransaction(xQueue.db, xQueue.holder, xUpdate, xQueue.errorFile, true,
                                              TStartFailure::Report);
    if (written)
        xCounters.count(xStatus);
    return written;
}

TQueueTarget hqQueue() {
    return {gData->RemoteDB, gData->remUpdSQL, QStringLiteral("SQL/SQLError-RemoteDB.TXT")};
}

TQueueTarget localQueue() {
    return {gData->Korvane, gData->vUpdSQL, QStringLiteral("SQL/SQLError-SVRTrig.TXT")};
}

using TUpdateTrig = bool (*)(const QString &xStatus, const QString &xMsg, qint64 xRecID,
                             const QString &xAPIReq, const QString &xAPIResp);

// Ends a trigger as its outcome says: left pending, or its status and message logged and written
// by xUpdate. False when the pass ends here (the trigger met a transient error, or its outcome
// could not be written for such a reason), so that the next pass takes the queue up again at this
// trigger and no later trigger overtakes it.
bool concludeTrigger(const TQueueTarget &xQueue, TUpdateTrig xUpdate, const TTriggerOutcome &xOutcome,
                     qint64 xRecID, const QString &xTxTp, const QString &xAPIReq, const QString &xAPIResp) {
    if (xOutcome.transient) {
        leavePending(xQueue, xRecID, xTxTp, *xOutcome.transient);
        return false;
    }
    syss_WriteMemo(QStringLiteral("[") + xTxTp + QStringLiteral("] - ") + xOutcome.message, lmtInformation,
                   ldIn);
    xUpdate(xOutcome.status, xOutcome.message, xRecID, xAPIReq, xAPIResp);
    return !sfg_TransientError();
}

// The outcome of the head-office trigger in the sysb_ record: "2" with the reason when a job
// fails, an error escapes it or its schedule does not parse, else "9" (or the status a job set).
// Nothing while a scheduled trigger's moment has not come.
std::optional<TTriggerOutcome> hqOutcome() {
    sfg_ClearTransientError();
    sysb_Status.clear();
    QString message;
    if (sysb_Text1.left(10) == QLatin1String("SCHEDULED:")) {
        bool due = false;
        if (const auto error = escapedError(sysb_TxTp, [&] { due = hqScheduleDue(); })) {
            message = *error;
            sysb_Status = QStringLiteral("2");
        } else if (!due) {
            return std::nullopt;
        }
    }
    if (sysb_Status.isEmpty()) {
        for (const THQJob &job : sicssVIP_HQ_Jobs) {
            if (job.test.matches(sysb_TxTp) && !runJob(job.run, sysb_TxTp, sysb_ReturnMsg)) {
                message = job.failureText + sysb_ReturnMsg;
                sysb_Status = QStringLiteral("2");
            }
        }
    }
    if (std::optional<DbError> transient = transientMet())
        return TTriggerOutcome{sysb_Status, message, std::move(transient)};
    if (sysb_Status.trimmed().isEmpty()) {
        sysb_Status = QStringLiteral("9");
        message = QStringLiteral("Processed Successfully");
    }
    return TTriggerOutcome{sysb_Status, message, std::nullopt};
}

// The outcome of the branch trigger in the sysh_ record: "9" when its job succeeded (the job sets
// it), "2" with the reason when the job failed or an error escaped it, "5" when no job serves its
// type.
TTriggerOutcome localOutcome() {
    sfg_ClearTransientError();
    sysh_Status = QStringLiteral("5");
    QString message = QStringLiteral("Transaction Type NOT catered for in Service");
    for (const TLocalJob &job : sicssVIP_LOCAL_Jobs) {
        if (!job.test.matches(sysh_TxTp))
            continue;
        syss_WriteMemo(job.logCaption + QLatin1Char('[') + sysh_TxTp + QStringLiteral("] - ") + *job.logKey,
                       lmtInformation, ldOut);
        if (!runJob(job.run, sysh_TxTp, sysh_ReturnMsg)) {
            message = sysh_ReturnMsg;
            sysh_Status = QStringLiteral("2");
        }
    }
    if (std::optional<DbError> transient = transientMet())
        return {sysh_Status, message, std::move(transient)};
    if (sysh_Status == QLatin1String("9"))
        message = QStringLiteral("Processed Successfully.");
    return {sysh_Status, message, std::nullopt};
}

} // namespace

void sicssVIP_HQ_Triggers() {
    const TQueryLines sql = TQueryLines{QStringLiteral("SELECT TOP(200) * FROM SVRTrig WITH (NOLOCK)")} +
                            sicssVIP_HQ_QueueWhere(sicssVIP_CO, sicssVIP_Branch, QStringLiteral("0")) +
                            TQueryLines{QStringLiteral(" ORDER BY [RecID] ")};
    readQueue(gData->remQryTrig, sql,
              {sicssVIP_RemoteHost, sicssVIP_RemoteDB, ldOut, QStringLiteral("Records Found to Process : "),
               ldIn, QStringLiteral("NO Records to Process"),
               QStringLiteral("SQL Error reading SVRTrig on [")},
              sicssVIP_HQ_Counters, sicssVIP_HQ_Process_Records);
}

void sicssVIP_HQ_Process_Records() {
    Query &trig = gData->remQryTrig;
    const QString count = QString::number(trig.recordCount());
    int counter = 0;
    for (trig.first(); !trig.eof(); trig.next()) {
        if (passEnds())
            break;
        copyRow(trig, sysb_RecID, kHQRecord);
        ++counter;
        syss_WriteMemo(QStringLiteral("Processing : ") + QString::number(counter) + QLatin1Char('/') + count,
                       lmtInformation, ldOut);
        syss_WriteMemo(QStringLiteral("Transaction Type : [") + sysb_TxTp + QLatin1Char(']'), lmtInformation,
                       ldOut);
        const std::optional<TTriggerOutcome> outcome = hqOutcome();
        if (!outcome)
            continue;
        if (!concludeTrigger(hqQueue(), sicssVIP_HQ_Update_Trig, *outcome, sysb_RecID, sysb_TxTp,
                             sysb_APIRequest, sysb_APIResponse))
            break;
    }
}

bool sicssVIP_HQ_Update_Trig(const QString &xStatus, const QString &xMsg, qint64 xRecID,
                             const QString &xAPIReq, const QString &xAPIResp) {
    TSqlStatement update = updateHead(xStatus, xMsg, true) + updateStamp(xAPIReq, xAPIResp);
    appendText(update, u", [ProcessMacID] = ", gPCName);
    update += updateWhere(xRecID);
    return writeOutcome(hqQueue(), sicssVIP_HQ_Counters, update, xStatus);
}

void sicssVIP_LOCAL_Triggers() {
    const TQueryLines sql = TQueryLines{QStringLiteral("SELECT * FROM SVRTrig WITH (NOLOCK)")} +
                            sicssVIP_LOCAL_QueueWhere(sicssVIP_CO, sicssVIP_Branch, QStringLiteral("0")) +
                            TQueryLines{QStringLiteral(" ORDER BY [RecID]")};
    readQueue(gData->vQryTrig, sql,
              {sicssVIP_LocalHost, sicssVIP_LocalDB, ldNone, QStringLiteral("Local Triggers to Process : "),
               ldOut, QStringLiteral("NO Local Triggers to Process"),
               QStringLiteral("SQL Error reading SVRTRIG on [")},
              sicssVIP_LOCAL_Counters, sicssVIP_LOCAL_Process_Records);
}

void sicssVIP_LOCAL_Process_Records() {
    Query &trig = gData->vQryTrig;
    const QString count = QString::number(trig.recordCount());
    int counter = 0;
    for (trig.first(); !trig.eof(); trig.next()) {
        if (passEnds())
            break;
        copyRow(trig, sysh_RecID, kLocalRecord);
        ++counter;
        syss_WriteMemo(QStringLiteral("LOCAL Triggers: ") + QString::number(counter) + QLatin1Char('/') +
                           count + QStringLiteral(" - [") + sysh_TxTp + QLatin1Char(']'),
                       lmtInformation, ldIn);
        if (!concludeTrigger(localQueue(), sicssVIP_LOCAL_Update_Trig, localOutcome(), sysh_RecID, sysh_TxTp,
                             sysh_APIRequest, sysh_APIResponse))
            break;
    }
}

bool sicssVIP_LOCAL_Update_Trig(const QString &xStatus, const QString &xMsg, qint64 xRecID,
                                const QString &xAPIReq, const QString &xAPIResp) {
    const TSqlStatement update =
        updateHead(xStatus, xMsg, false) + updateStamp(xAPIReq, xAPIResp) + updateWhere(xRecID);
    return writeOutcome(localQueue(), sicssVIP_LOCAL_Counters, update, xStatus);
}
