/*
 * Sends T-SQL batches through m_connection and checks both halves of the outcome: the error that
 * comes back and the rows that stay in Probe. Tests that expect an error mostly send their batch
 * through failure, which turns the exception into text so that the test can go on to look at the
 * rows. Link and deadlock faults are armed on m_endpoint by request number, so arming has to come
 * directly before the request it is meant for.
 */
#include "WireFixture.h"

#include "db/platform/DbError.h"

#include <vector>

using WireSemanticsTest = WireFixture;

namespace {

// Gives the DbError's message, or an empty string when the batch succeeds, so a missing error
// shows up as a failed message check in the caller. Exceptions of other types pass through.
QString failure(Connection &c, const QString &batch) {
    try {
        c.executeBatch(batch);
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Moves the failing statement through all three positions of the batch. Wherever it stands, the
// other two inserts take effect, and the rollback then removes them.
TEST_F(WireSemanticsTest, FailedStatementInTransactionRolledBackLeavesNoTrace) {
    const QString good = QStringLiteral("INSERT INTO Probe (Code) VALUES (N'C%1')");
    // The two-argument arg fills both places in one pass, so "%1" is put back as text and stays
    // open for the row number. Chained arg calls would put the 21 letters into that restored %1
    // instead of %2.
    const QString tooLong = QStringLiteral("INSERT INTO Probe (Code, Name) VALUES (N'X%1', N'%2')")
                                .arg(QStringLiteral("%1"), QString(21, QLatin1Char('n')));
    for (int failAt = 1; failAt <= 3; ++failAt) {
        SCOPED_TRACE(failAt);
        QStringList batch;
        // With failAt = 2 the batch holds C1, the too long X2 and C3.
        for (int i = 1; i <= 3; ++i)
            batch << (i == failAt ? tooLong : good).arg(i);
        // Each batch sent as it comes: the server's own statement semantics show.
        m_connection.startTransaction(BatchSending::EachBatch);
        const QString message = failure(m_connection, batch.join(QStringLiteral(" ;\n")));
        EXPECT_TRUE(message.contains(QStringLiteral("String or binary data would be truncated")))
            << message.toStdString();
        // The statements after the failed one ran inside the still open transaction.
        EXPECT_EQ(
            m_connection.select(QStringLiteral("SELECT COUNT(*) AS N FROM Probe"), {}).rows[0][0].toInt(), 2);
        // The next round inserts the same codes again, which the unique index on Code would refuse
        // if these rows stayed.
        m_connection.rollback();
        EXPECT_EQ(probeRows(), 0);
    }
}

// The collation ignores case and trailing blanks, so 'a ' is the same key as 'A' and is refused.
// The insert of 'B' after it still runs, and with no transaction open the 'A' before it stays.
TEST_F(WireSemanticsTest, DuplicateKeyEndsOnlyItsStatement) {
    const QString message = failure(m_connection, QStringLiteral("INSERT INTO Probe (Code) VALUES (N'A') ;"
                                                                 "INSERT INTO Probe (Code) VALUES (N'a ') ;"
                                                                 "INSERT INTO Probe (Code) VALUES (N'B') ;"));
    EXPECT_TRUE(
        message.contains(QStringLiteral("Cannot insert duplicate key row in object 'dbo.Probe' with unique "
                                        "index 'UX_Probe_Code'")))
        << message.toStdString();
    EXPECT_EQ(probeRows(), 2);
    EXPECT_EQ(fileValue(QStringLiteral("SELECT group_concat(Code) FROM Probe")).toString(),
              QStringLiteral("A,B"));
}

// Text is narrowed in two places: a literal without the N prefix loses its Greek letters even on
// the way to Name, and an N literal loses them on being stored in Plain. Only an N literal into
// Name keeps them.
TEST_F(WireSemanticsTest, PlainLiteralsPassThroughTheCodePage) {
    m_connection.executeBatch(
        QStringLiteral("INSERT INTO Probe (Code, Name, Plain) VALUES ('P1', 'Ωμ', N'Ωμ') ;"
                       "INSERT INTO Probe (Code, Name) VALUES ('P2', N'Ωμ')"));
    EXPECT_EQ(fileValue(QStringLiteral("SELECT Name FROM Probe WHERE Code = 'P1'")).toString(),
              QStringLiteral("??"));
    EXPECT_EQ(fileValue(QStringLiteral("SELECT Plain FROM Probe WHERE Code = 'P1'")).toString(),
              QStringLiteral("??"));
    EXPECT_EQ(fileValue(QStringLiteral("SELECT Name FROM Probe WHERE Code = 'P2'")).toString(),
              QStringLiteral("Ωμ"));
}

// Text in exponent form does not convert to a decimal, although '4E-5' and '0.00004' are the same
// number, so amounts have to be written out in plain digits.
TEST_F(WireSemanticsTest, DecimalRefusesExponentText) {
    const QString message =
        failure(m_connection, QStringLiteral("INSERT INTO Probe (Code, Amount) VALUES ('E', '4E-5')"));
    EXPECT_TRUE(message.contains(QStringLiteral("Error converting data type varchar to numeric")))
        << message.toStdString();
    m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code, Amount) VALUES ('F', '0.00004') ;"
                                             "INSERT INTO Probe (Code, Amount) VALUES ('G', '1.234567')"));
    // Only F and G count here; the refused E left no row.
    EXPECT_EQ(probeRows(), 2);
    EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("SELECT Amount FROM Probe WHERE Code = 'F'")).toDouble(),
                     0.00004);
    // The column keeps five decimals and rounds: 1.234567 becomes 1.23457, not 1.23456.
    EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("SELECT Amount FROM Probe WHERE Code = 'G'")).toDouble(),
                     1.23457);
}

