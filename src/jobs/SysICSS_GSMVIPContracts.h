#pragma once

// Download of the loyalty contracts: head office's GSMVIPContracts replaces the branch's POSVIPContracts
// wholesale, every row under the trigger's company.

// Entry of the head-office queue job: reads every head-office row, deletes every branch row (of
// any company) in a transaction of its own, inserts all rows in one transaction. False with the
// reason in sysb_ReturnMsg when the head-office table is empty or unreadable, or a transaction
// fails; the branch table is then unchanged, or empty when the inserts failed.
bool vipca_GSMContracts();
