#include "WireFixture.h"

#include "db/platform/DbError.h"

// How the service's connection lives through a dropped link and a deadlock over the real
// QODBC -> unixODBC -> FreeTDS stack.
using WireLinkTest = WireFixture;

TEST_F(WireLinkTest, LostLinkResendsOnlyABatchThatWasItsWholeTransaction) {
    const struct {
        const char *name;
        bool inTransaction;
        bool dropAfterRunning;
        bool reported;
    } cases[] = {{"dropped before running, in a transaction", true, false, false},
                 {"dropped after running, in a transaction", true, true, false},
                 {"dropped after running, no transaction", false, true, true}};
    m_connection.setReconnectOnLoss(true);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("L%1").arg(++n);
        if (c.inTransaction)
            m_connection.startTransaction();
        const int next = m_endpoint->requestCount(QStringLiteral("probe")) + 1;
        if (c.dropAfterRunning)
            m_endpoint->dropLinkAfter(QStringLiteral("probe"), next);
        else
            m_endpoint->dropLinkAt(QStringLiteral("probe"), next);
        bool reported = false;
        try {
            m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('%1')").arg(code));
        } catch (const DbError &e) {
            reported = true;
            EXPECT_TRUE(e.message().contains(QStringLiteral("Unexpected EOF"))) << e.message().toStdString();
        }
        EXPECT_EQ(reported, c.reported);
        if (c.inTransaction)
            m_connection.commit();
        EXPECT_TRUE(m_connection.isConnected());
        // Applied exactly once, never lost and never twice.
        EXPECT_EQ(fileValue(QStringLiteral("SELECT COUNT(*) FROM Probe WHERE Code = '%1'").arg(code)).toInt(),
                  1);
    }
    EXPECT_EQ(probeRows(), 3);
}

TEST_F(WireLinkTest, LostLinkIsRecognisedFromWhatFreeTdsReports) {
    m_endpoint->dropLinkAt(QStringLiteral("probe"), m_endpoint->requestCount(QStringLiteral("probe")) + 1);
    try {
        m_connection.select(QStringLiteral("SELECT Code FROM Probe"), {});
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.nativeCode(), QStringLiteral("20017")) << e.message().toStdString();
        // A transient error: the queue passes leave the trigger for the next pass.
        EXPECT_EQ(e.kind(), DbErrorKind::LinkLost);
    }
    // With reconnecting on, a query reports the loss and the next one finds the link restored.
    m_connection.open(connectionText());
    m_connection.setReconnectOnLoss(true);
    m_endpoint->dropLinkAt(QStringLiteral("probe"), m_endpoint->requestCount(QStringLiteral("probe")) + 1);
    EXPECT_THROW(m_connection.select(QStringLiteral("SELECT Code FROM Probe"), {}), DbError);
    EXPECT_EQ(
        m_connection.select(QStringLiteral("SELECT COUNT(*) AS N FROM Probe"), {}).rows.at(0).at(0).toInt(),
        0);
}

TEST_F(WireLinkTest, AfterADeadlockTheNextBatchRunsInATransactionAgain) {
    m_connection.startTransaction();
    m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D1')"));
    m_endpoint->deadlockAt(QStringLiteral("probe"), m_endpoint->requestCount(QStringLiteral("probe")) + 1);
    EXPECT_THROW(m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D2')")),
                 DbError);
    m_connection.rollback();

    m_connection.startTransaction();
    EXPECT_EQ(m_connection.select(QStringLiteral("SELECT @@TRANCOUNT AS N"), {}).rows.at(0).at(0).toInt(), 1);
    EXPECT_THROW(m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D3') ;"
                                                          "INSERT INTO Probe (Code) VALUES ('D3') ;")),
                 DbError);
    m_connection.rollback();
    EXPECT_EQ(probeRows(), 0);
}