TEST_F(WireSemanticsTest, DroppedLinkSurfacesAsDbError) {
    // The count so far plus one is the next request, here the insert below. Another probe request
    // in between would take the fault instead.
    m_endpoint->dropLinkAt(QStringLiteral("probe"), m_endpoint->requestCount(QStringLiteral("probe")) + 1);
    const QString message = failure(m_connection, QStringLiteral("INSERT INTO Probe (Code) VALUES ('L')"));
    // FreeTDS's own wording for a link the server closed; the service has to treat it as a lost link.
    EXPECT_EQ(message, QStringLiteral("[FreeTDS][SQL Server]Unexpected EOF from the server"));
    // The link goes before the insert runs, so no row is stored, and outside a transaction the
    // batch is not sent again.
    EXPECT_EQ(probeRows(), 0);
}

TEST_F(WireSemanticsTest, DeadlockVictimRollsBackAndSurfaces) {
    // With EachBatch, D1 has already run when the deadlock strikes, and the error comes from the
    // second executeBatch. If the batches waited for the commit, failure would return an empty
    // string.
    m_connection.startTransaction(BatchSending::EachBatch);
    m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D1')"));
    m_endpoint->deadlockAt(QStringLiteral("probe"), m_endpoint->requestCount(QStringLiteral("probe")) + 1);
    const QString message = failure(m_connection, QStringLiteral("INSERT INTO Probe (Code) VALUES ('D2')"));
    EXPECT_TRUE(message.contains(QStringLiteral("chosen as the deadlock victim"))) << message.toStdString();
    // The server has ended the transaction itself: the count is 0 before any rollback from this
    // side, and D1 is gone with it.
    EXPECT_EQ(m_connection.select(QStringLiteral("SELECT @@TRANCOUNT AS N"), {}).rows[0][0].toInt(), 0);
    EXPECT_EQ(probeRows(), 0);
}

