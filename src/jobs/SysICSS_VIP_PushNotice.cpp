#include "jobs/SysICSS_VIP_PushNotice.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipHeldRow.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipStatements.h"
#include "jobs/VipTableCopy.h"
#include "queue/SysTrigRecords.h"

#include <utility>

namespace {

// The copy of a request at head office: every column of the branch row, each text cut to its
// column's width.
const TCopyTable kRequests{
    &TgData::vQuery1,
    {},
    {},
    QStringLiteral("INSERT INTO POSVIPDeviceTriggers ( "),
    QStringLiteral("[CO], [Branch], [Action], [Action_Type], [VIPNo], [Title], [Description], [Param1],") +
        QStringLiteral(
            "[Param2], [Param3], [Param4], [Param5], [Status], [Req_Date], [Req_Time], [Req_User],") +
        QStringLiteral("[Req_MacID], [Res_Code], [Res_Msg], [Res_Date], [Res_Time], [Res_User], [Res_MacID]"),
    {{QStringLiteral("VIPNo")}, {}},
    {{QStringLiteral("CO"), 10},       {QStringLiteral("Branch"), 10},
     {QStringLiteral("Action"), 10},   {QStringLiteral("Action_Type"), 50},
     {QStringLiteral("Title"), 50},    {QStringLiteral("Description"), 150},
     {QStringLiteral("Param1"), 150},  {QStringLiteral("Param2"), 150},
     {QStringLiteral("Param3"), 150},  {QStringLiteral("Param4"), 150},
     {QStringLiteral("Param5"), 150},  {QStringLiteral("Status"), 1},
     {QStringLiteral("Req_Date"), 10}, {QStringLiteral("Req_Time"), 10},
     {QStringLiteral("Req_User"), 20}, {QStringLiteral("Req_MacID"), 100},
     {QStringLiteral("Res_Code"), 10}, {QStringLiteral("Res_Msg"), 200},
     {QStringLiteral("Res_Date"), 10}, {QStringLiteral("Res_Time"), 10},
     {QStringLiteral("Res_User"), 20}, {QStringLiteral("Res_MacID"), 100}}};

QString tagged(const QString &xText) {
    return QLatin1Char('[') + vipPush_TxTp + QStringLiteral("] - ") + xText;
}

// What a request asks, as its copy at head office holds it: the columns the branch writes when it
// queues the request, before anyone answers it.
const QStringList kRequestColumns{
    QStringLiteral("CO"),          QStringLiteral("Branch"),   QStringLiteral("Action"),
    QStringLiteral("Action_Type"), QStringLiteral("VIPNo"),    QStringLiteral("Title"),
    QStringLiteral("Description"), QStringLiteral("Param1"),   QStringLiteral("Param2"),
    QStringLiteral("Param3"),      QStringLiteral("Param4"),   QStringLiteral("Param5"),
    QStringLiteral("Req_Date"),    QStringLiteral("Req_Time"), QStringLiteral("Req_User"),
    QStringLiteral("Req_MacID")};

// The member's pending requests of the company, as the lines that follow the read.
TQueryLines pendingLines() {
    return {vip_Condition({{QStringLiteral(" WHERE [CO] = "), vipPush_CO}}),
            vip_Condition({{QStringLiteral(" AND [Status] = "), QStringLiteral("0")}}),
            vip_Condition({{QStringLiteral(" AND [VIPNo] = "), vipPush_VIPNo}})};
}

// One request read, found again by the value of every column it was copied with (NULL as NULL):
// the table gives a request no key of its own.
TSqlStatement sameRequest(const Query &xRow) {
    TSqlStatement condition(QStringLiteral("("));
    bool first = true;
    for (const QString &column : vip_ColumnNames(kRequests.columnList)) {
        const Field field = xRow.fieldByName(column);
        condition.append({std::exchange(first, false) ? u"[" : u" AND [", column});
        if (field.isNull())
            condition += u"] IS NULL";
        else
            (condition += u"] = ") << TSqlValue::text(field.asString());
    }
    condition += u")";
    return condition;
}

} // namespace

bool vipPush_Documents() {
    vipPush_CO = sysh_CO;
    vipPush_VIPNo = sysh_Account;
    vipPush_TxTp = sysh_TxTp;
    bool done = false;
    if (!vipPush_GetSourceData()) {
        vip_Note(tagged(QStringLiteral("Source Data not Found\r")));
        sysh_ReturnMsg = tagged(QStringLiteral("Source Data not Found: "));
    } else if (!vipPush_Write_TargetData()) {
        sysh_ReturnMsg = tagged(QStringLiteral("Failed to add data"));
        vip_Note(sysh_ReturnMsg);
    } else if (vipPush_Write_BranchUpdate()) {
        sysh_Status = QStringLiteral("9");
        done = true;
    }
    gData->vQuery1.close();
    return done;
}

bool vipPush_GetSourceData() {
    vip_Note(tagged(QStringLiteral("Reading Source Data")));
    Query &requests = gData->vQuery1;
    const TQueryLines sql =
        TQueryLines{QStringLiteral("SELECT * FROM POSVIPDeviceTriggers WITH (NOLOCK)")} + pendingLines();
    if (!sfg_OpenLogged(requests, sql, QStringLiteral("SQL Error Reading : POSVIPDeviceTriggers: "),
                        sysh_ReturnMsg))
        return false;
    if (requests.isEmpty())
        return false;
    vip_Note(tagged(QStringLiteral("Reading Source Data - DONE")));
    return true;
}

bool vipPush_Write_TargetData() {
    vip_Note(tagged(QStringLiteral("Writing Target Data")));
    sfg_ClearSQL();
    // Every pending request read goes up, so that none is marked below without its copy; one head
    // office already holds was copied by an earlier run that ended before marking it.
    Query &requests = gData->vQuery1;
    for (requests.first(); !requests.eof(); requests.next()) {
        if (!vip_RowHeld(gData->remQuery1, QStringLiteral("POSVIPDeviceTriggers"), kRequestColumns,
                         vtc_RowValues(kRequests)))
            sfg_AddSQL(vtc_InsertRow(kRequests));
    }
    const bool written = gData->rem_ExecSQL(1);
    vip_Note(tagged(QStringLiteral("Writing Target Data - DONE")));
    return written;
}

bool vipPush_Write_BranchUpdate() {
    Query &requests = gData->vQuery1;
    TQueryLines copied;
    for (requests.first(); !requests.eof(); requests.next())
        copied << sameRequest(requests);
    sfg_AddSQL(QStringLiteral("UPDATE POSVIPDeviceTriggers SET ") +
               vip_Condition({{QStringLiteral(" [Status] = "), QStringLiteral("9")}}) +
               pendingLines().joined(u"") + QStringLiteral(" AND (") + copied.joined(u" OR ") +
               QStringLiteral(")"));
    return gData->krv_ExecSQL(1);
}
