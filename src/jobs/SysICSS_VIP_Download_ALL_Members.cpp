/*
 * Walks head office's whole member list and brings each member into the branch with its details.
 * remQuery1 stays open as the cursor of that loop, while remQuery2 to remQuery5 are opened again
 * for each member, so a detail method must not touch remQuery1. The member's statements and those
 * of the four detail methods gather in one shared batch, which runs before the cursor moves on.
 */
#include "jobs/SysICSS_VIP_Download_ALL_Members.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipStatements.h"
#include "queue/SysTrigRecords.h"

namespace {

TSqlStatement byMember(qint64 xVIPNo) {
    return vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), QString::number(xVIPNo)}});
}

// Reads xSelect followed by the member condition into xQuery and appends the keyed
// update-or-insert of every row; a read error (xReadError + CR + message, logged and in
// sysb_ReturnMsg) adds nothing.
void upsertDetails(Query &xQuery, const QString &xSelect, qint64 xVIPNo, const QString &xReadError,
                   const TVipKeyedUpsert &xShape) {
    // A failed read is not passed back to the loop: the member is still written with the details
    // that could be read, and the branch keeps its rows of the table that could not. The error
    // text can therefore stand in sysb_ReturnMsg even when the job returns true.
    if (sfg_OpenLogged(xQuery, {xSelect, byMember(xVIPNo)}, xReadError, sysb_ReturnMsg))
        vip_AddKeyedUpserts(xQuery, xShape, VipColumns::Kinds);
}

void progress(int xDone, const QString &xOf) {
    vip_Note(QStringLiteral("Global Member Download : ") + QString::number(xDone) + QLatin1Char('/') + xOf);
}

} // namespace

bool vipmemda_Members() {
    vip_Note(vip_DownMessage(QStringLiteral("DownLoad ALL members from GLOBAL")));
    bool done = false;
    if (!vipmemda_GetSourceData()) {
        vip_DownFail(QStringLiteral("Source Data not Found"));
    } else if (vipmemda_Write_TargetData()) {
        sysb_Status = QStringLiteral("9");
        done = true;
    } else {
        vip_DownFail(QStringLiteral("Failed to add data"));
    }
    for (Query *q :
         {&gData->remQuery1, &gData->remQuery2, &gData->remQuery3, &gData->remQuery4, &gData->remQuery5})
        q->close();
    return done;
}

bool vipmemda_GetSourceData() {
    // The emptiness test runs only after a successful open. An empty list sets no text here; the
    // entry supplies it.
    return sfg_OpenLogged(gData->remQuery1, {QStringLiteral("SELECT * FROM GSMVIPMembers WITH (NOLOCK) ")},
                          QStringLiteral("SQL Error Reading : GSMVIPMembers"), sysb_ReturnMsg) &&
           !gData->remQuery1.isEmpty();
}

bool vipmemda_Write_TargetData() {
    Query &members = gData->remQuery1;
    const QString n = QString::number(members.recordCount());
    const TVipValueOf values = vip_RowValues(members, VipColumns::Kinds);
    int total = 0;
    int sinceLine = 0;
    // The batch is cleared only here, not in the loop, so each member's batch depends on
    // krv_ExecSQL leaving nothing behind from the one before.
    sfg_ClearSQL();
    for (members.first(); !members.eof(); members.next()) {
        const qint64 vipNo = members.fieldByName(QStringLiteral("VIPNo")).asLargeInt();
        // MemberUpdateDown lacks CO and SourceBranch, so a member the branch already has keeps its
        // own values for both; the single-member download adds the two columns to its list and
        // overwrites them.
        vip_AddUpsert({QStringLiteral("POSVIPMembers"), QStringLiteral("[RECID]"), byMember(vipNo),
                       VipColumns::MemberUpdateDown, byMember(vipNo), VipColumns::MembersDown},
                      values);
        vipmemda_Download_MemberCats(vipNo);
        vipmemda_Download_MemberCards(vipNo);
        vipmemda_Download_MemberDocs(vipNo);
        vipmemda_Download_MemberTxan(vipNo);
        // The members before a refused one stay committed; the rest are not touched.
        if (!gData->krv_ExecSQL(1))
            return false;
        ++total;
        // The counter reaches 100 at every hundredth member and starts again. With 250 members the
        // lines read 100/250 and 200/250, and the closing one 250/250; a rejected member returns
        // before the closing line.
        if (++sinceLine > 99) {
            progress(total, n);
            sinceLine = 0;
        }
    }
    // Nothing is appended between the last member's run and this call, yet its result is what the
    // method returns.
    const bool ran = gData->krv_ExecSQL(1);
    progress(total, n);
    return ran;
}

// A category row is found by member and category code, without the company; CO is then overwritten
// from the head-office row, not from the trigger.
void vipmemda_Download_MemberCats(qint64 xVIPNo) {
    upsertDetails(gData->remQuery2, QStringLiteral("SELECT * FROM GSMVIPMemCats WITH (NOLOCK) "), xVIPNo,
                  QStringLiteral("SQL Error Reading : GSMVIPMemCats"),
                  {QStringLiteral("POSVIPMemCats"),
                   QStringLiteral("RECID"),
                   {QStringLiteral("VIPNo"), QStringLiteral("VIPCatCode")},
                   QStringList{QStringLiteral("CO"), QStringLiteral("VIPCatCode")} + VipColumns::Stamp,
                   VipColumns::MemCats});
}

// The old card number identifies a row of the history. If the branch has old card 100 replaced by
// 200 and head office says 300, that row's NewCardNo becomes 300; CO is not in the update list and
// stays.
void vipmemda_Download_MemberCards(qint64 xVIPNo) {
    upsertDetails(
        gData->remQuery3, QStringLiteral("SELECT * FROM GSMVIPMemCards WITH (NOLOCK) "), xVIPNo,
        QStringLiteral("SQL Error Reading : GSMVIPMemCards "),
        {QStringLiteral("POSVIPMemCards"),
         QStringLiteral("RECID"),
         {QStringLiteral("VIPNo"), QStringLiteral("OldCardNo")},
         QStringList{QStringLiteral("NewCardNo"), QStringLiteral("SourceBranch")} + VipColumns::Stamp,
         VipColumns::MemCards});
}

void vipmemda_Download_MemberDocs(qint64 xVIPNo) {
    upsertDetails(gData->remQuery4, QStringLiteral("SELECT * FROM GSMVIPDocs  WITH (NOLOCK)"), xVIPNo,
                  QStringLiteral("SQL Error Reading : GSMVIPDocs "),
                  {QStringLiteral("POSVIPDocs"), QStringLiteral("[RECID]"), VipColumns::DocKey,
                   VipColumns::DocUpdate, VipColumns::Docs});
}

// Transactions are matched on the same DocKey columns as the documents, so a row is found through
// its document and not by a number of its own.
void vipmemda_Download_MemberTxan(qint64 xVIPNo) {
    upsertDetails(gData->remQuery5, QStringLiteral("SELECT * FROM GSMVIPTxan WITH (NOLOCK) "), xVIPNo,
                  QStringLiteral("SQL Error Reading : GSMVIPTxan "),
                  {QStringLiteral("POSVIPTxan"), QStringLiteral("[RECID]"), VipColumns::DocKey,
                   VipColumns::TxanUpdateDown, VipColumns::Txan});
}
