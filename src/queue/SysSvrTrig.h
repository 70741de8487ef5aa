#pragma once

#include "db/platform/QueryLines.h"

#include <QString>

#include <functional>

// The trigger writer and the store fan-out: new SVRTrig rows for the head-office queue.

// New-trigger record. Inputs of the writer, then its outputs: the validation failure text and the
// insert statement built. svr_APIRequest / svr_APIResponse are cleared but never written.
inline QString svr_CO;
inline QString svr_Branch;
inline QString svr_TxTp;
inline QString svr_StockCode;
inline QString svr_LinkCode;
inline QString svr_Description1;
inline QString svr_PriceCode;
inline QString svr_Account;
inline QString svr_SubAccount;
inline QString svr_DocNo;
inline QString svr_Text1;
inline QString svr_Text2;
inline QString svr_Text3;
// The upload a fan-out trigger answers (svrtrig_Origin); empty for any other trigger.
inline QString svr_SAPKey;
inline QString svr_APIRequest;
inline QString svr_APIResponse;
inline QString svr_ReturnMsg;
inline QString svr_ReturnSQL;

// Empties every field of the new-trigger record.
void svrtrig_InitVars();

// False when svr_CO, svr_Branch or svr_TxTp (tested in that order, blanks trimmed) is empty, with
// "Company Code is Blank", "Branch Code is Blank" or "Transaction Type is Blank" in svr_ReturnMsg.
// True leaves svr_ReturnMsg as it was.
bool svrtrig_Validation();

// Builds into svr_ReturnSQL the insert of a pending ("0") row from the record, stamped with
// today's server date (sfg_Date), the machine time, gUserCode and gPCName. Database errors of the
// date read pass on.
void svrtrig_Create_SQL();

// svrtrig_Validation, then on success svrtrig_Create_SQL. Runs nothing; on false svr_ReturnSQL
// keeps its previous text. The caller appends svr_ReturnSQL to the batch and runs it.
bool svrtrig_Write_Trigger();

// svrtrig_Validation, then on success appends svrtrig_Create_SQL's insert to the batch;
// svr_ReturnSQL is left as it was.
bool svrtrig_Add_Trigger();

// Opens gData->vLoadQuery1 on the active stores ([Status] 'A') of the local POSVIPStores, in CO,
// Branch order. On a database error: the error dialog "999999" / "SQL Error on Table:
// POSVIPStores :-" CR + the database's message, naming xRoutine; the query is closed; false.
bool svrtrig_Open_Stores(const QString &xRoutine);
// The statement svrtrig_Open_Stores runs, for a job that reads it ahead with its own reads.
TQueryLines svrtrig_StoresSQL();

// Calls xStore with the CO and Branch of each store of the list opened by svrtrig_Open_Stores, in
// its order, leaving out the originating store: the one whose CO equals sysh_CO and whose Branch
// equals sysh_Branch (both must match). xStore must leave vLoadQuery1 alone.
void svrtrig_For_Other_Stores(const std::function<void(const QString &xCO, const QString &xBranch)> &xStore);

// The upload trigger being served, as its fan-out triggers carry it in SAPKey: its company, branch,
// record number and creation stamp (a restored store database may number a new trigger as an old
// one), at most 50 characters.
QString svrtrig_Origin();

// The store fan-out of an upload job, once: reads the active stores (svrtrig_Open_Stores, naming
// xRoutine) and asks head office for a trigger that carries this upload's svrtrig_Origin. When it
// holds none, empties the batch, lets xAdd append the insert for every other store and runs the
// batch on head office (rem_ExecSQL; inside the job's transaction when one is open). When head
// office already holds them (an earlier run whose outcome was never written) the batch is emptied,
// nothing is written and the fan-out succeeds. Fails, with "[" + sysh_TxTp + "] - " + the reason
// in sysh_ReturnMsg and the log, when the store list cannot be read, lists no active store at all
// (not even this one), head office cannot be asked, or a statement fails; when the list or head
// office cannot be read, the batch is left as the caller had it.
bool svrtrig_FanOut(
    const QString &xRoutine,
    const std::function<void(const QString &xCO, const QString &xBranch, const QString &xOrigin)> &xAdd);

// svrtrig_FanOut with the writer's insert: one pending head-office trigger of type xTxTp, with
// xAccount, xDocNo, xStockCode and the origin, every other key empty; a store the writer rejects
// (blank code) is left out.
bool svrtrig_Write_BranchTriggers(const QString &xTxTp, const QString &xAccount, const QString &xDocNo,
                                  const QString &xStockCode, const QString &xRoutine);
