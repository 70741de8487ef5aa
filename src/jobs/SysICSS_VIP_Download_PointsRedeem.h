#pragma once

#include <QString>

// Points redemption download: one "POSVRR" transaction row, uploaded by another store, from head
// office into this branch's POSVIPTxan. Reads its keys from the head-office pass's trigger
// record: sysb_Account (the member number), sysb_DocNo (the redemption's document number),
// sysb_TxTp (in every message). The trigger's StockCode is not read. Writes no new triggers.

// The job's copies of the trigger's keys, the transaction type it looks up (always "POSVRR"),
// and its own failure text.
inline QString vipvrrdn_VIPNo;
inline QString vipvrrdn_DocNo;
inline QString vipvrrdn_TxTp;
inline QString vipvrrdn_ReturnMsg;

// Entry of the head-office-queue job for "VIPVRX". True, with sysb_Status "9", once the branch
// write committed. False when the head-office row is missing ("[POSVRR] - Document No.: " +
// number + " NOT FOUND" in sysb_ReturnMsg), cannot be read (error dialog; sysb_ReturnMsg empty),
// or the branch write fails ("[type] - Failed to download data"). Closes vQuery1, remQuery1 and
// remQuery2.
bool vipvrrdn_Down_RedeemPoints();

// Opens head office's GSMVIPTxan row of the member, "POSVRR" and the document in remQuery1 (the
// first row is used). False when there is none (the NOT FOUND text in vipvrrdn_ReturnMsg) or on a
// database error (error dialog "999999", "SQL Error on Table: GSMVIPTxan :-" CR + message;
// "SQL Error on Table: GSMVIPTxan" in vipvrrdn_ReturnMsg).
bool vipvrrdn_GetSourceData();

// Updates the branch's POSVIPTxan row of the member, "POSVRR" and the document from the
// head-office row, or inserts it, in one branch transaction. True when it committed.
bool vipvrrdn_Write_TargetData();
