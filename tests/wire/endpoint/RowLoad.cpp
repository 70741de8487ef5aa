/*
 * Replaces the contents of the target's tables with rows from another SQLite file. The file is
 * attached as src, so that plain SQL can copy between the two databases, and all tables are
 * replaced within one transaction. Columns are matched by name, and the attachment is dropped
 * after the commit.
 */
#include "RowLoad.h"

#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace wire {
namespace {

void run(sqlite3 *db, const QString &sql) {
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed and before the throw.
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(text + " in: " + sql.toStdString());
    }
}

// Reads all values before returning, so no open statement is left on a table that the caller goes
// on to change.
QStringList column0(sqlite3 *db, const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql.toStdString());
    QStringList values;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return values;
}

QString quoted(const QString &name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

void loadRows(sqlite3 *target, const QString &sourceFile) {
    QString file = sourceFile;
    run(target, QStringLiteral("ATTACH DATABASE '%1' AS src").arg(file.replace(QLatin1Char('\''), "''")));
    run(target, QStringLiteral("BEGIN"));
    // An underscore is a wildcard in LIKE; the ESCAPE clause makes it match only itself.
    const QStringList tables = column0(
        target, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'wire\\_%' ESCAPE '\\' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                               "AND name IN (SELECT name FROM src.sqlite_master WHERE type = 'table')"));
    for (const QString &table : tables) {
        const QStringList theirs =
            column0(target, QStringLiteral("SELECT name FROM pragma_table_info(%1, 'src')")
                                .arg(QLatin1Char('\'') + table + QLatin1Char('\'')));
        QStringList shared;
        for (const QString &column :
             column0(target, QStringLiteral("SELECT name FROM pragma_table_info(%1, 'main')")
                                 .arg(QLatin1Char('\'') + table + QLatin1Char('\''))))
            if (theirs.contains(column, Qt::CaseInsensitive))
                shared << quoted(column);
        // This check comes before the DELETE, so a table without a common column keeps its rows.
        if (shared.isEmpty())
            continue;
        const QString columns = shared.join(QStringLiteral(", "));
        run(target, QStringLiteral("DELETE FROM main.%1").arg(quoted(table)));
        // The same list serves both sides, so a differing column order does no harm: target (Id,
        // Name) and source (Name, Id) both use "Id", "Name".
        run(target,
            QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1").arg(quoted(table), columns));
    }
    run(target, QStringLiteral("COMMIT"));
    // SQLite will not detach a database that the open transaction has read, so this follows the
    // COMMIT.
    run(target, QStringLiteral("DETACH DATABASE src"));
}

} // namespace wire
