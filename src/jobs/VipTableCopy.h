#pragma once

#include "db/DataUKRV.h"
#include "jobs/VipStatements.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// The shape the reference-data downloads share: read head-office rows, delete the branch rows,
// insert the head-office rows into the branch. A job is described by data; its unit calls the
// routines below from its own named steps.

// One head-office table, read into a head-office query holder and inserted row by row into a
// branch table of the same columns.
struct TCopyTable {
    Query TgData::*query;      // the head-office holder it is read into
    QStringList read;          // the lines of the read statement
    QString readError;         // "SQL Error Reading : " + the table
    QString insertHead;        // "INSERT INTO T ( ", exactly as the statement starts
    QString columnList;        // the column list exactly as the statement names it: the values follow it
    TVipColumnKinds kinds{};   // the columns read as whole numbers and as decimals
    QMap<QString, int> cuts{}; // text columns of which only so many leading characters are written
                               // (cut at a character boundary)
};

// Values the job writes into every branch row instead of the head-office row's.
enum class TCopyOwnValues {
    None,           // every value comes from head office
    Company,        // CO: the trigger's company
    CompanyAndStamp // CO and the change stamp: the trigger's company, this service's date, time,
                    // user and machine
};

// A wholesale copy: every row of the head-office tables replaces every row of the branch tables.
struct TWholesaleCopy {
    std::vector<TCopyTable> tables; // read in this order, inserted in this order
    QStringList deletes;            // run together in a transaction of their own
    bool emptySourceFails;          // an empty head-office table fails the read
    bool notFoundEchoesStockCode;   // the not-found message ends with " : " + sysb_StockCode
    QString deleteFailure;          // the failure text of the delete, after "[TxTp] - "
    TCopyOwnValues ownValues;
};

// The named steps of one job, called by vtc_Replace in this order.
struct TCopySteps {
    bool (*getSourceData)();
    bool (*deleteOldData)();
    bool (*writeTargetData)();
};

// Opens the table's read statement, followed by the lines of xWhere, on its head-office holder
// (sfg_OpenLogged). On a database error: readError + CR + the database's message in the log and
// in sysb_ReturnMsg, the holder closed, false.
bool vtc_ReadTable(const TCopyTable &xTable, const TQueryLines &xWhere = {});

// The values of the holder's current row as the copy writes them: a value named in xOwn replaces
// the row's, every value is cut as the table says, then quoted.
TVipValueOf vtc_RowValues(const TCopyTable &xTable, const QMap<QString, QString> &xOwn = {});

// The insert statement of the holder's current row, its values those of vtc_RowValues.
TSqlStatement vtc_InsertRow(const TCopyTable &xTable, const QMap<QString, QString> &xOwn = {});

// Appends to the statement batch the insert of every row of the holder, first to last.
void vtc_AddInserts(const TCopyTable &xTable, const QMap<QString, QString> &xOwn = {});

// Reads every table; false on a database error or, when the copy says so, an empty table.
bool vtc_GetSourceData(const TWholesaleCopy &xCopy);

// Runs the delete statements as one new batch on the store connection (krv_ExecSQL, inside the
// job's transaction).
bool vtc_Delete_OldData(const TWholesaleCopy &xCopy);

// Empties the batch, appends the inserts of every table and runs them on the store connection
// (krv_ExecSQL, inside the job's transaction).
bool vtc_Write_TargetData(const TWholesaleCopy &xCopy);

// The entry routine of a wholesale copy: read, then delete and write in one store transaction, so
// that a failure leaves the branch tables as they were and no reader sees them empty. The first
// step that fails (the commit counts as the write) ends the
// job through vip_DownFail with "Source Data not Found" (" : " + sysb_StockCode when the copy echoes
// it), the copy's delete failure text, or "Failed to add data". Nothing is logged on success.
// Whatever the outcome, vQuery1 and the tables' holders are closed.
bool vtc_Replace(const TWholesaleCopy &xCopy, const TCopySteps &xSteps);
