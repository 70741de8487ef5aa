/*
 * Copies one item redemption from the branch to head office in four parts, then announces it to
 * the other stores. The read leaves one query open per part: header, lines, points transaction and
 * document summary. The held check and the insert builders take their values from those open rows,
 * so the read must come first and the closing last. Writing and announcing share one transaction,
 * and a redemption already held skips the write but is still announced.
 */
#include "jobs/SysICSS_VIP_UploadItemRedeem.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipHeldRow.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "jobs/VipStatements.h"
#include "queue/SysSvrTrig.h"
#include "queue/SysTrigRecords.h"

using namespace SysICSS_VIP_UploadItemRedeem;

namespace {

const QString kUnit = QStringLiteral("SysICSS_VIP_UploadItemRedeem");

// The four branch queries, closed however the job ends (a read error passes on through it).
struct TSourceQueries {
    // Some of these may be closed already or never opened: if the header is missing, readSource
    // has closed vQuery1 and the other three were not read in this run.
    ~TSourceQueries() {
        for (Query *q : {&gData->vQuery1, &gData->vQuery2, &gData->vQuery3, &gData->vQuery4})
            q->close();
    }
};

// Opens one source read; false, with xNotFound + "POSVRI] " + the document number in
// vipvri_ReturnMsg and the query closed, when it finds no row.
bool readSource(Query &xQuery, const TQueryLines &xSQL, const QString &xTable, const QString &xNotFound) {
    // No result is tested here because a database error leaves by exception; the emptiness test
    // below is reached only after a successful open.
    sfg_OpenReported(xQuery, xSQL, QStringLiteral("SQL Error on Table: ") + xTable + QStringLiteral(" :-"),
                     kUnit, QStringLiteral("vipvri_GetSourceData"));
    if (!xQuery.isEmpty())
        return true;
    // xNotFound ends with an open bracket that this line closes: document 1001 gives "Redeem
    // Document Header Not Found : [POSVRI] 1001".
    vipvri_ReturnMsg = xNotFound + vipvri_TxTp + QStringLiteral("] ") + vipvri_DocNo;
    xQuery.close();
    return false;
}

} // namespace

bool vipvri_UploadRedeemItems() {
    vipvri_VIPNo = sysh_Account;
    vipvri_DocNo = sysh_DocNo;
    // Fixed here and not taken from sysh_TxTp, which holds the type of the trigger; the four
    // source tables are searched with this value.
    vipvri_TxTp = QStringLiteral("POSVRI");
    vipvri_ReturnMsg.clear();
    // Declared before the first read so that its destructor covers each return below as well as an
    // exception.
    const TSourceQueries closeAtEnd;

    if (!vipvri_GetSourceData()) {
        vip_Note(vipvri_ReturnMsg);
        sysh_ReturnMsg = vipvri_ReturnMsg;
        return false;
    }
    // The redemption and its announcement reach head office together or not at all.
    const auto writeUnlessHeld = [] {
        // Asked within the transaction step. Answering true without writing lets the steps go on
        // to the announcement, which an earlier run may not have completed.
        if (!vipvri_Held_AtHeadOffice())
            return vipvri_Write_TargetData();
        vip_Note(vip_UpMessage(QStringLiteral("Already at head office: announcing it to the other stores")));
        return true;
    };
    const auto announce = [] {
        if (vipvri_Write_BranchTriggers())
            return true;
        // The fan-out logged its reason.
        vipvri_ReturnMsg = sysh_ReturnMsg;
        // Only the trigger's message gets the closing blank; vipvri_ReturnMsg keeps the reason as
        // the fan-out gave it.
        sysh_ReturnMsg = vipvri_ReturnMsg + QLatin1Char(' ');
        return false;
    };
    const auto fail = [](const QString &xText) {
        // This call puts the finished message into sysh_ReturnMsg, so it has to run before the
        // copy on the next line.
        vip_UpFail(xText);
        vipvri_ReturnMsg = sysh_ReturnMsg;
        return false;
    };
    if (!vip_StepsInOneTransaction(
            &TgData::rem_Transaction,
            {{writeUnlessHeld, QStringLiteral("Failed to add data")}, {announce, QString()}},
            QStringLiteral("Failed to add data"), fail))
        return false;
    // Set only after the steps and the commit have succeeded; on the failing paths the status is
    // left as it was.
    sysh_Status = QStringLiteral("9");
    return true;
}

