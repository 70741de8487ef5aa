/*
 * Builds the SQL Server errors that the endpoint reports, one function per error. Each function
 * fills a message template and passes it to make() with fixed number, state and severity values.
 * The functions return the error rather than throw it, so the caller decides whether to throw it,
 * as the translator does, or pass it on as a value. Compile errors, the deadlock victim and the
 * unavailable database set batchAbort; the others leave it false, so only their statement ends.
 */
#include "SqlServerError.h"

namespace wire::errors {

namespace {
// The braces fill SqlServerError by position, so this argument order must follow the order of its
// fields. abort defaults to false: a new error that must end the batch has to pass true.
SqlServerError make(int number, int state, int severity, const QString &text, bool abort = false) {
    return SqlServerError{number, state, severity, text, abort};
}
} // namespace

// near is quoted exactly as passed: syntax("TOP") reads "Incorrect syntax near 'TOP'.", and an
// empty string leaves just the two quotes.
SqlServerError syntax(const QString &near) {
    return make(102, 1, 15, QStringLiteral("Incorrect syntax near '%1'.").arg(near), true);
}

SqlServerError invalidObject(const QString &name) {
    return make(208, 1, 16, QStringLiteral("Invalid object name '%1'.").arg(name), true);
}

SqlServerError invalidColumn(const QString &name) {
    return make(207, 1, 16, QStringLiteral("Invalid column name '%1'.").arg(name), true);
}

SqlServerError unknownFunction(const QString &name) {
    return make(195, 10, 15, QStringLiteral("'%1' is not a recognized built-in function name.").arg(name),
                true);
}

SqlServerError truncation() {
    return make(8152, 14, 16, QStringLiteral("String or binary data would be truncated."));
}

SqlServerError textToNumeric() {
    return make(8114, 5, 16, QStringLiteral("Error converting data type varchar to numeric."));
}

// Both are type names placed into the text, so "varchar" and "numeric" give "converting varchar to
// data type numeric".
SqlServerError overflow(const QString &from, const QString &to) {
    return make(8115, 8, 16,
                QStringLiteral("Arithmetic overflow error converting %1 to data type %2.").arg(from, to));
}

SqlServerError textToInt(const QString &value) {
    return make(245, 1, 16,
                QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                    .arg(value));
}

SqlServerError textToDateTime() {
    return make(241, 1, 16,
                QStringLiteral("Conversion failed when converting date and/or time from character string."));
}

SqlServerError primaryKey(const QString &constraint, const QString &table) {
    return make(
        2627, 1, 14,
        QStringLiteral(
            "Violation of PRIMARY KEY constraint '%1'. Cannot insert duplicate key in object 'dbo.%2'.")
            .arg(constraint, table));
}

// The message names the table first, so arg() takes the two parameters in the opposite order to
// the signature, and to primaryKey().
SqlServerError uniqueIndex(const QString &index, const QString &table) {
    return make(2601, 1, 14,
                QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'.")
                    .arg(table, index));
}

// verb is the statement word that starts the closing sentence, so "INSERT" gives "INSERT fails."
SqlServerError notNull(const QString &column, const QString &database, const QString &table,
                       const QString &verb) {
    return make(515, 2, 16,
                QStringLiteral(
                    "Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does not allow "
                    "nulls. %4 fails.")
                    .arg(column, database, table, verb));
}

// Raised while an INSERT is being translated, yet without batchAbort, unlike the invalid name
// errors thrown from the same place.
SqlServerError identityInsert(const QString &table) {
    return make(
        544, 1, 16,
        QStringLiteral(
            "Cannot insert explicit value for identity column in table '%1' when IDENTITY_INSERT is set "
            "to OFF.")
            .arg(table));
}

// spid is the session number shown to the client as the process ID. The abort flag is needed
// because the transaction is gone, so later statements of the batch must not run.
SqlServerError deadlockVictim(int spid) {
    return make(
        1205, 51, 13,
        QStringLiteral(
            "Transaction (Process ID %1) was deadlocked on lock resources with another process and has "
            "been chosen as the deadlock victim. Rerun the transaction.")
            .arg(spid),
        true);
}

SqlServerError commitWithoutBegin() {
    return make(3902, 1, 16,
                QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
}

SqlServerError rollbackWithoutBegin() {
    return make(3903, 1, 16,
                QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
}

SqlServerError releaseNotHeld(const QString &resource) {
    return make(
        1223, 1, 16,
        QStringLiteral(
            "Cannot release the application lock (Database Principal: 'public', Resource: '%1') because "
            "it is not currently held.")
            .arg(resource));
}

SqlServerError lockTimeout() {
    return make(1222, 45, 16, QStringLiteral("Lock request time out period exceeded."));
}

SqlServerError databaseUnavailable(const QString &database) {
    return make(
        4060, 1, 11,
        QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(database),
        true);
}

} // namespace wire::errors
