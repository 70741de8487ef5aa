#pragma once

#include <QString>

// Points redemption upload: one "POSVRR" transaction row from the branch to head office, then a
// points redemption download trigger ("VIPVRX") for every other active store. Reads its keys
// from the branch pass's trigger record: sysh_Account (the member number), sysh_DocNo (the
// redemption's document number), sysh_TxTp (in the write failure), sysh_CO / sysh_Branch (the
// originating store). Points and DrCr are copied as they are.

// The job's copies of the trigger's keys, the transaction type it looks up and writes (always
// "POSVRR"), and its own failure text.
inline QString vipvrrup_VIPNo;
inline QString vipvrrup_DocNo;
inline QString vipvrrup_TxTp;
inline QString vipvrrup_ReturnMsg;

// Entry of the branch-queue job for "VIPVRR". The row and the store triggers are one head-office
// transaction; true, with sysh_Status "9", once it committed. False, head office unchanged, when
// the branch row is missing or cannot be read (the read step's text in sysh_ReturnMsg), when the
// write or the commit fails ("[type] - Failed to add data"), or when the store triggers fail
// (svrtrig_FanOut's reason).
// Closes vQuery1, remQuery1 and remQuery2.
bool vipvrrup_RedeemPoints();

// Opens the branch's POSVIPTxan row of the member, "POSVRR" and the document in vQuery1 (the first
// row is used). False when there is none ("[POSVRR] - Document No.: " + number + " NOT FOUND" in
// vipvrrup_ReturnMsg) or on a database error ("SQL Error on Table: POSVIPTxan :-" CR + message in
// vipvrrup_ReturnMsg, no dialog).
bool vipvrrup_GetSourceData();

// Updates head office's GSMVIPTxan row of the member, "POSVRR" and the document from the branch
// row, or inserts it (rem_ExecSQL). True when it ran.
bool vipvrrup_Write_TargetData();

// One pending "VIPVRX" trigger (member, document, StockCode "POSVRR") at head office for every
// other active store, once (svrtrig_Write_BranchTriggers).
bool vipvrrup_Write_BranchTriggers();
