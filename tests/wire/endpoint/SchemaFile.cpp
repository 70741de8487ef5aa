/*
 * Turns a T-SQL schema script into an SQLite database file. The script is stripped of comments,
 * split at GO lines and matched batch by batch against a table pattern and an index pattern; a
 * batch that fits neither stops the work. SQLite has only a few storage classes, so the declared
 * types go into wire_columns and the key names into wire_keys, where SqlEngine reads them back.
 * Everything is written in one transaction on a handle that is closed on success and on failure.
 */
#include "SchemaFile.h"

#include "SqlType.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace wire {

namespace {

// Strips only spaces, and only at the end; leading spaces and tabs still count in a comparison.
QString trimBlanks(const QString &s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Collation callback for SQLite. The lengths are in bytes and the text need not end in a zero, so
// they must be passed on. "abc" and "ABC  " compare equal, which means a unique index on a TSQL_CI
// column refuses the second of them.
int compareCi(void *, int la, const void *a, int lb, const void *b) {
    const QString sa = trimBlanks(QString::fromUtf8(static_cast<const char *>(a), la));
    const QString sb = trimBlanks(QString::fromUtf8(static_cast<const char *>(b), lb));
    return sa.compare(sb, Qt::CaseInsensitive);
}

void exec(sqlite3 *db, const QString &sql) {
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = std::string(err ? err : "?") + " in: " + sql.toStdString();
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

// Surrounding blanks go first, since the bracket test looks at the first character: " [Order Id] "
// becomes "Order Id".
QString unbracket(QString name) {
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// "[dbo].[T]" or "T" to "T".
QString objectName(const QString &text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    return unbracket(parts.last());
}

// Makes an SQL string literal by doubling apostrophes, so O'Neil becomes 'O''Neil'.
QString quoted(const QString &s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// Picks the SQLite column type. Decimals are kept as TEXT, which preserves their digits where REAL
// would round them to binary. Kinds that are not named here are stored as INTEGER.
QString storageType(const SqlType &t) {
    if (t.isText() || t.kind == SqlType::DateTime)
        return QStringLiteral("TEXT COLLATE TSQL_CI");
    if (t.kind == SqlType::Decimal)
        return QStringLiteral("TEXT");
    if (t.kind == SqlType::Float)
        return QStringLiteral("REAL");
    return QStringLiteral("INTEGER");
}

// Translates one table body. Each column definition yields a piece of SQLite DDL and a row in
// wire_columns, and a primary key column also a row in wire_keys; the table itself is created
// last, from the collected pieces.
void createTable(sqlite3 *db, const QString &table, const QString &body) {
    // Captures the name, the type with its optional parentheses, and the rest: "[Price]
    // decimal(10, 2) NOT NULL" gives "[Price]", "decimal(10, 2)" and " NOT NULL".
    static const QRegularExpression colRe(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|\w+)\s+(\w+(?:\s*\([^)]*\))?)(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    // Column definitions end at commas outside parentheses.
    QStringList defs;
    // In "Id int, Price decimal(10, 2)" the first comma is at depth 0 and splits, while the second
    // is at depth 1 and stays in its definition.
    int depth = 0;
    QString cur;
    for (QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            defs << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last definition has no comma after it, so it is added here.
    defs << cur;
    QStringList columns;
    int ord = 0;
    for (const QString &def : defs) {
        if (def.trimmed().isEmpty())
            continue;
        const auto m = colRe.match(def);
        const auto type = m.hasMatch() ? SqlType::parse(m.captured(2)) : std::nullopt;
        if (!type)
            throw std::runtime_error("cannot read column definition: " + def.toStdString());
        const QString name = unbracket(m.captured(1));
        const QString rest = m.captured(3).toUpper();
        const bool identity = rest.contains(QLatin1String("IDENTITY"));
        QString sqlite = QLatin1Char('"') + name + QStringLiteral("\" ");
        // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so
        // the declared type is not used here and survives only in wire_columns.
        if (identity && rest.contains(QLatin1String("PRIMARY KEY")))
            sqlite += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        else {
            sqlite += storageType(*type);
            if (rest.contains(QLatin1String("NOT NULL")))
                sqlite += QStringLiteral(" NOT NULL");
            if (rest.contains(QLatin1String("PRIMARY KEY")))
                sqlite += QStringLiteral(" PRIMARY KEY");
        }
        columns << sqlite;
        // The ordinal keeps the declared order, by which SqlEngine sorts when it loads the
        // columns.
        exec(db, QStringLiteral("INSERT INTO wire_columns VALUES (%1, %2, %3, %4, %5)")
                     .arg(quoted(table), quoted(name))
                     .arg(ord++)
                     .arg(quoted(type->code()))
                     .arg(identity ? 1 : 0));
        // The key name is built from the table name: table Orders gets PK__Orders.
        if (rest.contains(QLatin1String("PRIMARY KEY")))
            exec(db, QStringLiteral("INSERT INTO wire_keys VALUES (%1, %2, %3, 'PK')")
                         .arg(quoted(QStringLiteral("PK__%1").arg(table)), quoted(table), quoted(name)));
    }
    exec(db, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, columns.join(QStringLiteral(", "))));
}

} // namespace

// SQLite keeps collations per connection and not in the file, so every handle must call this
// before it compares or sorts a TSQL_CI column.
void registerCollation(sqlite3 *db) {
    sqlite3_create_collation(db, "TSQL_CI", SQLITE_UTF8, nullptr, compareCi);
}

void createDatabaseFile(const QString &path, const QString &schemaFile) {
    QFile f(schemaFile);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + schemaFile.toStdString());
    QString text = QString::fromUtf8(f.readAll());
    // Comments go before the split, so that a GO line or a statement inside one is not taken for
    // real.
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    const QStringList batches =
        text.split(QRegularExpression(QStringLiteral(R"(^\s*GO\s*$)"), QRegularExpression::MultilineOption));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path.toStdString());
    }
    registerCollation(db);
    // The body is matched greedily up to the last closing parenthesis, so parentheses inside
    // column types remain part of it.
    static const QRegularExpression tableRe(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+([\[\]\w.]+)\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indexRe(
        QStringLiteral(
            R"(^\s*CREATE\s+(UNIQUE\s+)?(?:NONCLUSTERED\s+|CLUSTERED\s+)?INDEX\s+([\[\]\w]+)\s+ON\s+([\[\]\w.]+)\s*\(([^)]*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    try {
        // The journal mode comes before BEGIN because SQLite cannot switch to WAL inside a
        // transaction. The CREATE statements have no IF NOT EXISTS, so a file that already has
        // these tables is refused.
        exec(db, QStringLiteral(
                     "PRAGMA journal_mode=WAL; BEGIN; "
                     "CREATE TABLE wire_columns (tbl TEXT, col TEXT, ord INTEGER, code TEXT, ident INTEGER);"
                     "CREATE TABLE wire_keys (name TEXT, tbl TEXT, cols TEXT, kind TEXT);"));
        for (const QString &batch : batches) {
            if (batch.trimmed().isEmpty())
                continue;
            if (const auto m = tableRe.match(batch); m.hasMatch()) {
                createTable(db, objectName(m.captured(1)), m.captured(2));
            } else if (const auto i = indexRe.match(batch); i.hasMatch()) {
                const QString name = unbracket(i.captured(2));
                const QString table = objectName(i.captured(3));
                QStringList cols;
                for (const QString &c : i.captured(4).split(QLatin1Char(',')))
                    cols << QLatin1Char('"') + unbracket(c) + QLatin1Char('"');
                const bool unique = !i.captured(1).isEmpty();
                exec(db,
                     QStringLiteral("CREATE %1INDEX \"%2\" ON \"%3\" (%4)")
                         .arg(unique ? QStringLiteral("UNIQUE ") : QString(), name, table, cols.join(", ")));
                // Columns are stored without quotes as "A,B", the form SqlEngine rebuilds from a
                // constraint message to find the index name. Other indexes cannot raise such an
                // error and are not recorded.
                if (unique)
                    exec(db,
                         QStringLiteral("INSERT INTO wire_keys VALUES (%1, %2, %3, 'UX')")
                             .arg(quoted(name), quoted(table), quoted(QString(cols.join(",")).remove('"'))));
            } else {
                throw std::runtime_error("cannot read schema statement: " +
                                         batch.trimmed().left(80).toStdString());
            }
        }
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // Closing the handle rolls the open transaction back, so no half-built schema stays in the
        // file.
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

} // namespace wire
