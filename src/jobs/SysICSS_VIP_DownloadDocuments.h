#pragma once

#include <QString>

// Document download: one loyalty document and the first of its points transactions, from head
// office into this branch's database, kept under the company and branch where it arose. Reads its
// keys from the head-office pass's trigger record as the document upload writes them:
// sysb_StockCode / sysb_LinkCode (the document's company and source branch), sysb_Account (member
// number), sysb_SubAccount (document type), sysb_DocNo; sysb_TxTp names the trigger in every
// message. Writes no new triggers.

// The trigger's keys for the length of one job, and the reason a failed read leaves.
inline QString vipdocdn_CO;
inline QString vipdocdn_Branch;
inline QString vipdocdn_VIPNo;
inline QString vipdocdn_TxTp;
inline QString vipdocdn_DocNo;
inline QString vipdocdn_Message;

// Entry of the head-office-queue job for "VIPVDD". True, with sysb_Status "9", once the branch
// batch committed. False with "[type] - " + the read's reason in sysb_ReturnMsg when the document
// or its transactions cannot be read, or "[type] - Failed to add data" when the branch write
// fails. Closes vQuery1, remQuery1, remQuery2.
bool vipdocdn_Documents();

// Reads the document (remQuery1) and its transactions (remQuery2) at head office. False with
// vipdocdn_Message "GSMVIPDocs Record NOT FOUND" / "GSMVIPTxan Record NOT FOUND" when one is
// missing; false on a database error ("SQL Error Reading : GSMVIPDocs" or "...GSMVIPTxan" + CR +
// message, logged and put into vipdocdn_Message and sysb_ReturnMsg).
bool vipdocdn_GetSourceData();

// Writes the document and the first transaction row in the branch in one transaction, each
// updated where the document's key finds a row and inserted otherwise. True when it committed.
bool vipdocdn_Write_TargetData();
