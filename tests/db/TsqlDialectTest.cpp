#include "db/platform/TsqlDialect.h"
#include "db/DataUKRV.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "db/platform/TextCollation.h"
#include "support/Estate.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <thread>

namespace {

class TsqlDialectTest : public EstateTest {
protected:
    void SetUp() override {
        EstateTest::SetUp();
        db = newStoreDb(QStringLiteral("store"));
        connectStore(db);
    }
    Connection &conn() { return gData->Korvane; }
    QString db;
};

TEST_F(TsqlDialectTest, QuotedLiteralsAreNeverSplitOrAltered) {
    const QStringList values = {
        QStringLiteral("semi;colon"),    QStringLiteral("O'Neil"),
        QStringLiteral("[bracket"),      QStringLiteral("dash -- dash"),
        QStringLiteral("two\nlines"),    QStringLiteral("/* not a comment */"),
        QStringLiteral("WITH (NOLOCK)"), QStringLiteral("TOP(5) current_timestamp"),
        QStringLiteral("'';'"),
    };
    QString batch;
    for (int i = 0; i < values.size(); ++i) {
        QString quoted = values[i];
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        batch += QStringLiteral(
                     "INSERT INTO POSVIPStores ( [CO], [Branch], [BRName] ) VALUES ( 'C', '%1', '%2') ;\n")
                     .arg(i)
                     .arg(quoted);
    }
    EXPECT_EQ(TsqlDialect::splitBatch(batch).size(), values.size());
    conn().executeBatch(batch);
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(
            estate::scalar(db, QStringLiteral("SELECT BRName FROM POSVIPStores WHERE Branch = '%1'").arg(i)),
            values[i]);
    }
}

TEST_F(TsqlDialectTest, IfExistsTakesTheRightBranch) {
    const QString upsert =
        QStringLiteral("IF EXISTS ( SELECT [RECID] FROM POSVIPMembers WITH (NOLOCK) WHERE [VIPNo] = '7' ) "
                       "UPDATE POSVIPMembers SET [Name] = '%1' WHERE [VIPNo] = '7' "
                       "ELSE INSERT INTO POSVIPMembers ( [CO], [VIPNo], [Name] ) VALUES ( 'C', '7', '%1') ;");
    conn().executeBatch(upsert.arg(QStringLiteral("First")));
    conn().executeBatch(upsert.arg(QStringLiteral("Second")));
    const auto members = estate::rows(db, QStringLiteral("SELECT VIPNo, Name FROM POSVIPMembers"));
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0][QStringLiteral("Name")], QStringLiteral("Second"));

    // NOT EXISTS, and no ELSE: nothing happens when the probe finds a row.
    conn().executeBatch(QStringLiteral("IF NOT EXISTS ( SELECT RECID FROM POSVIPMembers WHERE VIPNo = 7 ) "
                                       "DELETE FROM POSVIPMembers ;"));
    EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT COUNT(*) FROM POSVIPMembers")).toInt(), 1);
}

