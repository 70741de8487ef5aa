/*
 * Builds the inserts that put new triggers into SVRTrig, singly or as one batch for all other
 * active stores. Callers clear and fill the shared svr_ fields, then either take the statement
 * from svr_ReturnSQL or add it to the pending batch. A fan-out walks the open store list, adds one
 * insert per store and sends the batch to head office in one call. Each insert carries an origin
 * key in SAPKey, by which a repeated run recognises that its triggers were already written.
 */
#include "queue/SysSvrTrig.h"

#include "base/SysServerUtils.h"
#include "base/TextCut.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "db/SqlValues.h"
#include "queue/SysTrigRecords.h"

#include <QStringList>

#include <vector>

namespace {

// The width of SVRTrig.SAPKey.
const int kOriginWidth = 50;

} // namespace

// The fields are shared by all triggers, so one left over from the previous trigger would go into
// the next insert. This also wipes svr_ReturnMsg and svr_ReturnSQL: read them first.
void svrtrig_InitVars() {
    for (QString *s :
         {&svr_CO, &svr_Branch, &svr_TxTp, &svr_StockCode, &svr_LinkCode, &svr_Description1, &svr_PriceCode,
          &svr_Account, &svr_SubAccount, &svr_DocNo, &svr_Text1, &svr_Text2, &svr_Text3, &svr_SAPKey,
          &svr_APIRequest, &svr_APIResponse, &svr_ReturnMsg, &svr_ReturnSQL})
        s->clear();
}

// Stops at the first blank field, so svr_ReturnMsg names just one. Trimming serves the test only;
// the insert takes the values untrimmed.
bool svrtrig_Validation() {
    if (svr_CO.trimmed().isEmpty()) {
        svr_ReturnMsg = QStringLiteral("Company Code is Blank");
        return false;
    }
    if (svr_Branch.trimmed().isEmpty()) {
        svr_ReturnMsg = QStringLiteral("Branch Code is Blank");
        return false;
    }
    if (svr_TxTp.trimmed().isEmpty()) {
        svr_ReturnMsg = QStringLiteral("Transaction Type is Blank");
        return false;
    }
    return true;
}

namespace {

// svrtrig_Create_SQL's insert, its values aside: the same text for every trigger, written once
// and shared by all (a fan-out holds one insert for every store).
TSqlStatement triggerForm() {
    TSqlStatement insert(QStringLiteral(
        "INSERT INTO SVRTrig ( "
        "[Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [PriceCode], "
        "[Account], [SubAccount], [DocNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime], "
        "[CreateUser], [CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID], "
        "[ReturnMsg], [SAPRetnCode], [SAPRetnMsg], [SAPKey], [APIRequest], [APIResponse] ) VALUES ( "));
    // Status through CreateMacID, then SAPKey: the values triggerValues gives.
    constexpr int kLeadingValues = 18;
    // Each null holds a place for withValues to fill. These 18 and SAPKey make the 19 values of
    // triggerValues, matched by position: a column added before ProcessDate needs the column list,
    // kLeadingValues and triggerValues changed together, or later values land in the wrong
    // columns.
    for (int i = 0; i < kLeadingValues; ++i) {
        insert << TSqlValue::null();
        insert += u",";
    }
    // ProcessDate through SAPRetnMsg start empty; SAPKey holds a fan-out's origin; the API texts
    // start empty.
    insert += u"'','','','','','','',";
    insert << TSqlValue::null();
    insert += u",'','')";
    return insert;
}

// The insert's values, in its order.
std::vector<TSqlValue> triggerValues() {
    std::vector<TSqlValue> values;
    values.reserve(19);
    // Status "0" makes the new row pending. Date and time are taken at each call, so the shared
    // form never freezes them.
    for (const QString &value :
         {QStringLiteral("0"), svr_CO, svr_Branch, svr_TxTp, svr_StockCode, svr_LinkCode, svr_Description1,
          svr_PriceCode, svr_Account, svr_SubAccount, svr_DocNo, svr_Text1, svr_Text2, svr_Text3, sfg_Date(0),
          sfg_Time(), gUserCode, gPCName, svr_SAPKey})
        values.push_back(TSqlValue::text(value));
    return values;
}

} // namespace

