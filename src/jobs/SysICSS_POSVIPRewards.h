#pragma once

// Download of one reward scheme: the header, lines and member categories of the scheme named by
// the trigger (company sysb_CO, branch sysb_Branch, code sysb_StockCode) replace that scheme's
// rows in the branch. Other schemes are left alone.

// Entry of the head-office queue job. Reads the scheme at head office (header and lines
// required, categories optional), then deletes the scheme's branch rows and inserts header, lines
// and categories in one branch transaction, and sets sysb_Status to "9". False, the branch
// unchanged, when the scheme cannot be read (sysb_ReturnMsg holds the read's reason), the delete
// fails ("[type] - Failed to delete old data") or the inserts or the commit fail ("[type] - Failed
// to add data").
bool posvipr_POSVIPRewards();

// The steps of the entry routine, called by it in this order.

// Opens the header (remQuery1), lines (remQuery2) and categories (remQuery3) of the scheme. False
// with "POSVIPReward Hdr Data NOT FOUND: " / "POSVIPReward Det Data NOT FOUND: " + the scheme code,
// or the read error text, in sysb_ReturnMsg.
bool posvipr_GetSourceData();
// Deletes the scheme's branch rows of all three tables (krv_ExecSQL). True when it ran.
bool posvipr_Delete_OldData();
// Inserts the first header row, every line and every category (krv_ExecSQL). True when it ran.
bool posvipr_Write_TargetData();
