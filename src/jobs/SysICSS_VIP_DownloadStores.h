#pragma once

// Download of the loyalty store list: head office's GSMVIPStores replaces the branch's
// POSVIPStores wholesale, each store under its own company, as the fan-out of upload jobs reads it.

// Entry of the head-office queue job: reads every head-office store, deletes every branch store in
// a transaction of its own, inserts all stores in one transaction. False with the reason in
// sysb_ReturnMsg when the head-office list is empty or unreadable, or a transaction fails; the
// branch list is then unchanged, or empty when the inserts failed.
bool vipst_GSMStores();

// The steps of the entry routine, called by it in this order.
bool vipst_GetSourceData();
bool vipst_Delete_OldData();
bool vipst_Write_TargetData();
