/*
 * Checks that the SQL Server and SQLite schema files declare the same tables and columns, that the
 * sqlite3 shell can load the SQLite files, and that keys behave as expected. The SQL Server side
 * is parsed as text, while the SQLite side is built as a real database and queried. Both end up as
 * a map from table name to column list, so they can be compared directly.
 */
#include "support/Estate.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

using Tables = QMap<QString, QStringList>;

// An unreadable file gives an empty text and so no tables, which the comparison of table names
// then reports as a difference.
QString readSchema(const QString &relative) {
    QFile f(QStringLiteral(KORVANE_SOURCE_DIR "/schema/") + relative);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Works line by line, with current naming the open table: CREATE TABLE sets it, a line starting
// with ")" clears it, and an indented [Name] followed by a space in between is a column. This
// relies on each column having its own line.
Tables sqlServerTables(const QString &text) {
    Tables tables;
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE \\[dbo\\]\\.\\[(\\w+)\\]"));
    static const QRegularExpression column(QStringLiteral("^\\s+\\[(\\w+)\\]\\s"));
    QString current;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto m = create.match(line); m.hasMatch()) {
            current = m.captured(1);
            // The bare lookup inserts the table with an empty list, so it is listed even if no
            // column line follows.
            tables[current];
        } else if (line.startsWith(QLatin1Char(')'))) {
            current.clear();
        } else if (const auto c = column.match(line); c.hasMatch() && !current.isEmpty()) {
            tables[current] << c.captured(1);
        }
    }
    return tables;
}

Tables sqliteTables(const QString &dbPath) {
    Tables tables;
    for (const QVariantMap &t : estate::rows(
             dbPath,
             QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        const QString name = t.value(QStringLiteral("name")).toString();
        QStringList &cols = tables[name];
        for (const QVariantMap &c : estate::rows(dbPath, QStringLiteral("PRAGMA table_info(%1)").arg(name)))
            cols << c.value(QStringLiteral("name")).toString();
    }
    return tables;
}

class SchemaTest : public EstateTest {};

TEST_F(SchemaTest, BothDialectsDeclareTheSameTablesAndColumns) {
    for (const char *file : {"common.sql", "korvane.sql"}) {
        SCOPED_TRACE(file);
        const QString db = dir.filePath(QString::fromLatin1(file) + QStringLiteral(".db"));
        estate::createDatabase(db, QString::fromLatin1(file));
        const Tables lite = sqliteTables(db);
        const Tables server =
            sqlServerTables(readSchema(QStringLiteral("sqlserver/") + QString::fromLatin1(file)));
        ASSERT_FALSE(lite.isEmpty());
        // QMap keeps its keys sorted, so the order of tables in the files does not matter; the
        // column lists below must match in order as well.
        EXPECT_EQ(lite.keys(), server.keys());
        for (auto it = lite.begin(); it != lite.end(); ++it) {
            EXPECT_EQ(it.value(), server.value(it.key())) << it.key().toStdString();
            // value(0) yields an empty string for an empty list, so a table without columns fails
            // the check and does not crash the test.
            EXPECT_EQ(it.value().value(0), QStringLiteral("RecID")) << it.key().toStdString();
        }
    }
    const Tables store = sqliteTables(dir.filePath(QStringLiteral("korvane.sql.db")));
    // Fixed counts catch a column lost from both dialects alike, which the comparison above cannot
    // notice.
    EXPECT_EQ(store.value(QStringLiteral("DOCHeader")).size(), 135);
    EXPECT_EQ(store.value(QStringLiteral("DOCDetails")).size(), 137);
}

// The shell cannot load the service's text collation: apart from its name (given to the shell as
// NOCASE here), the schema files are plain SQLite.
TEST_F(SchemaTest, LoadsWithTheSqliteShell) {
    for (const char *file : {"common.sql", "korvane.sql"}) {
        QFile schema(QStringLiteral(KORVANE_SOURCE_DIR "/schema/sqlite/") + QString::fromLatin1(file));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        QByteArray text = schema.readAll();
        ASSERT_TRUE(text.contains("COLLATE TSQL_CI"));
        text.replace("COLLATE TSQL_CI", "COLLATE NOCASE");
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    {dir.filePath(QStringLiteral("shell-") + QString::fromLatin1(file))});
        ASSERT_TRUE(shell.waitForStarted(30000));
        shell.write(text);
        // The shell reads until end of input; without this it would keep waiting and
        // waitForFinished would time out.
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished(30000));
        // The streamed text is read only if this check fails, so on success the error output is
        // still unread for the next line.
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        EXPECT_TRUE(shell.readAllStandardError().isEmpty());
    }
}

TEST_F(SchemaTest, BranchReferenceKeysRejectCollisions) {
    const QString db = newStoreDb(QStringLiteral("keys"));
    estate::exec(db, QStringLiteral("INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', 'GOLD')"));
    // 'gold' differs from 'GOLD' only in letter case and must still count as the same key.
    EXPECT_ANY_THROW(estate::exec(
        db, QStringLiteral("INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', 'gold')")));
    estate::exec(db, QStringLiteral("INSERT INTO SVRTrig (CO) VALUES ('A')"));
    estate::exec(db, QStringLiteral("INSERT INTO SVRTrig (CO) VALUES ('B')"));
    // RecID is not given in the inserts, so a maximum of 2 shows that the database numbered the
    // rows itself, from 1.
    EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT MAX(RecID) FROM SVRTrig")).toInt(), 2);
}

} // namespace