TEST_F(WireSemanticsTest, ADeadlockVictimIsTransientAStatementFaultIsNot) {
    struct Case {
        const char *name;
        bool deadlock; // else a statement naming a table that does not exist
        DbErrorKind kind;
    };
    const std::vector<Case> cases{
        {"deadlock victim", true, DbErrorKind::Deadlock},
        {"missing table", false, DbErrorKind::Permanent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the deadlock needs arming; the missing table raises its error from the statement
        // itself.
        if (c.deadlock)
            m_endpoint->deadlockAt(QStringLiteral("probe"),
                                   m_endpoint->requestCount(QStringLiteral("probe")) + 1);
        try {
            m_connection.executeBatch(c.deadlock
                                          ? QStringLiteral("INSERT INTO Probe (Code) VALUES ('K')")
                                          : QStringLiteral("INSERT INTO NoSuchTable (Code) VALUES ('K')"));
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
        }
    }
}

// A transaction sent as one request: the server undoes a failed batch itself, and the reply
// carries the statement's own error.
TEST_F(WireSemanticsTest, AnAbortingTransactionInOneRequestLeavesNothingAndRaisesItsError) {
    const QString tooLong = QStringLiteral("INSERT INTO Probe (Code, Name) VALUES (N'X', N'%1')")
                                .arg(QString(21, QLatin1Char('n')));
    const QString good = QStringLiteral("INSERT INTO Probe (Code) VALUES (N'C%1')");
    // The bad statement stands in the middle, so C1 has to be undone and C3 must not be applied.
    // In the first form the error jumps to the CATCH block, which rolls back and raises the same
    // error again with THROW; in the second, XACT_ABORT makes the server roll back and end the
    // batch.
    const struct {
        const char *what;
        QString batch;
    } cases[] = {
        {"TRY ... CATCH ... THROW",
         QStringLiteral("SET XACT_ABORT ON; BEGIN TRY BEGIN TRANSACTION; %1; %2; %3; COMMIT TRANSACTION; END TRY "
                        "BEGIN CATCH IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION; THROW; END CATCH")
             .arg(good.arg(1), tooLong, good.arg(3))},
        {"XACT_ABORT alone",
         QStringLiteral("SET XACT_ABORT ON; BEGIN TRANSACTION; %1; %2; %3; COMMIT TRANSACTION")
             .arg(good.arg(1), tooLong, good.arg(3))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = m_endpoint->requestCount(QStringLiteral("probe"));
        const QString message = failure(m_connection, c.batch);
        EXPECT_TRUE(message.contains(QStringLiteral("String or binary data would be truncated")))
            << message.toStdString();
        // The rollback happens within the same request; the client sends none of its own.
        EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")) - before, 1);
        EXPECT_EQ(probeRows(), 0);
        // No transaction is left open: a plain insert stays.
        m_connection.executeBatch(good.arg(9));
        EXPECT_EQ(fileValue(QStringLiteral("SELECT COUNT(*) FROM Probe")).toLongLong(), 1);
        // XACT_ABORT belongs to the session and outlasts the batch, so it is switched off again.
        // Emptying the table lets the next case expect 0 rows and reuse code C9.
        m_connection.executeBatch(QStringLiteral("SET XACT_ABORT OFF; DELETE FROM Probe"));
    }
    // Without an error the whole batch commits, the CATCH block unrun.
    m_connection.executeBatch(
        QStringLiteral("SET XACT_ABORT ON; BEGIN TRY BEGIN TRANSACTION; %1; %2; COMMIT TRANSACTION; END TRY "
                       "BEGIN CATCH IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION; THROW; END CATCH")
            .arg(good.arg(1), good.arg(2)));
    EXPECT_EQ(probeRows(), 2);
}

// IF NOT EXISTS ( ... ) BEGIN ... END runs its statements only when nothing exists yet.
TEST_F(WireSemanticsTest, AnIfBlockRunsItsStatementsOnlyWhenItsConditionHolds) {
    // The insert of M%1 stands after END, outside the condition, so it runs on every call; its
    // number changes because Code is unique.
    const QString block = QStringLiteral("IF NOT EXISTS ( SELECT TOP 1 [RecID] FROM Probe WHERE [Code] = N'K' )\n"
                                         "BEGIN\nINSERT INTO Probe (Code) VALUES (N'K') ;\n"
                                         "INSERT INTO Probe (Code) VALUES (N'L') ;\nEND ;\n"
                                         "INSERT INTO Probe (Code) VALUES (N'M%1')");
    // Nothing exists yet, so K, L and M1 go in: 3 rows.
    m_connection.executeBatch(block.arg(1));
    EXPECT_EQ(probeRows(), 3);
    // K exists now, so the block is skipped and only M2 is added, making 4.
    m_connection.executeBatch(block.arg(2));
    EXPECT_EQ(probeRows(), 4) << "the block ran twice";
}