// Statements that differ only in their values share a compiled statement and get the values
// bound; every value must reach the engine as its literal would have: text stays text (even
// when it looks like a number), whole numbers stay numbers, NULL stays NULL, '' is not NULL.
TEST_F(TsqlDialectTest, ValuesMeanWhatTheirLiteralsMeanWhenStatementsRepeat) {
    conn().executeBatch(
        QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', 'text') ;\n"
                       "INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', 'integer') ;\n"
                       "INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', 'real') ;\n"
                       "INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', 'null') ;"));
    struct Case {
        const char *literal;
        const char *type;  // typeof() of the value
        bool equalsSeven;  // whether "7 = literal" holds
        const char *value; // the value as text, read back from the row it was written into
    };
    const Case cases[] = {
        {"'7'", "text", false, "7"},   {"7", "integer", true, "7"},
        {"N'7'", "text", false, "7"},  {"'O''Neil'", "text", false, "O'Neil"},
        {"''", "text", false, ""},     {"NULL", "null", false, ""},
        {"7.0", "real", true, "7.0"},  {"N'Zo\u00eb'", "text", false, "Zo\u00eb"},
        {"007", "integer", true, "7"}, {"N'\u20ac \U0001F600'", "text", false, "\u20ac \U0001F600"},
        // Longer texts, read eight characters at a step up to the first quote or non-ASCII one.
        {"'ABCDEFGH'", "text", false, "ABCDEFGH"},
        {"'ABCDEFGHIJKLMNOPQ'", "text", false, "ABCDEFGHIJKLMNOPQ"},
        {"'AB''CDEFGHIJ'", "text", false, "AB'CDEFGHIJ"},
        {"'ABCDEFGHI''JKLMNOPQR'", "text", false, "ABCDEFGHI'JKLMNOPQR"},
        {"N'ABCDEFGHIJ\u00e9KLMNOPQRSTUV'", "text", false, "ABCDEFGHIJ\u00e9KLMNOPQRSTUV"},
        {"N'\u00e9ABCDEFGHIJ'", "text", false, "\u00e9ABCDEFGHIJ"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            const QString literal = QString::fromUtf8(c.literal);
            SCOPED_TRACE(literal.toStdString());
            const ResultSet type = conn().select(
                QStringLiteral("SELECT [Branch] FROM POSVIPStores WHERE typeof(%1) = [Branch]").arg(literal),
                {});
            ASSERT_EQ(type.rows.size(), 1u);
            EXPECT_EQ(type.rows[0][0].toString(), QString::fromUtf8(c.type));
            const ResultSet seven = conn().select(
                QStringLiteral("SELECT [Branch] FROM POSVIPStores WHERE [Branch] = 'text' AND 7 = %1")
                    .arg(literal),
                {});
            EXPECT_EQ(seven.rows.size(), c.equalsSeven ? 1u : 0u);
            conn().executeBatch(
                QStringLiteral("UPDATE POSVIPStores SET [BRName] = %1 WHERE [Branch] = 'text' ;")
                    .arg(literal));
            // Compared byte for byte: the engine reads some malformed UTF-8 back as the text meant.
            EXPECT_EQ(
                estate::scalar(db, QStringLiteral("SELECT hex(ifnull(BRName, '')) FROM POSVIPStores WHERE "
                                                  "Branch = 'text'"))
                    .toString(),
                QString::fromLatin1(QByteArray(c.value).toHex().toUpper()));
        }
    }
    // A literal in a query's column list names its column, so it stays in the text.
    const ResultSet named = conn().select(
        QStringLiteral("SELECT [Branch], 'fixed' FROM POSVIPStores WHERE [Branch] = 'real'"), {});
    ASSERT_EQ(named.columns.size(), 2);
    EXPECT_EQ(named.columns[1], QStringLiteral("'fixed'"));
}

// A query with its value written in the text and the same query with the value bound as a
// parameter must give the same columns, the same decimal columns and values of the same types.
TEST_F(TsqlDialectTest, CachedAndUncachedQueriesReadRowsAlike) {
    conn().executeBatch(
        QStringLiteral("INSERT INTO SysTax ( [SeqNo], [TaxCode], [TaxRate] ) VALUES ( 1, 'VAT', 15.5) ;\n"
                       "INSERT INTO SysTax ( [SeqNo], [TaxCode], [TaxRate], [TaxDesc] ) VALUES ( 2, 'ZERO', "
                       "0, N'Z\u00e9ro') ;"));
    const QString columns =
        QStringLiteral("SELECT [SeqNo], [TaxCode], [TaxRate], [TaxDesc], [TaxRate] * 2 AS [Twice], "
                       "[SeqNo] + 1 AS [Next] FROM SysTax");
    for (const char *where : {" WHERE [TaxCode] <> %1 ORDER BY [SeqNo]", " WHERE [TaxCode] = %1"}) {
        SCOPED_TRACE(where);
        const ResultSet cached =
            conn().select(columns + QString::fromLatin1(where).arg(QStringLiteral("'none'")), {});
        const ResultSet uncached =
            conn().select(columns + QString::fromLatin1(where).arg(QStringLiteral(":c")),
                          {{QStringLiteral("c"), QStringLiteral("none")}});
        EXPECT_EQ(cached.columns, uncached.columns);
        EXPECT_EQ(cached.decimal, uncached.decimal);
        ASSERT_EQ(cached.rows.size(), uncached.rows.size());
        for (size_t r = 0; r < cached.rows.size(); ++r)
            for (size_t c = 0; c < cached.rows[r].size(); ++c) {
                SCOPED_TRACE(cached.columns[static_cast<qsizetype>(c)].toStdString());
                EXPECT_EQ(cached.rows[r][c].metaType(), uncached.rows[r][c].metaType());
                EXPECT_EQ(cached.rows[r][c], uncached.rows[r][c]);
                EXPECT_EQ(cached.rows[r][c].isNull(), uncached.rows[r][c].isNull());
            }
    }
}

