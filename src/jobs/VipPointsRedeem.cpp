/*
 * Builds the statements that read and upsert a points redemption row, and the text for one not
 * found. Select and upsert take their condition from the same three parts, so both match a row
 * alike. Nothing runs here: the caller gets the statements back.
 */
#include "jobs/VipPointsRedeem.h"

#include "jobs/VipColumns.h"

namespace {

// The condition's three parts, each a line of the select.
TQueryLines conditionLines(const QString &xVIPNo, const QString &xTxTp, const QString &xDocNo) {
    return {vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), xVIPNo}}),
            vip_Condition({{QStringLiteral(" AND [TxTp] = "), xTxTp}}),
            vip_Condition({{QStringLiteral(" AND [DocNo] = "), xDocNo}})};
}

TSqlStatement condition(const QString &xVIPNo, const QString &xTxTp, const QString &xDocNo) {
    return conditionLines(xVIPNo, xTxTp, xDocNo).joined(u"");
}

} // namespace

TQueryLines vip_RedeemSelect(const QString &xTable, const QString &xVIPNo, const QString &xTxTp,
                             const QString &xDocNo) {
    return TQueryLines{QStringLiteral("SELECT * FROM ") + xTable + QStringLiteral(" WITH (NOLOCK)")} +
           conditionLines(xVIPNo, xTxTp, xDocNo);
}

TSqlStatement vip_RedeemUpsertSQL(const QString &xTable, const QString &xIdColumn, const QString &xVIPNo,
                                  const QString &xTxTp, const QString &xDocNo, const TVipValueOf &xValueOf) {
    const TSqlStatement key = condition(xVIPNo, xTxTp, xDocNo);
    // The insert reuses the eleven values the update read and asks xValueOf only for VIPNo, TxTp
    // and DocNo; these must equal the key arguments, or a repeat would not find the row it
    // inserted.
    return vip_UpsertSQL({xTable, xIdColumn, key, VipColumns::TxanRedeemUpdate, key, VipColumns::Txan},
                         xValueOf);
}

QString vip_RedeemNotFound(const QString &xTxTp, const QString &xDocNo) {
    return QLatin1Char('[') + xTxTp + QStringLiteral("] - Document No.: ") + xDocNo +
           QStringLiteral(" NOT FOUND");
}
