#pragma once

#include <QtGlobal>

// Full member upload: every member of the branch database, of every company, to head office,
// each with its categories, card history, documents and points transactions. Nothing is
// deleted: every row is updated where head office has it and inserted otherwise. Each member is
// committed in its own head-office transaction; a member that head office rejects is reported by
// the batch runner, named in the log, and the walk goes on. Reads only sysh_TxTp (in every
// message); writes no new triggers.

// Entry of the branch-queue job for "VIPBUM". True, with sysh_Status "9", once every member went
// up. False when the branch holds no member or cannot be read ("[type] - Source Data not Found" in
// sysh_ReturnMsg), or when members were left out ("[type] - Failed to add data: " + count + " of "
// + total + " members refused"; those that went up stay). Closes vQuery1..vQuery5.
bool vipmemua_Members();

// Reads every branch member into vQuery1. False when there is none, or on a database error
// ("SQL Error Reading : POSVIPMembers" + CR + message, logged and put into sysh_ReturnMsg).
bool vipmemua_GetSourceData();

// For each member: its statements in a batch of their own, run at head office (rem_ExecSQL)
// whatever became of the previous member; a member whose rows cannot be read or that head office
// refuses is logged with its number. A progress line after every hundredth member and closing
// lines at the end. True when every member went up; false with the count of those refused in
// sysh_ReturnMsg, or at once on a transient error (the upload runs again at a later pass).
bool vipmemua_Write_TargetData();

// Append the update-or-insert statements of member xVIPNo's categories (keyed by VIPCatCode),
// cards (OldCardNo), documents and transactions (the five document columns). A detail table
// that cannot be read is reported in the error dialog ("999999"), adds nothing and answers false.
bool vipmemua_Update_MemberCats(qint64 xVIPNo);
bool vipmemua_Update_MemberCards(qint64 xVIPNo);
bool vipmemua_Update_MemberDocs(qint64 xVIPNo);
bool vipmemua_Update_MemberTxan(qint64 xVIPNo);
