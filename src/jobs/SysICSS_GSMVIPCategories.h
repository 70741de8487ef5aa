#pragma once

// Download of the loyalty member categories: head office's GSMVIPCategory replaces the branch's
// POSVIPCategory wholesale, every row under the trigger's company.

// Entry of the head-office queue job: reads every head-office row, deletes every branch row (of
// any company) in a transaction of its own, inserts all rows in one transaction. False with the
// reason in sysb_ReturnMsg when the head-office table is empty or unreadable, or a transaction
// fails; the branch table is then unchanged, or empty when the inserts failed.
bool vipca_GSMCategory();

// The steps of the entry routine, called by it in this order.
bool vipca_GetSourceData();
bool vipca_Delete_OldData();
bool vipca_Write_TargetData();
