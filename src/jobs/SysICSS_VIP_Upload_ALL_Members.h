#pragma once

#include <QtGlobal>

// Full member upload: every member of the branch database, of every company, to head office,
// each with its categories, card history, documents and points transactions. Nothing is
// deleted: every row is updated where head office has it and inserted otherwise. Each member is
// committed in its own head-office transaction; a member that head office rejects is reported by
// the batch runner and the walk goes on. Reads only sysh_TxTp (in every message); writes no new
// triggers.

// Entry of the branch-queue job for "VIPBUM". True, with sysh_Status "9", once every member was
// walked. False when the branch holds no member or cannot be read ("[type] - Source Data not
// Found" in sysh_ReturnMsg). Closes vQuery1..vQuery5.
bool vipmemua_Members();

// Reads every branch member into vQuery1. False when there is none, or on a database error
// ("SQL Error Reading : POSVIPMembers" + CR + message, logged and put into sysh_ReturnMsg).
bool vipmemua_GetSourceData();

// For each member: its statements in a batch of their own, run at head office (rem_ExecSQL)
// whatever became of the previous member; a progress line after every hundredth member and
// closing lines at the end. True once all members were walked.
bool vipmemua_Write_TargetData();

// Append the update-or-insert statements of member xVIPNo's categories (keyed by VIPCatCode),
// cards (OldCardNo), documents and transactions (the five document columns). A detail table
// that cannot be read is reported in the error dialog ("999999") and adds nothing. True.
bool vipmemua_Update_MemberCats(qint64 xVIPNo);
bool vipmemua_Update_MemberCards(qint64 xVIPNo);
bool vipmemua_Update_MemberDocs(qint64 xVIPNo);
bool vipmemua_Update_MemberTxan(qint64 xVIPNo);
