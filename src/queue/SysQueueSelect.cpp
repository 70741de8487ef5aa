#include "queue/SysQueueSelect.h"

#include "db/SqlValues.h"

QStringList sicssVIP_HQ_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    const QStringList branchCodes{QStringLiteral("VIPVMA"), QStringLiteral("VIPVMU"),
                                  QStringLiteral("VIPVMD"), QStringLiteral("VIPVDC"),
                                  QStringLiteral("VIPPUS"), QStringLiteral("VIPVRR"),
                                  QStringLiteral("VIPBUM")};
    return {QStringLiteral(" WHERE [CO] = ") + QuotedStr(xCO),
            QStringLiteral("   AND [Branch] = ") + QuotedStr(xBranch),
            QStringLiteral("   AND [Status] = ") + QuotedStr(xStatus),
            QStringLiteral("   AND [TxTp] NOT IN(") + QuotedStrArray(branchCodes) + QLatin1Char(')'),
            QStringLiteral("   AND ( [TxTp] LIKE ") + QuotedStr(QStringLiteral("%VIP%")),
            QStringLiteral("    OR [TxTp] LIKE ") + QuotedStr(QStringLiteral("%GSMV%")) + QLatin1Char(')')};
}

QStringList sicssVIP_LOCAL_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus) {
    return {QStringLiteral(" WHERE [CO] = ") + QuotedStr(xCO),
            QStringLiteral("   AND [Branch] = ") + QuotedStr(xBranch),
            QStringLiteral("   AND [Status] = ") + QuotedStr(xStatus),
            QStringLiteral("   AND [TxTp] LIKE ") + QuotedStr(QStringLiteral("%VIP%"))};
}
