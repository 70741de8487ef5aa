#pragma once

#include "db/platform/QueryLines.h"
#include "jobs/VipStatements.h"

#include <QString>
#include <QStringList>

// What the document jobs share: one loyalty document and its transaction rows, found by the five
// key values a trigger carries.

// The key of a document as its trigger gives it; every value is written as quoted text.
struct TVipDocKey {
    QString VIPNo;
    QString TxTp;
    QString DocNo;
    QString CO;
    QString SourceBranch;
};

// The five log lines of a document trigger: "[" + xTrigTxTp + "] - VIPNo: " + member number, then
// "TxTp: ", "DocNo: ", "Company: " and "Branch: " alike (lmtInformation, ldNone).
void vip_LogDocKey(const QString &xTrigTxTp, const TVipDocKey &xKey);

// The lines of a read of xTable by the key: "SELECT * FROM " + xTable + " WITH (NOLOCK)", then
// " WHERE [VIPNo] = v", " AND [TxTp] = v", " AND [DocNo] = v", " AND [CO] = v",
// " AND [SourceBranch] = v".
TQueryLines vip_DocSourceSQL(const QString &xTable, const TVipDocKey &xKey);

// The key's condition as one text: the condition lines of vip_DocSourceSQL joined.
TSqlStatement vip_DocKeyCondition(const TVipDocKey &xKey);

// Update-or-insert of a document row into xTable (GSMVIPDocs or POSVIPDocs): the existence test
// selects xIdColumn as the statement spells it; an existing row has every column but the five
// key columns overwritten; otherwise all nineteen columns are inserted. Both the test and the
// update use xCondition; the values come from xValueOf. Appended to the statement batch as
// vip_AddUpsert appends.
void vip_AddDocUpsert(const QString &xTable, const QString &xIdColumn, const TSqlStatement &xCondition,
                      const TVipValueOf &xValueOf);
