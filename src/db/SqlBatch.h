#pragma once

#include "db/platform/StatementBatch.h"

#include <QString>

// The statement batch: writers append, one runner executes the whole batch in one transaction.
inline TSqlBatch gSQL;
// The runners' second buffer; nothing in the service fills it.
inline TSqlBatch gSQL2;

// Appends xSQL + " ;"; xFunction "NEW" (any letter case) first empties the batch. Always true.
bool sfg_AddSQL(TSqlStatement xSQL, const QString &xFunction = QString());
// xSQL as sfg_AddSQL appends it: followed by " ;".
TSqlStatement sfg_BatchLine(TSqlStatement xSQL);
// Appends a statement sfg_BatchLine has ended, or one of its text with other values.
void sfg_AddBatchLine(TSqlStatement xLine);
void sfg_ClearSQL();
