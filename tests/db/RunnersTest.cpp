/*
 * Queues SQL text in shared buffers and checks what the batch runners do with it, once per
 * backend. sfg_AddSQL fills gSQL, gSQL2 is filled directly, and a runner sends one buffer to its
 * own database and leaves it empty, whether the batch succeeds or fails. The outcome is then read
 * from several places: the rows in the database, the SQL text saved to an error file, the messages
 * given to host, and gErrorMsg. Because the buffers are global, a batch that must start clean
 * passes "new" with its first statement.
 */
#include "common/SysFuncGlobal.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SqlBatch.h"
#include "db/SqlValues.h"
#include "support/BackendEstate.h"

#include <QDir>
#include <QFile>

namespace {

// Runs on the embedded engine and over the wire.
using RunnersTest = BackendEstateTest;

TEST_P(RunnersTest, FailingStatementRollsBackTheWholeBatch) {
    struct Case {
        const char *name;
        // A member pointer lets one body drive both runners; file and db must name the error file
        // and database belonging to that same runner.
        bool (TgData::*runner)(int);
        const char *file;
        QString *db;
    };
    for (const Case &c : {Case{"local", &TgData::krv_ExecSQL, "SQL/SQLError-Korvane.TXT", &store},
                          Case{"head office", &TgData::rem_ExecSQL, "SQL/SQLError-RemoteDB.TXT", &hq}}) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        // A leftover value, so that the empty gErrorMsg checked below shows the runner cleared it.
        gErrorMsg = QStringLiteral("old");
        sfg_AddSQL(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'A', '1')"),
                   QStringLiteral("NEW"));
        sfg_AddSQL(QStringLiteral("INSERT INTO NoSuchTable ( [CO] ) VALUES ( 'A')"));
        sfg_AddSQL(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'A', '3')"));
        EXPECT_FALSE((gData->*c.runner)(1));
        // The first insert is valid and comes before the failing one, so a count of 0 means it was
        // undone, not merely never sent.
        EXPECT_EQ(estate::scalar(*c.db, QStringLiteral("SELECT COUNT(*) FROM POSVIPStores")).toInt(), 0);
        // The saved file holds the whole batch, including the statement after the failing one,
        // each ended with " ;" on its own line.
        EXPECT_EQ(readProgramFile(QString::fromLatin1(c.file)),
                  QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'A', '1') ;\n"
                                 "INSERT INTO NoSuchTable ( [CO] ) VALUES ( 'A') ;\n"
                                 "INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'A', '3') ;"));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("SQL Error\r")));
        EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("NoSuchTable")));
        EXPECT_TRUE(gErrorMsg.isEmpty());
        EXPECT_TRUE(gSQL.isEmpty());
        // The connection is usable afterwards and the next batch is unaffected.
        EXPECT_TRUE((gData->*c.runner)(1));
        sfg_AddSQL(QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'B', '1')"),
                   QStringLiteral("NEW"));
        EXPECT_TRUE((gData->*c.runner)(1));
        // Only the 'B' row counts: 1, where a surviving 'A' row would give 2 or more.
        EXPECT_EQ(estate::scalar(*c.db, QStringLiteral("SELECT COUNT(*) FROM POSVIPStores")).toInt(), 1);
    }
}

TEST_P(RunnersTest, UnwritableErrorFileIsLoggedAndTheDatabaseErrorStillReported) {
    // A plain file where the error folder should be: neither the folder nor the file can be made.
    ASSERT_TRUE(QDir(gEXEPath + QStringLiteral("SQL")).removeRecursively());
    // The folder has to be gone first, since a file cannot be created at a path a directory
    // occupies.
    QFile blocker(gEXEPath + QStringLiteral("SQL"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sfg_AddSQL(QStringLiteral("INSERT INTO NoSuchTable ( [CO] ) VALUES ( 'A')"), QStringLiteral("NEW"));
    EXPECT_FALSE(gData->krv_ExecSQL(1));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("SQL Error\r")));
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("NoSuchTable")));
    // The failed save shows up as one log line naming the file, while the single message stays
    // about the database error.
    EXPECT_EQ(host.logLines.filter(QStringLiteral("SQLError-Korvane.TXT")).size(), 1)
        << host.logLines.join(QLatin1Char('\n')).toStdString();
}

