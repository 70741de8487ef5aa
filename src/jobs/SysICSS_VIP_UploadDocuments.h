#pragma once

#include <QString>

// Document upload: one loyalty document with its points transactions, from the branch database
// to head office, then a document download trigger ("VIPVDD") for every other active store. Reads
// its keys from the branch pass's trigger record: sysh_CO / sysh_Branch (the document's company
// and source branch), sysh_Account (member number), sysh_SubAccount (document type), sysh_DocNo;
// sysh_TxTp names the trigger in every message.

// The trigger's keys for the length of one job, and the reason the read leaves when a row is
// missing.
inline QString vipdocup_CO;
inline QString vipdocup_Branch;
inline QString vipdocup_VIPNo;
inline QString vipdocup_TxTp;
inline QString vipdocup_DocNo;
inline QString vipdocup_ReturnMsg;

// Entry of the branch-queue job for "VIPVDC". The document and the store triggers are one
// head-office transaction; true, with sysh_Status "9", once it committed. False, head office
// unchanged, when the document or its transactions cannot be read ("[type] - Source Data not
// Found: " + reason in sysh_ReturnMsg), when a write or the commit fails ("[type] - Failed to add
// data"), or when the store triggers fail (svrtrig_FanOut's reason). Closes vQuery1, vQuery2.
bool vipdocup_Documents();

// Reads the document (vQuery1) and its transactions (vQuery2) in the branch. False with
// vipdocup_ReturnMsg "POSVIPDocs Record NOT FOUND" / " - POSVIPTxan Record NOT FOUND" when one is
// missing; false on a database error ("SQL Error Reading : POSVIPDocs: " or "...POSVIPTxan: " + CR
// + message, logged and put into sysh_ReturnMsg).
bool vipdocup_GetSourceData();

// Writes the document and every transaction row at head office (rem_ExecSQL), each updated where
// the document's key finds a row and inserted otherwise. True when it ran.
bool vipdocup_Write_TargetData();

// One pending "VIPVDD" trigger for every other active store at head office, once
// (svrtrig_FanOut, whose failures it shares).
bool vipdocup_Write_BranchTriggers();
