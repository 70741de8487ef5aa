/*
 * Walks through the branch's members and brings head office up to date with each one's main row,
 * categories, cards, documents and transactions. The member list stays open in vQuery1 during the
 * whole walk, while vQuery2 to vQuery5 are reopened for each member, so the detail functions must
 * not touch vQuery1. Each of them appends to the batch begun for the current member, and the batch
 * runs only if all four reads succeeded. Refusals are counted and make the job fail at the end,
 * but a transient error ends the walk at once.
 */
#include "jobs/SysICSS_VIP_Upload_ALL_Members.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "db/TransientError.h"
#include "jobs/VipColumns.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipStatements.h"
#include "queue/SysTrigRecords.h"

namespace {

// Unlike the single-member upload, a known head-office member also takes the branch's CO and
// SourceBranch.
const QStringList kMemberUpdate =
    QStringList{QStringLiteral("VIPCardNo"), QStringLiteral("CO"), QStringLiteral("SourceBranch")} +
    VipColumns::MemberUpdateUp.mid(1);

const QStringList kTxanUpdate =
    QStringList{QStringLiteral("TranDate"),  QStringLiteral("Details"), QStringLiteral("DocNo"),
                QStringLiteral("Reference"), QStringLiteral("DrCr"),    QStringLiteral("Points")} +
    VipColumns::Stamp;

// Takes the number as an argument, unlike a job for a single member, because the trigger record
// names no member here and the value changes with each row of the walk.
TSqlStatement byMember(qint64 xVIPNo) {
    return vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), QString::number(xVIPNo)}});
}

// Reads xSelect + the member condition into xQuery and appends the keyed update-or-insert of
// every row. A read error goes to the error dialog, naming xTable and xRoutine, adds nothing and
// answers false.
bool upsertDetails(Query &xQuery, const QString &xSelect, qint64 xVIPNo, const QString &xTable,
                   const QString &xRoutine, const TVipKeyedUpsert &xShape) {
    // The read comes before anything is appended, so a failed read leaves the batch as it was. A
    // member without rows in this table is no failure and answers true.
    if (!sfg_OpenShown(xQuery, {xSelect + byMember(xVIPNo)},
                       QStringLiteral("SQL Error on Table: ") + xTable + QStringLiteral(" :-"),
                       QStringLiteral("SysICSS_VIP_Upload_ALL_Members"), xRoutine))
        return false;
    vip_AddKeyedUpserts(xQuery, xShape, VipColumns::Kinds);
    return true;
}

} // namespace

bool vipmemua_Members() {
    vip_Note(vip_UpMessage(QStringLiteral("Upload Member Data to GLOBAL")));
    bool done = false;
    if (!vipmemua_GetSourceData()) {
        vip_UpFail(QStringLiteral("Source Data not Found"));
    } else if (vipmemua_Write_TargetData()) {
        // Set only when no member was refused; a partial upload leaves the status alone although
        // the members that went up stay committed.
        sysh_Status = QStringLiteral("9");
        done = true;
    }
    for (Query *q : {&gData->vQuery1, &gData->vQuery2, &gData->vQuery3, &gData->vQuery4, &gData->vQuery5})
        q->close();
    return done;
}

bool vipmemua_GetSourceData() {
    // Emptiness is asked only after a successful open. There is no WHERE clause, so members of all
    // companies are read.
    return sfg_OpenLogged(gData->vQuery1, {QStringLiteral("SELECT * FROM POSVIPMembers WITH (NOLOCK) ")},
                          QStringLiteral("SQL Error Reading : POSVIPMembers"), sysh_ReturnMsg) &&
           !gData->vQuery1.isEmpty();
}

