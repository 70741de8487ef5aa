#pragma once

// Download of the loyalty progress levels: head office's GSMVIPProgress and GSMVIPProgressSub
// replace the branch's POSVIPProgress and POSVIPProgressSub wholesale, every row under the
// trigger's company and stamped by this service.

// Entry of the head-office queue job: reads both head-office tables in Code order, empties both
// branch tables in one transaction, inserts levels then sub-levels in one transaction. Empty
// head-office tables leave the branch tables empty and succeed. False with the reason in
// sysb_ReturnMsg when a head-office table is unreadable or a transaction fails; the branch tables
// are then unchanged, or both empty when the inserts failed.
bool vip_GSMProgressLevels();

// The steps of the entry routine, called by it in this order.
bool vip_GetSourceData();
bool vip_Delete_OldData();
bool vip_Write_TargetData();
