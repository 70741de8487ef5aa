#pragma once

// Download of the loyalty card types: head office's GSMVIPCardTypes replaces the branch's POSVIPCardTypes
// wholesale, every row under the trigger's company.

// Entry of the head-office queue job: reads every head-office row, deletes every branch row (of
// any company) in a transaction of its own, inserts all rows in one transaction. False with the
// reason in sysb_ReturnMsg when the head-office table is empty or unreadable, or a transaction
// fails; the branch table is then unchanged, or empty when the inserts failed.
bool vipct_GSMCardTypes();

// The steps of the entry routine, called by it in this order.
bool vipct_GetSourceData();
bool vipct_Delete_OldData();
bool vipct_Write_TargetData();
