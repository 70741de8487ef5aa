/*
 * Builds the WHERE lines that divide SVRTrig between the two queues. The head-office filter
 * subtracts codes read from sicssVIP_LOCAL_Jobs at each call, so the jobs must be installed before
 * a queue is read.
 */
#include "queue/SysQueueSelect.h"

#include "db/SqlValues.h"
#include "queue/SysICSSVIPJobTable.h"

QStringList sicssVIP_BranchCodes() {
    QStringList codes;
    for (const TLocalJob &job : sicssVIP_LOCAL_Jobs)
        codes += job.test.match == TTxTpMatch::Exact ? QStringList{job.test.code} : job.prefixCodes;
    return codes;
}

QStringList sicssVIP_HQ_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    QStringList where{QStringLiteral(" WHERE [CO] = ") + QuotedStr(xCO),
                      QStringLiteral("   AND [Branch] = ") + QuotedStr(xBranch),
                      QStringLiteral("   AND [Status] = ") + QuotedStr(xStatus)};
    const QStringList branchCodes = sicssVIP_BranchCodes();
    // NOT IN with an empty list is invalid SQL, so the line is left out when there are no codes.
    if (!branchCodes.isEmpty())
        where << QStringLiteral("   AND [TxTp] NOT IN(") + QuotedStrArray(branchCodes) + QLatin1Char(')');
    // The parentheses are needed because AND binds tighter than OR: without them a GSMV row of
    // another company or status would be selected too.
    return where << QStringLiteral("   AND ( [TxTp] LIKE ") + QuotedStr(QStringLiteral("%VIP%"))
                 << QStringLiteral("    OR [TxTp] LIKE ") + QuotedStr(QStringLiteral("%GSMV%")) + QLatin1Char(')');
}

QStringList sicssVIP_LOCAL_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    return {QStringLiteral(" WHERE [CO] = ") + QuotedStr(xCO),
            QStringLiteral("   AND [Branch] = ") + QuotedStr(xBranch),
            QStringLiteral("   AND [Status] = ") + QuotedStr(xStatus),
            QStringLiteral("   AND [TxTp] LIKE ") + QuotedStr(QStringLiteral("%VIP%"))};
}
