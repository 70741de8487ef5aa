#pragma once

#include <QString>
#include <QStringList>

// The statement batch: writers append, one runner executes the whole batch in one transaction.
inline QStringList gSQL;
// The runners' second buffer; nothing in the service fills it.
inline QStringList gSQL2;

// Appends xSQL + " ;"; xFunction "NEW" (any letter case) first empties the batch. Always true.
bool sfg_AddSQL(const QString &xSQL, const QString &xFunction = QString());
void sfg_ClearSQL();