void svrtrig_Create_SQL() {
    // The form is built on the first call only; later calls just put in their values.
    static const TSqlStatement form = triggerForm();
    svr_ReturnSQL = form.withValues(triggerValues()).tsql();
}

// On false svr_ReturnSQL keeps its earlier text, so the result must be checked before that
// statement is used.
bool svrtrig_Write_Trigger() {
    if (!svrtrig_Validation())
        return false;
    svrtrig_Create_SQL();
    return true;
}

bool svrtrig_Add_Trigger() {
    if (!svrtrig_Validation())
        return false;
    // Holds the batch version of the form, separate from the one in svrtrig_Create_SQL. Nothing is
    // executed here; the caller runs the batch.
    static const TSqlStatement line = sfg_BatchLine(triggerForm());
    sfg_AddBatchLine(line.withValues(triggerValues()));
    return true;
}

TQueryLines svrtrig_StoresSQL() {
    return {QStringLiteral("SELECT * FROM POSVIPStores WITH (NOLOCK) "),
            QStringLiteral(" WHERE [Status] = ") + QuotedStr(QStringLiteral("A")),
            QStringLiteral(" ORDER BY [CO], [Branch] ")};
}

// The result stays open in vLoadQuery1 for svrtrig_For_Other_Stores, so nothing may reuse that
// query in between.
bool svrtrig_Open_Stores(const QString &xRoutine) {
    return sfg_OpenShown(gData->vLoadQuery1, svrtrig_StoresSQL(),
                         QStringLiteral("SQL Error on Table: POSVIPStores :-"), QStringLiteral("SysSvrTrig"),
                         xRoutine);
}

// Needs the store list already open, and xStore must leave vLoadQuery1 alone because the loop
// still stands on its current row.
void svrtrig_For_Other_Stores(const std::function<void(const QString &xCO, const QString &xBranch)> &xStore) {
    Query &stores = gData->vLoadQuery1;
    for (stores.first(); !stores.eof(); stores.next()) {
        const QString co = stores.fieldByName(QStringLiteral("CO")).asString();
        const QString branch = stores.fieldByName(QStringLiteral("Branch")).asString();
        // Company and branch must both match to be skipped: the same branch code under another
        // company still gets its trigger.
        if (co == sysh_CO && branch == sysh_Branch)
            continue;
        xStore(co, branch);
    }
}

// Gives the same key each time the same trigger is run, since it uses only stored fields of that
// trigger. Separators are dropped from date and time, so a time of 12:30:05 adds 123005.
QString svrtrig_Origin() {
    const auto digits = [](QString xText) {
        xText.removeIf([](QChar c) { return !c.isDigit(); });
        return xText;
    };
    // The cut happens here, before both the lookup and the insert, so the key searched for equals
    // the key stored.
    return sfg_CutText(sysh_CO + QLatin1Char('/') + sysh_Branch + QLatin1Char('/') +
                           QString::number(sysh_RecID) + QLatin1Char('/') + digits(sysh_CreateDate) +
                           digits(sysh_CreateTime),
                       kOriginWidth);
}

