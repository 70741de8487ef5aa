#pragma once

// Download of one reward scheme: the header, lines and member categories of the scheme named by
// the trigger (company sysb_CO, branch sysb_Branch, code sysb_StockCode) replace that scheme's
// rows in the branch. Other schemes are left alone.

// Entry of the head-office queue job. Reads the scheme at head office (header and lines
// required, categories optional), deletes the scheme's branch rows in a transaction of its own (a
// failed delete is logged and the job goes on), inserts header, lines and categories in one
// transaction and sets sysb_Status to "9". False when the scheme cannot be read (sysb_ReturnMsg
// holds the read's reason; the branch is unchanged) or the inserts fail.
bool posvipr_POSVIPRewards();

// The steps of the entry routine, called by it in this order.

// Opens the header (remQuery1), lines (remQuery2) and categories (remQuery3) of the scheme. False
// with "POSVIPReward Hdr Data NOT FOUND: " / "POSVIPReward Det Data NOT FOUND: " + the scheme code,
// or the read error text, in sysb_ReturnMsg.
bool posvipr_GetSourceData();
// Deletes the scheme's branch rows of all three tables in one transaction. A failure is logged
// and put in sysb_ReturnMsg; the result is always true.
bool posvipr_Delete_OldData();
// Inserts the first header row, every line and every category in one transaction.
bool posvipr_Write_TargetData();