TEST_F(TsqlDialectTest, TopReturnsTheLowestRowsInOrder) {
    QString batch;
    for (int i = 0; i < 250; ++i)
        batch += QStringLiteral("INSERT INTO SVRTrig ( [CO], [Status] ) VALUES ( 'C', '0') ;\n");
    conn().executeBatch(batch);
    for (const char *form : {"TOP(200)", "TOP (200)", "TOP 200"}) {
        SCOPED_TRACE(form);
        const ResultSet rs = conn().select(
            QStringLiteral("SELECT %1 * FROM SVRTrig WITH (NOLOCK)\n WHERE [Status] = '0'\n ORDER BY [RecID]")
                .arg(form),
            {});
        ASSERT_EQ(rs.rows.size(), 200u);
        const qsizetype recId = rs.columns.indexOf(QStringLiteral("RecID"));
        EXPECT_EQ(rs.rows.front()[recId].toInt(), 1);
        EXPECT_EQ(rs.rows.back()[recId].toInt(), 200);
    }
}

TEST_F(TsqlDialectTest, TruncateEmptiesTheTable) {
    conn().executeBatch(
        QStringLiteral("INSERT INTO POSVIPProgress ( [CO], [Code] ) VALUES ( 'C', '1') ;\n"
                       "INSERT INTO [dbo].[POSVIPProgress] ( [CO], [Code] ) VALUES ( 'C', '2') ;"));
    EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT COUNT(*) FROM POSVIPProgress")).toInt(), 2);
    conn().executeBatch(QStringLiteral("TRUNCATE TABLE [dbo].[POSVIPProgress] ;"));
    EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT COUNT(*) FROM POSVIPProgress")).toInt(), 0);
}

TEST_F(TsqlDialectTest, CurrentTimestampReadsAsLocalTimeText) {
    const QDateTime fixed(QDate(2024, 3, 1), QTime(7, 8, 9));
    gEmbeddedClock = [fixed] { return fixed; };
    for (const char *sql : {"SELECT current_timestamp as SDate", "SELECT GETDATE() AS SDate"}) {
        const ResultSet rs = conn().select(QString::fromLatin1(sql), {});
        ASSERT_EQ(rs.rows.size(), 1u);
        EXPECT_EQ(rs.columns, QStringList{QStringLiteral("SDate")}) << sql;
        EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("2024/03/01 07:08:09")) << sql;
    }
    // Unnamed, the column is named after the time itself.
    EXPECT_EQ(conn().select(QStringLiteral("SELECT current_timestamp"), {}).columns,
              QStringList{QStringLiteral("'2024/03/01 07:08:09'")});
    // Every statement of a batch reads the same time, taken when the batch runs.
    conn().executeBatch(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', '1') ;"));
    for (const QTime at : {QTime(7, 8, 9), QTime(23, 59, 59)}) {
        gEmbeddedClock = [at] { return QDateTime(QDate(2024, 3, 1), at); };
        conn().executeBatch(
            QStringLiteral("UPDATE POSVIPStores SET [BRName] = current_timestamp WHERE [Branch] = '1' ;\n"
                           "UPDATE POSVIPStores SET [COName] = GETDATE() WHERE [Branch] = '1' ;"));
        const QString expected = QStringLiteral("2024/03/01 ") + at.toString(QStringLiteral("HH:mm:ss"));
        EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT BRName FROM POSVIPStores")).toString(), expected);
        EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT COName FROM POSVIPStores")).toString(), expected);
    }
}

TEST_F(TsqlDialectTest, UnknownConstructsFailNamingTheStatement) {
    const QStringList statements = {
        QStringLiteral(
            "MERGE POSVIPStores AS t USING GSMVIPStores AS s ON t.CO = s.CO WHEN MATCHED THEN DELETE"),
        QStringLiteral("EXEC sp_who"),
        QStringLiteral("DECLARE @x INT"),
        QStringLiteral("SELECT ISNULL([CO], '') FROM POSVIPStores"),
        QStringLiteral("SELECT * FROM POSVIPStores WITH (TABLOCK)"),
    };
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        try {
            conn().executeBatch(sql + QStringLiteral(" ;"));
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(sql)) << e.message().toStdString();
        }
    }
}

// An unterminated literal runs to the end of the batch, so it is found after the statements before
// it have been read: outside a transaction none of them may have run, inside one all roll back.
TEST_F(TsqlDialectTest, ABatchThatCannotBeReadWholeChangesNothing) {
    const QString batch = QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', '1') ;\n"
                                         "INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', '2) ;");
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        if (inTransaction)
            conn().startTransaction();
        try {
            conn().executeBatch(batch);
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith("Unterminated quoted literal")) << e.message().toStdString();
        }
        if (inTransaction)
            conn().rollback();
        EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT COUNT(*) FROM POSVIPStores")).toInt(), 0);
    }
}

TEST_F(TsqlDialectTest, CommentsAndSchemaPrefixesAreHarmless) {
    conn().executeBatch(
        QStringLiteral("-- a comment; with a semicolon\n"
                       "INSERT INTO [dbo].POSVIPStores ( [CO], [Branch] ) /* ; */ VALUES ( N'C', 'B') ;"));
    EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT CO FROM POSVIPStores")), QStringLiteral("C"));
}

