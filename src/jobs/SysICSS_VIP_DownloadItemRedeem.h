#pragma once

#include <QString>

// Item redemption download: the points transaction and document summary of an item redemption
// that another store uploaded, taken from head office into this branch's database (the stock
// document stays at head office). Reads its keys from the head-office pass's trigger record:
// sysb_Account (the member number), sysb_DocNo (the document number), sysb_TxTp (in the
// messages). Leaves sysb_Status alone.

// The job's own fields. The upload unit has fields of the same names; each unit keeps its own.
namespace SysICSS_VIP_DownloadItemRedeem {
inline QString vipvri_VIPNo;
inline QString vipvri_DocNo;
inline QString vipvri_TxTp; // the redemption's document type, always "POSVRI"
inline QString vipvri_ReturnMsg;
} // namespace SysICSS_VIP_DownloadItemRedeem

// Entry of the head-office-queue job for "GSMVRI". True once the branch batch committed, or at
// once when the branch already holds the transaction (the same announcement taken earlier, or
// sent twice because its upload ran again). False
// when head office has no such transaction ("[type] - No GSM Transactions Found " in
// sysb_ReturnMsg, logged without the trailing blank) or the branch batch is rolled back ("[type] -
// Failed to Write Local Transactions Found"). A database error while reading head office passes
// on after the error dialog.
bool vipvri_Download_RedeemItems();

// Reads the head-office transaction (remQuery1) and document summary (remQuery2) of the member
// and document. False, with remQuery1 closed, when there is no transaction; the summary may be
// missing. A database error is shown in the error dialog ("999999", "SQL Error on Table:
// <table> :-" CR + message) and passes on.
bool vipvri_Download_SourceData();

// True when the branch holds a points transaction with the company, source branch, member, type
// and document number of the head-office transaction read. A database error passes on.
bool vipvri_Held_InBranch();

// Empties the batch, appends the transaction insert and, when head office has one, the summary
// insert (first rows only; a missing summary is never written as an empty row), and runs the
// batch on the branch database in one transaction. The inserts test nothing. True when it
// committed.
bool vipvri_Download_TargetData();

// Each appends its plain insert to the batch: POSVIPTxan from remQuery1's row, POSVIPDocs from
// remQuery2's row.
void vipvri_Write_GSMVIPTxan();
void vipvri_Write_GSMVIPDocs();