bool vipmemua_Write_TargetData() {
    Query &members = gData->vQuery1;
    const QString n = QString::number(members.recordCount());
    // Bound to the query, not to one row, so the same object supplies each member's values as the
    // loop advances.
    const TVipValueOf values = vip_RowValues(members, VipColumns::Kinds);
    int count = 0;
    int refused = 0;
    for (members.first(); !members.eof(); members.next()) {
        // Read as a 64-bit number, the type the detail functions take, and turned back into text
        // only for conditions and messages.
        const qint64 vipNo = members.fieldByName(QStringLiteral("VIPNo")).asLargeInt();
        // Must happen for each member: when a detail read fails, the statements gathered so far
        // are never run, and without this they would go up with the next member's batch.
        sfg_ClearSQL();
        vip_AddUpsert({QStringLiteral("GSMVIPMembers"), QStringLiteral("RECID"), byMember(vipNo),
                       kMemberUpdate,
                       vip_Condition({{QStringLiteral(" WHERE VIPNo = "), QString::number(vipNo)}}),
                       VipColumns::MembersUp},
                      values);
        // A member whose rows cannot all be read, or that head office refuses, is counted and named
        // in the log (the error file keeps only the last one); the others still go up.
        const bool read = vipmemua_Update_MemberCats(vipNo) && vipmemua_Update_MemberCards(vipNo) &&
                          vipmemua_Update_MemberDocs(vipNo) && vipmemua_Update_MemberTxan(vipNo);
        // The batch is not sent when a read failed, so head office does not receive a member with
        // only part of its details.
        if (!read) {
            ++refused;
            vip_Note(vip_UpMessage(QStringLiteral("Member ") + QString::number(vipNo) +
                                   QStringLiteral(" not uploaded: its rows could not be read")));
        } else if (!gData->rem_ExecSQL(1)) {
            // Counted with the unread members, but the log line also carries the reason from
            // batchFailure.
            ++refused;
            vip_Note(vip_UpMessage(QStringLiteral("Member ") + QString::number(vipNo) +
                                   QStringLiteral(" refused by head office: ") + gData->batchFailure));
        }
        // A lock or a lost link is no fault of the members: the whole upload runs again later.
        if (sfg_TransientError())
            return vip_UpFail(QStringLiteral("Failed to add data"));
        // Counts members handled, refused ones included, so the closing line can show the full
        // total even when some did not go up.
        ++count;
        // With 250 members, progress is logged at 100 and 200, and the closing line then shows
        // 250/250.
        if (count % 100 == 0)
            vip_Note(QStringLiteral("Global Member Data Updates : ") + QString::number(count) +
                     QLatin1Char('/') + n);
    }
    vip_Note(QStringLiteral("Global Member Data Updates - DONE : ") + QString::number(count) +
             QLatin1Char('/') + n);
    vip_Note(QStringLiteral("Global Member Data Updates - Updating Member Categories"));
    vip_Note(QStringLiteral("Global Member Data Updates - Updating Member Cards- DONE"));
    // Three refusals among 250 members give "Failed to add data: 3 of 250 members refused" after
    // the type prefix.
    if (refused > 0)
        return vip_UpFail(QStringLiteral("Failed to add data: ") + QString::number(refused) +
                          QStringLiteral(" of ") + n + QStringLiteral(" members refused"));
    return true;
}

// A category is identified by member and category code. When head office has that pair, only the
// stamp columns are updated, as the key already holds the rest that matters for the match.
bool vipmemua_Update_MemberCats(qint64 xVIPNo) {
    return upsertDetails(gData->vQuery2, QStringLiteral("SELECT * FROM POSVIPMemCats WITH (NOLOCK)"), xVIPNo,
                         QStringLiteral("POSVIPMemCats"), QStringLiteral("vipmemua_Update_MemberCats"),
                         {QStringLiteral("GSMVIPMemCats"),
                          QStringLiteral("[RECID]"),
                          {QStringLiteral("VIPNo"), QStringLiteral("VIPCatCode")},
                          VipColumns::Stamp,
                          VipColumns::MemCats});
}

// The old card number identifies a step in the card history, so a known step can take a changed
// new card number and source branch.
bool vipmemua_Update_MemberCards(qint64 xVIPNo) {
    return upsertDetails(
        gData->vQuery3, QStringLiteral("SELECT * FROM POSVIPMemCards WITH (NOLOCK)"), xVIPNo,
        QStringLiteral("POSVIPMemCards"), QStringLiteral("vipmemua_Update_MemberCards"),
        {QStringLiteral("GSMVIPMemCards"),
         QStringLiteral("[RECID]"),
         {QStringLiteral("VIPNo"), QStringLiteral("OldCardNo")},
         QStringList{QStringLiteral("NewCardNo"), QStringLiteral("SourceBranch")} + VipColumns::Stamp,
         VipColumns::MemCards});
}

// Matched on the shared document key columns, so documents with the same number but a different
// type, company or branch remain separate rows.
bool vipmemua_Update_MemberDocs(qint64 xVIPNo) {
    return upsertDetails(gData->vQuery4, QStringLiteral("SELECT * FROM POSVIPDocs WITH (NOLOCK)"), xVIPNo,
                         QStringLiteral("POSVIPDocs"), QStringLiteral("vipmemua_Update_MemberDocs"),
                         {QStringLiteral("GSMVIPDocs"), QStringLiteral("[RECID]"), VipColumns::DocKey,
                          VipColumns::DocUpdate, VipColumns::Docs});
}

// Last of the four reads. It uses the same key columns as the documents, but its own update list,
// which replaces the transaction's date, texts, sign and points.
bool vipmemua_Update_MemberTxan(qint64 xVIPNo) {
    return upsertDetails(gData->vQuery5, QStringLiteral("SELECT * FROM POSVIPTxan WITH (NOLOCK)"), xVIPNo,
                         QStringLiteral("POSVIPTxan"), QStringLiteral("vipmemua_Update_MemberTxan"),
                         {QStringLiteral("GSMVIPTxan"), QStringLiteral("[RECID]"), VipColumns::DocKey,
                          kTxanUpdate, VipColumns::Txan});
}