TEST_F(TsqlDialectTest, MissingFileIsAConnectionFailureAndStaysMissing) {
    const QString missing = dir.filePath(QStringLiteral("nothere.db"));
    try {
        gData->ConnectDB_Remote(QStringLiteral("sqlite"), QString(), missing, QString(), QString(),
                                QStringLiteral("N"));
        ADD_FAILURE() << "connected to a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("DataUKRV.KorvaneConnect - Failed to connect to database [%1]. Reason: ")
                .arg(missing)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist")));
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(gData->RemoteDB.isConnected());
}

// The service closes its databases after every row: the log is checkpointed into the database
// and kept at its size, so that the next row's commits write over it instead of growing a file.
TEST_F(TsqlDialectTest, TheLogIsCheckpointedAndKeptWhenTheConnectionCloses) {
    const QString wal = db + QStringLiteral("-wal");
    conn().executeBatch(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', '1') ;"));
    ASSERT_GT(QFileInfo(wal).size(), 0);
    gData->CloseDB_KRV();
    EXPECT_GT(QFileInfo(wal).size(), 0);
    QFile copy(db);
    const QString alone = db + QStringLiteral("-alone");
    ASSERT_TRUE(copy.copy(alone));
    EXPECT_EQ(estate::scalar(alone, QStringLiteral("SELECT COUNT(*) FROM POSVIPStores")).toInt(), 1)
        << "the row is in the database file itself";
}

// A closed database stays open for the next open of its file, unlocked, and only while the path
// still names that file; a transaction left open at the close is not kept.
TEST_F(TsqlDialectTest, AReopenedDatabaseIsTheFileItsPathNamesNow) {
    const auto stores = [this] { return estate::scalar(db, "SELECT COUNT(*) FROM POSVIPStores").toInt(); };
    const auto seen = [] {
        Query &q = gData->vQuery1;
        q.close();
        q.sql() = QStringList{QStringLiteral("SELECT COUNT(*) AS N FROM POSVIPStores")};
        q.open();
        return q.fieldByName(QStringLiteral("N")).asInteger();
    };
    conn().executeBatch(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', '1') ;"));
    gData->CloseDB_KRV();
    // Kept, it holds no lock: another writer commits, and the next open reads its row.
    estate::exec(db, QStringLiteral("INSERT INTO POSVIPStores (CO, Branch) VALUES ('T', '1')"));
    connectStore(db);
    EXPECT_EQ(seen(), 2);

    // Left in a transaction, it is closed: its change is gone.
    conn().startTransaction();
    conn().executeBatch(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'C', '2') ;"));
    gData->CloseDB_KRV();
    EXPECT_EQ(stores(), 2);

    // Another file put in its place (with its log gone, as a restore must) is the one opened.
    connectStore(db);
    gData->CloseDB_KRV();
    const QString other = newStoreDb(QStringLiteral("other"));
    for (const char *part : {"", "-wal", "-shm"})
        QFile::remove(db + QLatin1String(part));
    ASSERT_TRUE(QFile::rename(other, db));
    connectStore(db);
    EXPECT_EQ(seen(), 0);
}

TEST_F(TsqlDialectTest, WaitsForAnotherWritersLockAndUsesWal) {
    EXPECT_EQ(estate::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    std::atomic<bool> locked{false};
    bool tillWrote = false;
    std::thread till([&] {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("till"));
            other.setDatabaseName(db);
            other.open();
            // A till program registers the schema's text collation as the service does.
            registerTextCollation(other);
            QSqlQuery q(other);
            tillWrote = q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                        q.exec(QStringLiteral("INSERT INTO POSVIPStores (CO, Branch) VALUES ('T', '1')"));
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tillWrote = q.exec(QStringLiteral("COMMIT")) && tillWrote;
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("till"));
    });
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QElapsedTimer waited;
    waited.start();
    EXPECT_NO_THROW(
        conn().executeBatch(QStringLiteral("INSERT INTO POSVIPStores (CO, Branch) VALUES ('S', '2') ;")));
    const qint64 ms = waited.elapsed();
    till.join();
    ASSERT_TRUE(tillWrote) << "the other writer never held the lock";
    // The batch ran only once the other writer had committed: it waited, and its row comes second.
    EXPECT_GE(ms, 300);
    EXPECT_EQ(
        estate::scalar(db, QStringLiteral("SELECT group_concat(CO, '') FROM (SELECT CO FROM POSVIPStores "
                                          "ORDER BY RecID)"))
            .toString(),
        QStringLiteral("TS"));
}

} // namespace
