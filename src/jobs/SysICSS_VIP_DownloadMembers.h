#pragma once

// Member download: one member from head office into this branch's database, with its
// categories, card history, documents and points transactions. Reads its keys from the
// head-office pass's trigger record: sysb_Account (the member number), sysb_CO (the company of
// the category and card rows written), sysb_TxTp (in every message). Writes no new triggers.

// Entry of the head-office-queue job for "VIPVMX". The delete of the member's old details and the
// writes are one branch transaction. True, with sysb_Status "9", once it committed. False, the
// branch unchanged, when the member or one of its rows cannot be read ("[type] - Source Data not
// Found" in sysb_ReturnMsg), the delete fails ("[type] - Failed to delete old data") or a write or
// the commit fails ("[type] - Failed to add data"). Closes remQuery1..remQuery5.
bool vipmemdn_Members();

// Reads the member (remQuery1), categories (remQuery2), cards (remQuery3), documents
// (remQuery4) and transactions (remQuery5) at head office. False when the member has no row, or
// on a database error (the table's read error text + CR + message, logged and put into
// sysb_ReturnMsg).
bool vipmemdn_GetSourceData();

// Deletes the member's categories and cards in the branch (krv_ExecSQL). True when it ran.
bool vipmemdn_Delete_OldData();

// Writes the member (every column but VIPNo overwritten when the branch has it), its categories
// and cards under sysb_CO, and its documents and transactions (each updated on its five-column
// key when the branch has it, inserted otherwise) in the branch (krv_ExecSQL). True when it ran.
bool vipmemdn_Write_TargetData();
