#pragma once

#include "db/platform/SqlStatement.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class Query;

// The statements of the loyalty jobs. A statement names its columns and asks a value source for
// each column's value, so the value order always follows the column order. Every value is text:
// SQL Server reads it as a quoted literal and converts it to its column's type.

// The value of a column.
using TVipValueOf = std::function<TSqlValue(const QString &xColumn)>;

// The literal SQL Server reads for xColumn's value.
QString vip_Value(const TVipValueOf &xValueOf, const QString &xColumn);

// How the columns of a source row are read: whole numbers of INT columns (their text in decimal;
// a value that is not whole or not inside the 32-bit range is refused), decimals (the exact
// decimal text the database gave, else the general float-to-text form; a value that is not
// finite or has more than 15 whole digits is refused); every other column is read as text.
struct TVipColumnKinds {
    QStringList integers;
    QStringList decimals;
};

// The values of the current row of xRow (which must outlive the source), read at the moment a
// statement asks for them. A column named in xFixed takes that text instead of the row's. A
// column the row lacks, or a value that does not read as its kind, throws DbError.
TVipValueOf vip_RowValues(const Query &xRow, const TVipColumnKinds &xKinds,
                          const QMap<QString, QString> &xFixed = {});

// Values given by column name, for a row that no query holds; a column not named is empty text.
TVipValueOf vip_FixedValues(const QMap<QString, QString> &xValues);

// The bracketed names of a column-list text, in order: "[CO], [VIPNo],  " gives CO, VIPNo.
QStringList vip_ColumnNames(const QString &xColumnList);

// The column-list text of xColumns, each bracketed, separated by ", ": CO, VIPNo gives
// "[CO], [VIPNo]". The inverse of vip_ColumnNames.
QString vip_ColumnList(const QStringList &xColumns);

// Each text followed by its value, for conditions that are not in the regular form:
// {{" WHERE VIPNo = ", "4711"}} gives " WHERE VIPNo = '4711'".
TSqlStatement vip_Condition(std::initializer_list<std::pair<QString, QString>> xParts);

// " WHERE [c1] = v1 AND [c2] = v2 ..." over xColumns, the values from xValueOf.
TSqlStatement vip_KeyCondition(const QStringList &xColumns, const TVipValueOf &xValueOf);

// "INSERT INTO " + xTable + " ( " + xColumnList + " ) VALUES ( " + the value of every column
// of xColumnList in its order, separated by "," + ")", appended to the statement batch; when a
// value throws, the batch is left as it was. xColumnList is the statement's own text (its blanks
// are kept).
void vip_AddInsert(const QString &xTable, const QString &xColumnList, const TVipValueOf &xValueOf);

// The same statement on its own, with its head given whole, for a head not in the regular form
// ("INSERT INTO T (" without the blank): xInsertHead + xColumnList + " ) VALUES ( " + ... + ")".
TSqlStatement vip_InsertHeadSQL(const QString &xInsertHead, const QString &xColumnList,
                                const TVipValueOf &xValueOf);

// "SELECT " + xIdColumn + " FROM " + xTable + " WITH (NOLOCK)" + xCondition; xIdColumn is the
// record number as the statement spells it ("[RECID]", "RECID", "[RecID]").
TSqlStatement vip_ExistsProbe(const QString &xIdColumn, const QString &xTable,
                              const TSqlStatement &xCondition);

// One row written by update-or-insert into one table.
struct TVipUpsert {
    QString table;
    QString idColumn;              // as the existence test spells it
    TSqlStatement probeCondition;  // the existence test's condition
    QStringList updateColumns;     // assigned in this order
    TSqlStatement updateCondition; // the update's condition (most statements repeat the probe's)
    QString insertColumns;         // the insert's column-list text
};

// "IF EXISTS ( " + the shape's vip_ExistsProbe + " ) UPDATE " + table + " SET [c1] = v1,[c2] =
// v2,..." + updateCondition + " ELSE " + the shape's insert as vip_AddInsert writes it: the server
// updates the row the probe finds, or inserts it. Every value from xValueOf, each read once.
TSqlStatement vip_UpsertSQL(const TVipUpsert &xShape, const TVipValueOf &xValueOf);
// The same statement appended to the statement batch; when a value throws, the batch is left as
// it was.
void vip_AddUpsert(const TVipUpsert &xShape, const TVipValueOf &xValueOf);

// One update-or-insert per row, keyed by the row's own values of some of its columns: the
// existence test and the update share the condition " WHERE [k1] = v1 AND [k2] = v2 ...".
struct TVipKeyedUpsert {
    QString table;
    QString idColumn;          // as the existence test spells it
    QStringList keyColumns;    // the condition's columns, in order
    QStringList updateColumns; // assigned in this order
    QString insertColumns;     // the insert's column-list text
};

// Appends to the statement batch the keyed update-or-insert of every row of xRows, first to
// last, the values read as xKinds says.
void vip_AddKeyedUpserts(Query &xRows, const TVipKeyedUpsert &xShape, const TVipColumnKinds &xKinds);
