#pragma once

#include <QString>

// Push notices: a member's pending device notice requests (POSVIPDeviceTriggers, Status "0")
// copied from the branch into the head-office table of the same name, then marked passed on
// ("9") in the branch. Reads sysh_CO, sysh_Account and sysh_TxTp; writes no new triggers.

// The trigger's keys as the job uses them: company, member number, transaction type.
inline QString vipPush_CO;
inline QString vipPush_VIPNo;
inline QString vipPush_TxTp;

// Entry of the branch-queue job for every type beginning "VIPPU". True, with sysh_Status "9",
// once the requests are at head office and marked in the branch. False when the member has no
// pending request or it cannot be read ("[type] - Source Data not Found: " in sysh_ReturnMsg),
// when the head-office insert fails ("[type] - Failed to add data"), or when the branch marking
// fails (sysh_ReturnMsg as it was). Closes vQuery1.
bool vipPush_Documents();

// Reads the member's pending requests of the company into vQuery1. False when there is none, or
// on a database error ("SQL Error Reading : POSVIPDeviceTriggers: " + CR + message, logged and
// put into sysh_ReturnMsg).
bool vipPush_GetSourceData();

// Inserts every request read into head office in one transaction, each text cut to the width of
// its column, but for a request head office already holds with the same request columns (company,
// branch, action, type, member, title, description, parameters and request stamp): a run that
// ended between the copy and the marking copied it already. True when it committed.
bool vipPush_Write_TargetData();

// Marks "9" in the branch, in one transaction, the pending requests that were read (and copied),
// each found by the values of all its copied columns; a request made since the read stays pending
// for a later trigger unless it repeats a copied one in every column. True when it committed.
bool vipPush_Write_BranchUpdate();
