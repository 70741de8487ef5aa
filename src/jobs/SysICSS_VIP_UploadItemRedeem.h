#pragma once

#include <QString>

// Item redemption upload: a redemption of points for goods, recorded in the branch as a stock
// document of type "POSVRI" (header and lines) with the member's points transaction and document
// summary, copied whole to head office; then an item redemption download trigger ("GSMVRI") for
// every other active store. Reads its keys from the branch pass's trigger record: sysh_Account
// (the member number), sysh_DocNo (the document number), sysh_CO / sysh_Branch (the stock
// document's company and branch, and the originating store), sysh_TxTp (in the messages).

// The job's own fields. The download unit has fields of the same names; each unit keeps its own.
namespace SysICSS_VIP_UploadItemRedeem {
inline QString vipvri_VIPNo;
inline QString vipvri_DocNo;
inline QString vipvri_TxTp; // the stock document's type, always "POSVRI"
inline QString vipvri_ReturnMsg;
} // namespace SysICSS_VIP_UploadItemRedeem

// Entry of the branch-queue job for "VIPVRI". The four parts and the store triggers are one
// head-office transaction; true, with sysh_Status "9", once it committed. A document head office
// already holds whole (an earlier run wrote it and ended before the trigger was marked) is not
// written again, and its store triggers, once written, are not written twice (svrtrig_FanOut).
// False, head office unchanged, with the reason in sysh_ReturnMsg, when a part is missing in the
// branch (its not-found text + "POSVRI] " + the document number), when a write or the commit fails
// ("[type] - Failed to add data") or when the store triggers fail (svrtrig_FanOut's reason
// followed by a blank). A database error
// while reading the branch passes on after the error dialog. Closes vQuery1..vQuery4 in every
// case.
bool vipvri_UploadRedeemItems();

// Reads, in this order, the header (vQuery1), the lines (vQuery2), the points transaction
// (vQuery3) and the document summary (vQuery4) from the branch. True leaves all four open on
// their first rows. False when a read finds no row: its not-found text in vipvri_ReturnMsg, that
// query closed, the later ones not read. A database error is shown in the error dialog
// ("999999", "SQL Error on Table: <table> :-" CR + message) and passes on.
bool vipvri_GetSourceData();

// True when head office holds the header (company, branch, type, document number) and the points
// transaction (company, source branch, member, type, document number) of the rows read: the
// parts of one committed write. A database error passes on.
bool vipvri_Held_AtHeadOffice();

// Empties the batch, appends the header insert, one insert per line in the order read, the
// points transaction and the document summary (first rows only), and runs the batch on head
// office in one transaction. The inserts test nothing: a document head office already holds
// fails where its tables refuse the duplicate. True when it committed.
bool vipvri_Write_TargetData();

// Each appends its plain insert(s) to the batch, every value quoted as its column's kind says
// (null as '' or '0'): DOCHeader from vQuery1's row, DOCDetails from every row of vQuery2,
// GSMVIPTxan from vQuery3's row and GSMVIPDocs from vQuery4's row.
void vipvri_Write_DOCHeader();
void vipvri_Write_DOCDetails();
void vipvri_Write_POSVIPTxan();
void vipvri_Write_POSVIPDocs();

// One pending "GSMVRI" trigger with the member and document number at head office for every other
// active store, once (svrtrig_Write_BranchTriggers).
bool vipvri_Write_BranchTriggers();
