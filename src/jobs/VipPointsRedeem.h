#pragma once

#include "db/platform/QueryLines.h"
#include "jobs/VipStatements.h"

#include <QString>
#include <QStringList>

// The points-redemption transaction row as the upload and the download find and write it, on
// either side: one row of a transaction table keyed by member number, transaction type and
// document number only (not by company and source branch, as documents are).

// The transaction type of every points redemption.
inline const QString kVipRedeemTxTp = QStringLiteral("POSVRR");

// The lines that read the row from xTable: "SELECT * FROM " + xTable + " WITH (NOLOCK)",
// " WHERE [VIPNo] = " + n, " AND [TxTp] = " + t, " AND [DocNo] = " + d (values quoted).
TQueryLines vip_RedeemSelect(const QString &xTable, const QString &xVIPNo, const QString &xTxTp,
                             const QString &xDocNo);

// Update-or-insert of the row in xTable: the existence test selects xIdColumn (as spelt) under the
// condition of the select's lines; the update assigns every column but the three key columns
// under the same condition; the insert writes all fourteen transaction columns. Every value
// comes from xValueOf.
TSqlStatement vip_RedeemUpsertSQL(const QString &xTable, const QString &xIdColumn, const QString &xVIPNo,
                                  const QString &xTxTp, const QString &xDocNo, const TVipValueOf &xValueOf);

// "[" + xTxTp + "] - Document No.: " + xDocNo + " NOT FOUND".
QString vip_RedeemNotFound(const QString &xTxTp, const QString &xDocNo);