// Returns true when the batch was sent or an earlier run had already written it; on false the
// reason is in sysh_ReturnMsg. xAdd must add its insert to the batch and store xOrigin in SAPKey,
// or a repeated run cannot find it and writes the triggers twice.
bool svrtrig_FanOut(
    const QString &xRoutine,
    const std::function<void(const QString &xCO, const QString &xBranch, const QString &xOrigin)> &xAdd) {
    const auto fail = [](const QString &xText) {
        sysh_ReturnMsg = QLatin1Char('[') + sysh_TxTp + QStringLiteral("] - ") + xText;
        syss_WriteMemo(sysh_ReturnMsg, lmtInformation, ldNone);
        return false;
    };
    if (!svrtrig_Open_Stores(xRoutine))
        return fail(QStringLiteral("Failed to Write Branch Triggers"));
    // Not even the store itself is listed: the list is empty or broken, and the change would reach
    // no one while its trigger reads as sent.
    if (gData->vLoadQuery1.isEmpty())
        return fail(QStringLiteral("No active store in POSVIPStores: the change reaches no other store"));
    const QString origin = svrtrig_Origin();
    const TQueryLines earlierRun{QStringLiteral("SELECT TOP 1 [RecID] FROM SVRTrig"),
                                 TSqlStatement(QStringLiteral(" WHERE [SAPKey] = "))
                                     << TSqlValue::text(origin)};
    // Where head office's batches travel with its commit, a request away, the server looks for an
    // earlier run's triggers itself, in that request; elsewhere the fan-out asks first.
    const bool guarded = gData->RemoteDB.batchesWaitForCommit();
    if (!guarded) {
        // The lookup uses the head-office connection, because that is where the batch writes its
        // triggers.
        Query &sent = gData->remLoadQuery1;
        const bool probed =
            sfg_OpenLogged(sent, earlierRun, QStringLiteral("SQL Error Reading : SVRTrig"), sysh_ReturnMsg);
        // Emptiness has to be read before the close below discards the result.
        const bool alreadySent = probed && !sent.isEmpty();
        sent.close();
        // A failed lookup does not mean "not sent": going on could duplicate triggers, so the run
        // fails instead.
        if (!probed)
            return fail(QStringLiteral("Failed to Write Branch Triggers"));
        if (alreadySent) {
            // Empties the batch so that no older statement stays behind, then reports success
            // because the stores already have their triggers.
            sfg_ClearSQL();
            syss_WriteMemo(
                QLatin1Char('[') + sysh_TxTp +
                    QStringLiteral(
                        "] - Branch triggers already written by an earlier run: none written again"),
                lmtInformation, ldNone);
            return true;
        }
    }
    // Must come before the guard and the inserts, since anything left in the batch would be sent
    // with them.
    sfg_ClearSQL();
    // IF governs a single statement, so BEGIN and the END added after the loop put every store's
    // insert under the condition.
    if (guarded)
        gSQL.append(QStringLiteral("IF NOT EXISTS ( ") + earlierRun.joined(u" ") +
                    QStringLiteral(" )\nBEGIN"));
    svrtrig_For_Other_Stores([&](const QString &xCO, const QString &xBranch) { xAdd(xCO, xBranch, origin); });
    if (guarded)
        gSQL.append(TSqlStatement(QStringLiteral("END")));
    // Only this call sends the inserts; until here the loop has merely collected them.
    if (!gData->rem_ExecSQL(1))
        return fail(QStringLiteral("Failed to Write Branch Triggers"));
    return true;
}

bool svrtrig_Write_BranchTriggers(const QString &xTxTp, const QString &xAccount, const QString &xDocNo,
                                  const QString &xStockCode, const QString &xRoutine) {
    return svrtrig_FanOut(xRoutine, [&](const QString &xCO, const QString &xBranch, const QString &xOrigin) {
        // Clearing for each store leaves the fields not set below, such as LinkCode and the texts,
        // empty in the insert. It must precede the assignments, which it would otherwise erase.
        svrtrig_InitVars();
        svr_CO = xCO;
        svr_Branch = xBranch;
        svr_TxTp = xTxTp;
        svr_Account = xAccount;
        svr_DocNo = xDocNo;
        svr_StockCode = xStockCode;
        svr_SAPKey = xOrigin;
        svrtrig_Add_Trigger();
    });
}
