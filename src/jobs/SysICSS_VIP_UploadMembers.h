#pragma once

// Member upload: one member, with its categories and card history, from the branch database to
// head office, then a member download trigger ("VIPVMX") for every other active store. Reads its
// keys from the branch pass's trigger record: sysh_Account (the member number), sysh_TxTp (in
// every message), sysh_CO / sysh_Branch (the originating store).

// Entry of the branch-queue job for every type beginning "VIPVM". The delete of the member's old
// details, the writes and the store triggers are one head-office transaction. True, with
// sysh_Status "9", once it committed. False, head office unchanged, when the member is not in the
// branch ("[type] - Source Data not Found" in sysh_ReturnMsg), when the delete fails ("[type] -
// Failed to delete old data"), when a write or the commit fails ("[type] - Failed to add data"),
// or when the store triggers fail (svrtrig_FanOut's reason). Closes vQuery1..vQuery3.
bool vipmemup_Members();

// Reads the member (vQuery1), its categories (vQuery2) and cards (vQuery3) from the branch.
// False when the member has no row, or on a database error ("SQL Error Reading : " + table + CR
// + message, logged and put into sysh_ReturnMsg).
bool vipmemup_GetSourceData();

// Deletes the member's categories and cards at head office (rem_ExecSQL). True when it ran.
bool vipmemup_Delete_OldData();

// Writes the member (updated when head office has it, keeping its CO, VIPNo and SourceBranch;
// inserted otherwise), its categories and its cards at head office (rem_ExecSQL). True when it
// ran.
bool vipmemup_Write_TargetData();

// One pending "VIPVMX" trigger for the member at head office for every other active store, once
// (svrtrig_Write_BranchTriggers).
bool vipmemup_Write_BranchTriggers();
