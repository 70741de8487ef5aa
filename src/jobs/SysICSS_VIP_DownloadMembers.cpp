/*
 * Brings the branch's data on one member into line with head office. All five reads finish before
 * the branch transaction starts, so a failed read changes nothing there; the rows stay in
 * remQuery1 to remQuery5 for the write step, and the entry closes them at the end. Inside the
 * transaction, categories and cards are deleted and inserted anew, while the member, documents and
 * transactions are updated in place or inserted. The delete has to run first, because the category
 * and card rows are written as plain inserts.
 */
#include "jobs/SysICSS_VIP_DownloadMembers.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "jobs/VipStatements.h"
#include "queue/SysTrigRecords.h"

namespace {

// Every column of a known branch member but VIPNo, CO and SourceBranch included.
const QStringList kMemberUpdate =
    QStringList{QStringLiteral("CO"), QStringLiteral("SourceBranch")} + VipColumns::MemberUpdateDown;

// Appends one insert per row of xRows, under the trigger's company.
void appendUnderTriggerCO(Query &xRows, const QString &xTable, const QString &xColumns) {
    // Built once, yet used for each row: it reads whichever row the cursor stands on. The override
    // replaces the row's own CO, so three rows held under company "02" become three inserts under
    // "01" when sysb_CO is "01".
    const TVipValueOf values = vip_RowValues(xRows, VipColumns::Kinds, {{QStringLiteral("CO"), sysb_CO}});
    for (xRows.first(); !xRows.eof(); xRows.next())
        vip_AddInsert(xTable, xColumns, values);
}

} // namespace

bool vipmemdn_Members() {
    vip_Note(vip_DownMessage(QStringLiteral("Account No: ") + sysb_Account));
    bool done = false;
    if (!vipmemdn_GetSourceData()) {
        vip_DownFail(QStringLiteral("Source Data not Found"));
    } else {
        // Each step carries the text reported when it fails, and the last text covers the commit.
        // As both steps share the transaction, a failed write also brings back the deleted
        // categories and cards.
        done =
            vip_StepsInOneTransaction(&TgData::krv_Transaction,
                                      {{vipmemdn_Delete_OldData, QStringLiteral("Failed to delete old data")},
                                       {vipmemdn_Write_TargetData, QStringLiteral("Failed to add data")}},
                                      QStringLiteral("Failed to add data"), vip_DownFail);
        if (done)
            sysb_Status = QStringLiteral("9");
    }
    for (Query *q :
         {&gData->remQuery1, &gData->remQuery2, &gData->remQuery3, &gData->remQuery4, &gData->remQuery5})
        q->close();
    return done;
}

bool vipmemdn_GetSourceData() {
    struct Source {
        Query *query;
        const char *table;
        const char *errorText;
    };
    // The member stands first, so that an unknown number ends the loop below before a detail query
    // is opened. vipmemdn_Write_TargetData relies on this pairing of query and table.
    const Source sources[] = {
        {&gData->remQuery1, "GSMVIPMembers", "SQL Error Reading : GSMVIPMembers"},
        {&gData->remQuery2, "GSMVIPMemCats", "SQL Error Reading : GSMVIPMemCats"},
        {&gData->remQuery3, "GSMVIPMemCards", "SQL Error Reading : GSMVIPMemCards "},
        {&gData->remQuery4, "GSMVIPDocs", "SQL Error Reading : GSMVIPDocs "},
        {&gData->remQuery5, "GSMVIPTxan", "SQL Error Reading : GSMVIPTxan "},
    };
    const auto sqlOf = [](const Source &s) {
        return TQueryLines{QStringLiteral("SELECT * FROM ") + QLatin1String(s.table) +
                               QStringLiteral(" WITH (NOLOCK) "),
                           vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), sysb_Account}})};
    };
    // Kept because the lines are used twice: the read-ahead request and the opens below have to
    // ask for the same statements.
    std::vector<TQueryLines> lines;
    for (const Source &s : sources)
        lines.push_back(sqlOf(s));
    // The five reads do not depend on each other: one request to head office.
    gData->RemoteDB.readAhead([&] {
        std::vector<TSqlStatement> reads;
        for (const TQueryLines &read : lines)
            reads.push_back(read.statement());
        return reads;
    });
    for (size_t i = 0; i < std::size(sources); ++i) {
        const Source &s = sources[i];
        // The error text left in sysb_ReturnMsg gives way to the entry's "Source Data not Found";
        // the detail remains in the log.
        if (!sfg_OpenLogged(*s.query, lines[i], QLatin1String(s.errorText), sysb_ReturnMsg))
            return false;
        // Without the member there is nothing to take down.
        if (s.query == &gData->remQuery1 && s.query->isEmpty())
            return false;
    }
    // Empty detail tables pass: a member without cards or documents is still taken down.
    return true;
}

bool vipmemdn_Delete_OldData() {
    // The member number alone decides, so rows under other companies go as well, although the new
    // ones are all written under sysb_CO.
    const TSqlStatement byMember = vip_Condition({{QStringLiteral(" WHERE VIPNo = "), sysb_Account}});
    sfg_ClearSQL();
    sfg_AddSQL(QStringLiteral("DELETE FROM POSVIPMemCats ") + byMember);
    sfg_AddSQL(QStringLiteral("DELETE FROM POSVIPMemCards ") + byMember);
    return gData->krv_ExecSQL(1);
}

bool vipmemdn_Write_TargetData() {
    // Starts a new batch, so that the deletes of the step before are not carried into this one.
    sfg_ClearSQL();
    Query &member = gData->remQuery1;
    member.first();
    const TSqlStatement byMember = vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), sysb_Account}});
    vip_AddUpsert({QStringLiteral("POSVIPMembers"), QStringLiteral("[RecID]"), byMember, kMemberUpdate,
                   byMember, VipColumns::MembersDown},
                  vip_RowValues(member, VipColumns::Kinds));
    appendUnderTriggerCO(gData->remQuery2, QStringLiteral("POSVIPMemCats"), VipColumns::MemCats);
    appendUnderTriggerCO(gData->remQuery3, QStringLiteral("POSVIPMemCards"), VipColumns::MemCards);
    // Documents and transactions keep the company of their head-office row. Nothing deletes them,
    // so those known only to the branch stay as they are.
    vip_AddKeyedUpserts(gData->remQuery4,
                        {QStringLiteral("POSVIPDocs"), QStringLiteral("RECID"), VipColumns::DocKey,
                         VipColumns::DocUpdate, VipColumns::Docs},
                        VipColumns::Kinds);
    vip_AddKeyedUpserts(gData->remQuery5,
                        {QStringLiteral("POSVIPTxan"), QStringLiteral("[RECID]"), VipColumns::DocKey,
                         VipColumns::TxanUpdateDown, VipColumns::Txan},
                        VipColumns::Kinds);
    return gData->krv_ExecSQL(1);
}
