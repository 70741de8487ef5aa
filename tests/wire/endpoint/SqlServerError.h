#pragma once

#include <QString>

// An error as SQL Server reports it: number, state, class (severity) and text. batchAbort marks the
// errors that end the whole batch (compile errors, deadlock victims) rather than one statement.
namespace wire {

struct SqlServerError {
    int number = 0;
    int state = 1;
    int severity = 16;
    QString text;
    bool batchAbort = false;
};

// The errors the endpoint raises, with SQL Server's numbers, states, classes and wording.
namespace errors {
SqlServerError syntax(const QString &near);
SqlServerError invalidObject(const QString &name);
SqlServerError invalidColumn(const QString &name);
SqlServerError unknownFunction(const QString &name);
SqlServerError truncation();
SqlServerError textToNumeric();
SqlServerError overflow(const QString &from, const QString &to);
SqlServerError textToInt(const QString &value);
SqlServerError textToDateTime();
SqlServerError primaryKey(const QString &constraint, const QString &table);
SqlServerError uniqueIndex(const QString &index, const QString &table);
SqlServerError notNull(const QString &column, const QString &database, const QString &table,
                       const QString &verb);
SqlServerError identityInsert(const QString &table);
SqlServerError deadlockVictim(int spid);
SqlServerError commitWithoutBegin();
SqlServerError rollbackWithoutBegin();
SqlServerError releaseNotHeld(const QString &resource);
SqlServerError lockTimeout();
SqlServerError databaseUnavailable(const QString &database);
} // namespace errors

} // namespace wire