TEST_P(RunnersTest, EmptyBatchSendsNothing) {
    // Marker texts: a runner that loaded its statement object before noticing the empty buffer
    // would overwrite them.
    gData->vUpdSQL = TSqlStatement(QStringLiteral("previous"));
    gData->remUpdSQL = TSqlStatement(QStringLiteral("previous"));
    EXPECT_TRUE(gData->krv_ExecSQL(1));
    EXPECT_TRUE(gData->rem_ExecSQL(1));
    EXPECT_EQ(gData->vUpdSQL.text(), QStringLiteral("previous"));
    EXPECT_EQ(gData->remUpdSQL.text(), QStringLiteral("previous"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_P(RunnersTest, SecondBufferIsSelectedByMemoNumber) {
    // Written straight into the buffer, so the text carries the " ;" that sfg_AddSQL would
    // otherwise append.
    gSQL2 << QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch] ) VALUES ( 'Z', '9') ;");
    // This statement would fail if sent, so a runner that took gSQL instead of gSQL2 would return
    // false.
    sfg_AddSQL(QStringLiteral("INSERT INTO NoSuchTable ( [CO] ) VALUES ( 'A')"), QStringLiteral("NEW"));
    EXPECT_TRUE(gData->krv_ExecSQL(2));
    EXPECT_TRUE(gSQL2.isEmpty());
    EXPECT_EQ(gSQL.size(), 1);
    EXPECT_EQ(estate::scalar(store, QStringLiteral("SELECT CO FROM POSVIPStores")), QStringLiteral("Z"));
}

// Unlike the two store runners above, a failure here raises no message and leaves gErrorMsg as it
// was; the batch is still saved and the buffer emptied.
TEST_P(RunnersTest, CommonRunnerSavesItsFileWithoutABox) {
    connectCommon(newCommonDb());
    gErrorMsg = QStringLiteral("kept");
    sfg_AddSQL(QStringLiteral("UPDATE vcVersions SET [Version] = '1' WHERE [PgmName] = 'X'"),
               QStringLiteral("new"));
    sfg_AddSQL(QStringLiteral("UPDATE vcMissing SET [Version] = '1'"));
    EXPECT_FALSE(cData->cmn_ExecSQL());
    EXPECT_EQ(readProgramFile(QStringLiteral("CMNSQLError.TXT")),
              QStringLiteral("UPDATE vcVersions SET [Version] = '1' WHERE [PgmName] = 'X' ;\n"
                             "UPDATE vcMissing SET [Version] = '1' ;"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(gErrorMsg, QStringLiteral("kept"));
    EXPECT_TRUE(gSQL.isEmpty());
}

TEST_P(RunnersTest, AddSqlAndQuoting) {
    sfg_AddSQL(QStringLiteral("one"));
    // A second argument other than "new" appends just as none does, giving two entries; "new"
    // below discards both before adding its own.
    sfg_AddSQL(QStringLiteral("two"), QStringLiteral("other"));
    EXPECT_EQ(gSQL.text(), QStringLiteral("one ;\ntwo ;"));
    EXPECT_EQ(gSQL.size(), 2);
    sfg_AddSQL(QStringLiteral("three"), QStringLiteral("new"));
    EXPECT_EQ(gSQL.text(), QStringLiteral("three ;"));
    sfg_ClearSQL();
    EXPECT_TRUE(gSQL.isEmpty());

    EXPECT_EQ(QuotedStrArray({QStringLiteral("VIPVMA"), QStringLiteral("VIPVMU")}),
              QStringLiteral("'VIPVMA', 'VIPVMU'"));
    EXPECT_EQ(QuotedStrArray({}), QString());
    EXPECT_EQ(QuotedStr(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
}

TEST_P(RunnersTest, ReconnectingAStoreConnectionDropsTheFirstDatabase) {
    // The row exists only in hq, so reading it through gData->Korvane proves the connection moved
    // there.
    estate::exec(hq, QStringLiteral("INSERT INTO POSVIPStores (CO, Branch) VALUES ('HQ', '1')"));
    connectStore(hq);
    Query q(QStringLiteral("q"), &gData->Korvane);
    q.sql() << QStringLiteral("SELECT * FROM POSVIPStores");
    q.open();
    // The lower-case name also finds the column CO, as lookups fall back to ignoring letter case.
    EXPECT_EQ(q.fieldByName(QStringLiteral("co")).asString(), QStringLiteral("HQ"));
}

INSTANTIATE_TEST_SUITE_P(Backends, RunnersTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

} // namespace