bool vipvri_GetSourceData() {
    // The stock document tables are searched by company, branch, type and number.
    const auto byDocument = [](const QString &xTable) {
        return TQueryLines{QStringLiteral("SELECT * FROM ") + xTable + QStringLiteral(" WITH (NOLOCK) "),
                           vip_Condition({{QStringLiteral(" WHERE [CO] = "), sysh_CO}}),
                           vip_Condition({{QStringLiteral(" AND [Branch] = "), sysh_Branch}}),
                           vip_Condition({{QStringLiteral(" AND [TxTp] = "), vipvri_TxTp}}),
                           vip_Condition({{QStringLiteral(" AND [DocNo] = "), vipvri_DocNo}})};
    };
    // The loyalty tables are searched by member, type and number, without company or branch.
    const auto byMember = [](const QString &xTable) {
        return TQueryLines{QStringLiteral("SELECT * FROM ") + xTable + QStringLiteral(" WITH (NOLOCK) "),
                           vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), vipvri_VIPNo}}),
                           vip_Condition({{QStringLiteral("   AND [TxTp] = "), vipvri_TxTp}}),
                           vip_Condition({{QStringLiteral("   AND [DocNo] = "), vipvri_DocNo}})};
    };
    // The chain stops at the first part without a row, so the reason kept is that of the earliest
    // missing part.
    return readSource(gData->vQuery1, byDocument(QStringLiteral("DOCHeader")), QStringLiteral("DOCHeader"),
                      QStringLiteral("Redeem Document Header Not Found : [")) &&
           readSource(gData->vQuery2, byDocument(QStringLiteral("DOCDetails")), QStringLiteral("DOCDetails"),
                      QStringLiteral("Redeem Document Details Not Found : [")) &&
           readSource(gData->vQuery3, byMember(QStringLiteral("POSVIPTxan")), QStringLiteral("POSVIPTxan"),
                      QStringLiteral("Redeem Txans Details Not Found : [")) &&
           readSource(gData->vQuery4, byMember(QStringLiteral("POSVIPDocs")), QStringLiteral("POSVIPDocs"),
                      QStringLiteral("Redeem VIP Documents Not Found : ["));
}

bool vipvri_Held_AtHeadOffice() {
    // Both tests use remQuery1 one after the other, and the second runs only if the header was
    // found. Lines and summary are not tested, since they are committed together with these two.
    return vip_RowHeld(gData->remQuery1, QStringLiteral("DOCHeader"),
                       {QStringLiteral("CO"), QStringLiteral("Branch"), QStringLiteral("TxTp"),
                        QStringLiteral("DocNo")},
                       vip_RowValues(gData->vQuery1, VipColumns::DocHeaderKinds)) &&
           vip_RowHeld(gData->remQuery1, QStringLiteral("GSMVIPTxan"), VipColumns::DocKey,
                       vip_RowValues(gData->vQuery3, VipColumns::Kinds));
}

bool vipvri_Write_TargetData() {
    sfg_ClearSQL();
    vipvri_Write_DOCHeader();
    vipvri_Write_DOCDetails();
    vipvri_Write_POSVIPTxan();
    vipvri_Write_POSVIPDocs();
    return gData->rem_ExecSQL(1);
}

// Uses the row vQuery1 has stood on since the read; there is no first() here, so code that moves
// this query earlier would change what is written.
void vipvri_Write_DOCHeader() {
    vip_AddInsert(QStringLiteral("DOCHeader"), vip_ColumnList(VipColumns::DocHeaderColumns),
                  vip_RowValues(gData->vQuery1, VipColumns::DocHeaderKinds));
}

// Column text and value source are prepared once, then each line adds its own insert. A redemption
// with three lines makes a batch of six: header, three lines, transaction and summary.
void vipvri_Write_DOCDetails() {
    Query &lines = gData->vQuery2;
    const QString columns = vip_ColumnList(VipColumns::DocDetailsColumns);
    const TVipValueOf values = vip_RowValues(lines, VipColumns::DocDetailsKinds);
    for (lines.first(); !lines.eof(); lines.next())
        vip_AddInsert(QStringLiteral("DOCDetails"), columns, values);
}

void vipvri_Write_POSVIPTxan() {
    vip_AddInsert(QStringLiteral("GSMVIPTxan"), VipColumns::Txan,
                  vip_RowValues(gData->vQuery3, VipColumns::Kinds));
}

void vipvri_Write_POSVIPDocs() {
    vip_AddInsert(QStringLiteral("GSMVIPDocs"), VipColumns::DocsRedeem,
                  vip_RowValues(gData->vQuery4, VipColumns::Kinds));
}

bool vipvri_Write_BranchTriggers() {
    return svrtrig_Write_BranchTriggers(QStringLiteral("GSMVRI"), vipvri_VIPNo, vipvri_DocNo, QString(),
                                        QStringLiteral("vipvri_Write_BranchTriggers"));
}
