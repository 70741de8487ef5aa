#pragma once

#include <QString>

class Connection;

// Runs text as one command inside one transaction on the connection. On a database error the
// transaction is rolled back, the text is saved to errorFile and, with reportInBox, the operator
// is shown "SQL Error" + CR + the driver's message; then false. An error while starting the
// transaction passes to the caller. holder receives the text, as the statement holder would.
bool sfg_RunInTransaction(Connection &connection, QString &holder, const QString &text,
                          const QString &errorFile, bool reportInBox);
