#include "WireFixture.h"

#include "db/platform/DbError.h"

// How the service's connection lives through a dropped link and a deadlock over the real
// QODBC -> unixODBC -> FreeTDS stack.
using WireLinkTest = WireFixture;

TEST_F(WireLinkTest, LostLinkResendsOnlyABatchThatWasItsWholeTransaction) {
    // The reason for the different outcomes is what a lost session leaves behind. A batch run
    // inside an open transaction is undone with the session, so sending it again still gives one
    // row. Outside a transaction its row may already be stored, as in the third case, and a second
    // send could apply it twice, so the error is reported instead.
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
        // Codes L1, L2 and L3 keep the cases apart, so each count below sees the row of its own
        // case.
        const QString code = QStringLiteral("L%1").arg(++n);
        if (c.inTransaction)
            m_connection.startTransaction();
        // Counted after startTransaction, so that anything sent by it is already included and the
        // fault falls on the batch.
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
        // The commit runs on the link that replaced the dropped one, and the row must be there
        // afterwards.
        if (c.inTransaction)
            m_connection.commit();
        EXPECT_TRUE(m_connection.isConnected());
        // Applied exactly once, never lost and never twice.
        EXPECT_EQ(fileValue(QStringLiteral("SELECT COUNT(*) FROM Probe WHERE Code = '%1'").arg(code)).toInt(),
                  1);
    }
    EXPECT_EQ(probeRows(), 3);
}

// However the link breaks under a request, an end of stream or a reset, it is a lost link: a
// query or a batch outside a transaction reports a transient error, a batch that was its whole
// transaction is sent again on a new link, and the next request finds the link restored.
TEST_F(WireLinkTest, EveryWayALinkBreaksIsALostLink) {
    const struct {
        const char *name;
        // A pointer to member lets one loop body inject either kind of break.
        void (wire::WireEndpoint::*fault)(const QString &, int);
    } faults[] = {{"end of stream", &wire::WireEndpoint::dropLinkAt},
                  {"reset", &wire::WireEndpoint::resetLinkAt}};
    enum class Request { Query, Batch, WholeTransaction };
    m_connection.setReconnectOnLoss(true);
    int n = 0;
    for (const auto &f : faults) {
        for (const Request request : {Request::Query, Request::Batch, Request::WholeTransaction}) {
            SCOPED_TRACE(std::string(f.name) + ", request " + std::to_string(static_cast<int>(request)));
            const QString code = QStringLiteral("R%1").arg(++n);
            if (request == Request::WholeTransaction)
                m_connection.startTransaction();
            (m_endpoint.get()->*f.fault)(QStringLiteral("probe"),
                                         m_endpoint->requestCount(QStringLiteral("probe")) + 1);
            const QString insert = QStringLiteral("INSERT INTO Probe (Code) VALUES ('%1')").arg(code);
            try {
                if (request == Request::Query) {
                    m_connection.select(QStringLiteral("SELECT Code FROM Probe"), {});
                } else if (request == Request::Batch) {
                    m_connection.executeBatch(insert);
                } else {
                    m_connection.executeBatch(insert);
                    // Kept inside the try, so that an error from the commit counts against the
                    // case just like one from the batch.
                    m_connection.commit();
                }
                // Reached when nothing was thrown, which is right for the whole transaction alone;
                // the other two requests must end in the handler.
                EXPECT_EQ(request, Request::WholeTransaction) << "no error";
            } catch (const DbError &e) {
                EXPECT_NE(request, Request::WholeTransaction) << e.message().toStdString();
                // A transient error: the queue passes leave the trigger for the next pass.
                EXPECT_EQ(e.kind(), DbErrorKind::LinkLost)
                    << e.nativeCode().toStdString() << ": " << e.message().toStdString();
            }
            EXPECT_TRUE(m_connection.isConnected());
            // The query inserts nothing and the plain batch is lost without a second send, so both
            // expect 0. The resent transaction expects 1, which also rules out a double insert.
            EXPECT_EQ(fileValue(QStringLiteral("SELECT COUNT(*) FROM Probe WHERE Code = '%1'").arg(code)).toInt(),
                      request == Request::WholeTransaction ? 1 : 0);
        }
    }
}

TEST_F(WireLinkTest, AfterADeadlockTheNextBatchRunsInATransactionAgain) {
    // Each batch sent as it comes, the deadlock answers the second; sent with the commit, the
    // commit: either way the transaction is gone and the next one begins afresh.
    for (const BatchSending sending : {BatchSending::EachBatch, BatchSending::WithCommit}) {
        SCOPED_TRACE(sending == BatchSending::EachBatch ? "each batch" : "with the commit");
        m_connection.startTransaction(sending);
        m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D1')"));
        m_endpoint->deadlockAt(QStringLiteral("probe"), m_endpoint->requestCount(QStringLiteral("probe")) + 1);
        try {
            m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D2')"));
            m_connection.commit();
            ADD_FAILURE() << "no deadlock";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Deadlock) << e.message().toStdString();
        }
        m_connection.rollback();

        m_connection.startTransaction(sending);
        m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D3')"));
        EXPECT_EQ(m_connection.select(QStringLiteral("SELECT @@TRANCOUNT AS N"), {}).rows.at(0).at(0).toInt(), 1);
        EXPECT_THROW(
            {
                m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('D3')"));
                m_connection.commit();
            },
            DbError);
        m_connection.rollback();
        EXPECT_EQ(probeRows(), 0);
    }
}
