/*
 * Builds the SQL that finds and writes one loyalty document, and logs its key. The source read and
 * the stand-alone condition both come from keyLines, so they select by the same five columns,
 * while the upsert takes its condition from the caller and is only appended to the statement
 * batch.
 */
#include "jobs/VipDocuments.h"

#include "base/SysServerUtils.h"
#include "jobs/VipColumns.h"

namespace {

// Each line begins with its own blank, so they can be joined with nothing between them. An empty
// key value still gets its line, so the condition never widens.
TQueryLines keyLines(const TVipDocKey &xKey) {
    return {vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), xKey.VIPNo}}),
            vip_Condition({{QStringLiteral(" AND [TxTp] = "), xKey.TxTp}}),
            vip_Condition({{QStringLiteral(" AND [DocNo] = "), xKey.DocNo}}),
            vip_Condition({{QStringLiteral(" AND [CO] = "), xKey.CO}}),
            vip_Condition({{QStringLiteral(" AND [SourceBranch] = "), xKey.SourceBranch}})};
}

} // namespace

void vip_LogDocKey(const QString &xTrigTxTp, const TVipDocKey &xKey) {
    const QString head = QLatin1Char('[') + xTrigTxTp + QStringLiteral("] - ");
    syss_WriteMemo(head + QStringLiteral("VIPNo: ") + xKey.VIPNo, lmtInformation, ldNone);
    syss_WriteMemo(head + QStringLiteral("TxTp: ") + xKey.TxTp, lmtInformation, ldNone);
    syss_WriteMemo(head + QStringLiteral("DocNo: ") + xKey.DocNo, lmtInformation, ldNone);
    syss_WriteMemo(head + QStringLiteral("Company: ") + xKey.CO, lmtInformation, ldNone);
    syss_WriteMemo(head + QStringLiteral("Branch: ") + xKey.SourceBranch, lmtInformation, ldNone);
}

TQueryLines vip_DocSourceSQL(const QString &xTable, const TVipDocKey &xKey) {
    return TQueryLines{QStringLiteral("SELECT * FROM ") + xTable + QStringLiteral(" WITH (NOLOCK)")} +
           keyLines(xKey);
}

TSqlStatement vip_DocKeyCondition(const TVipDocKey &xKey) {
    return keyLines(xKey).joined(u"");
}

void vip_AddDocUpsert(const QString &xTable, const QString &xIdColumn, const TSqlStatement &xCondition,
                      const TVipValueOf &xValueOf) {
    // The insert lists the five key columns though the update does not, so xValueOf must answer
    // for them too, with values that agree with xCondition.
    vip_AddUpsert({xTable, xIdColumn, xCondition, VipColumns::DocUpdate, xCondition, VipColumns::Docs},
                  xValueOf);
}
