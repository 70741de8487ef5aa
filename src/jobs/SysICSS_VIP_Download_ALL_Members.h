#pragma once

#include <QtGlobal>

// Full member download: every head-office member, of every company, into this branch's
// database, each with its categories, card history, documents and points transactions. Nothing
// is deleted: every row is updated where the branch has it and inserted otherwise. Each member
// is committed in its own branch transaction; the first member the branch rejects ends the run,
// the members before it staying committed. Reads only sysb_TxTp (in every message); writes no new
// triggers.

// Entry of the head-office-queue job for "VIPALM". True, with sysb_Status "9", once every member
// committed. False when head office holds no member or cannot be read ("[type] - Source Data not
// Found" in sysb_ReturnMsg) or a member's batch failed ("[type] - Failed to add data").
// Closes remQuery1..remQuery5.
bool vipmemda_Members();

// Reads every head-office member into remQuery1. False when there is none, or on a database
// error ("SQL Error Reading : GSMVIPMembers" + CR + message, logged and put into sysb_ReturnMsg).
bool vipmemda_GetSourceData();

// For each member: its statements run in the branch (krv_ExecSQL) as one transaction; stops with
// false at the first that fails. A progress line after every hundredth member and a closing line.
bool vipmemda_Write_TargetData();

// Append the update-or-insert statements of member xVIPNo's categories (keyed by VIPCatCode),
// cards (OldCardNo), documents and transactions (the five document columns), every value from
// head office. A detail table that cannot be read is logged with its read error text (also left
// in sysb_ReturnMsg) and adds nothing.
void vipmemda_Download_MemberCats(qint64 xVIPNo);
void vipmemda_Download_MemberCards(qint64 xVIPNo);
void vipmemda_Download_MemberDocs(qint64 xVIPNo);
void vipmemda_Download_MemberTxan(qint64 xVIPNo);
