/*
 * Replaces one member's data at head office with the branch's copy and tells the other stores to
 * fetch it. The read fills three queries, and one transaction then deletes the old categories and
 * cards, writes the member with its new details, and queues the triggers. The delete has to
 * precede the write, because the details go in as plain inserts that do not look for existing
 * rows.
 */
#include "jobs/SysICSS_VIP_UploadMembers.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "jobs/VipStatements.h"
#include "queue/SysSvrTrig.h"
#include "queue/SysTrigRecords.h"

namespace {

// Shared by the branch reads and the head-office statements. The leading blank is needed, since
// the cards SELECT ends directly at its closing bracket.
TSqlStatement byMember() {
    return vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), sysh_Account}});
}

} // namespace

bool vipmemup_Members() {
    vip_Note(vip_UpMessage(QStringLiteral("Account No: ") + sysh_Account));
    bool done = false;
    if (!vipmemup_GetSourceData()) {
        vip_UpFail(QStringLiteral("Source Data not Found"));
    } else {
        // The old details, the new ones and the fan-out reach head office together or not at all.
        done =
            vip_StepsInOneTransaction(&TgData::rem_Transaction,
                                      {{vipmemup_Delete_OldData, QStringLiteral("Failed to delete old data")},
                                       {vipmemup_Write_TargetData, QStringLiteral("Failed to add data")},
                                       {vipmemup_Write_BranchTriggers, QString()}},
                                      QStringLiteral("Failed to add data"), vip_UpFail);
        if (done)
            sysh_Status = QStringLiteral("9");
    }
    // Reached on success and failure alike; the write step still needs the rows, so the queries
    // cannot be closed any sooner.
    for (Query *q : {&gData->vQuery1, &gData->vQuery2, &gData->vQuery3})
        q->close();
    return done;
}

bool vipmemup_GetSourceData() {
    const TQueryLines members{QStringLiteral("SELECT * FROM POSVIPMembers WITH (NOLOCK) ") + byMember()};
    const TQueryLines categories{QStringLiteral("SELECT * FROM POSVIPMemCats WITH (NOLOCK) ") + byMember()};
    const TQueryLines cards{QStringLiteral("SELECT * FROM POSVIPMemCards  WITH (NOLOCK)") + byMember()};
    // With the store list the fan-out reads, one request to the store.
    gData->Korvane.readAhead([&] {
        // Built from the same objects that are opened below, so the statements read ahead and
        // those opened cannot drift apart.
        return std::vector<TSqlStatement>{members.statement(), categories.statement(), cards.statement(),
                                          svrtrig_StoresSQL().statement()};
    });
    if (!sfg_OpenLogged(gData->vQuery1, members, QStringLiteral("SQL Error Reading : POSVIPMembers"),
                        sysh_ReturnMsg))
        return false;
    // Only the member row is required. Empty categories or cards are accepted, and the member then
    // ends up with none at head office, as in the branch.
    if (gData->vQuery1.isEmpty())
        return false;
    return sfg_OpenLogged(gData->vQuery2, categories, QStringLiteral("SQL Error Reading : POSVIPMemCats"),
                          sysh_ReturnMsg) &&
           sfg_OpenLogged(gData->vQuery3, cards, QStringLiteral("SQL Error Reading : POSVIPMemCards"),
                          sysh_ReturnMsg);
}

// The member's main row is not deleted, because the write step updates it in place.
bool vipmemup_Delete_OldData() {
    sfg_ClearSQL();
    sfg_AddSQL(QStringLiteral("DELETE FROM GSMVIPMemCats ") + byMember());
    sfg_AddSQL(QStringLiteral("DELETE FROM GSMVIPMemCards ") + byMember());
    return gData->rem_ExecSQL(1);
}

bool vipmemup_Write_TargetData() {
    // Starts a new batch, so the deletes of the previous step are not part of this one.
    sfg_ClearSQL();
    Query &member = gData->vQuery1;
    member.first();
    // The first condition finds out whether head office has the member, the second limits the
    // update; both must name the same member.
    vip_AddUpsert({QStringLiteral("GSMVIPMembers"), QStringLiteral("[RECID]"), byMember(),
                   VipColumns::MemberUpdateUp,
                   vip_Condition({{QStringLiteral(" WHERE VIPNo = "), sysh_Account}}), VipColumns::MembersUp},
                  vip_RowValues(member, VipColumns::Kinds));
    // An empty query adds nothing. Two categories and one card give three inserts after the
    // member's upsert.
    const auto insertRows = [](Query &rows, const QString &table, const QString &columns) {
        const TVipValueOf values = vip_RowValues(rows, VipColumns::Kinds);
        for (rows.first(); !rows.eof(); rows.next())
            vip_AddInsert(table, columns, values);
    };
    insertRows(gData->vQuery2, QStringLiteral("GSMVIPMemCats"), VipColumns::MemCats);
    insertRows(gData->vQuery3, QStringLiteral("GSMVIPMemCards"), VipColumns::MemCards);
    return gData->rem_ExecSQL(1);
}

bool vipmemup_Write_BranchTriggers() {
    return svrtrig_Write_BranchTriggers(QStringLiteral("VIPVMX"), sysh_Account, QString(), QString(),
                                        QStringLiteral("vipmemup_Write_BranchTriggers"));
}
