/*
 * Builds the row selection of both queues from one shared test on company, branch and status. The
 * head-office selection then leaves out the codes served by the branch job table, read afresh on
 * each call, so that table must be filled beforehand.
 */
#include "queue/SysQueueSelect.h"

#include "db/SqlValues.h"
#include "queue/SysICSSVIPJobTable.h"

QStringList sicssVIP_BranchCodes() {
    QStringList codes;
    // NOT IN compares whole codes, so a prefix row gives its prefixCodes: "VIPVM" alone would not
    // exclude a longer type that begins with it.
    for (const TLocalJob &job : sicssVIP_LOCAL_Jobs)
        codes += job.test.match == TTxTpMatch::Exact ? QStringList{job.test.code} : job.prefixCodes;
    return codes;
}

namespace {

// The lines that pick a company's, a branch's and a status's triggers.
TQueryLines rowAndStatus(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    return {TSqlStatement(QStringLiteral(" WHERE [CO] = ")) << TSqlValue::text(xCO),
            TSqlStatement(QStringLiteral("   AND [Branch] = ")) << TSqlValue::text(xBranch),
            TSqlStatement(QStringLiteral("   AND [Status] = ")) << TSqlValue::text(xStatus)};
}

} // namespace

TQueryLines sicssVIP_HQ_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    TQueryLines where = rowAndStatus(xCO, xBranch, xStatus);
    const QStringList branchCodes = sicssVIP_BranchCodes();
    // An empty NOT IN() is a syntax error in SQL, so without branch codes the line is dropped.
    if (!branchCodes.isEmpty())
        where << QStringLiteral("   AND [TxTp] NOT IN(") + QuotedStrArray(branchCodes) + QLatin1Char(')');
    // Without the parentheses AND would bind first, and a GSMV type would match for any company,
    // branch or status.
    return where << QStringLiteral("   AND ( [TxTp] LIKE ") + QuotedStr(QStringLiteral("%VIP%"))
                 << QStringLiteral("    OR [TxTp] LIKE ") + QuotedStr(QStringLiteral("%GSMV%")) +
                        QLatin1Char(')');
}

TQueryLines sicssVIP_LOCAL_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    return rowAndStatus(xCO, xBranch, xStatus)
           << QStringLiteral("   AND [TxTp] LIKE ") + QuotedStr(QStringLiteral("%VIP%"));
}
