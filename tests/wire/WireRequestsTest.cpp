#include "WireFixture.h"

#include "db/platform/DbError.h"

#include <QRegularExpression>

// What goes over the wire for the service's statements: the requests the endpoint counts.
using WireRequestsTest = WireFixture;

namespace {

int requestsFor(wire::WireEndpoint &endpoint, const std::function<void()> &work) {
    const int before = endpoint.requestCount(QStringLiteral("probe"));
    work();
    return endpoint.requestCount(QStringLiteral("probe")) - before;
}

} // namespace

TEST_F(WireRequestsTest, StatementsNeverOpenAServerCursor) {
    m_connection.startTransaction();
    m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code) VALUES ('C1')"));
    m_connection.commit();
    m_connection.select(QStringLiteral("SELECT Code FROM Probe WHERE Code = :C"),
                        {{QStringLiteral("C"), QStringLiteral("C1")}});
    // The driver's own SET QUOTED_IDENTIFIER ON at login is its one cursor; from the service's
    // SET NOCOUNT ON on, every statement is a plain batch.
    const QStringList log = m_endpoint->requestLog();
    const qsizetype nocount =
        log.indexOf(QRegularExpression(QStringLiteral("^probe BATCH SET NOCOUNT ON;.*")));
    ASSERT_GE(nocount, 0) << log.join('\n').toStdString();
    const QString service = log.mid(nocount).join(QLatin1Char('\n'));
    EXPECT_FALSE(service.contains(QStringLiteral("sp_cursor"))) << service.toStdString();
    EXPECT_TRUE(service.contains(QStringLiteral("probe BATCH SELECT Code FROM Probe WHERE Code = 'C1'")))
        << service.toStdString();
}

TEST_F(WireRequestsTest, EachQueryIsOneRoundTrip) {
    m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code, Name) VALUES ('Q1', N'Ωμ')"));
    ResultSet rs;
    EXPECT_EQ(requestsFor(*m_endpoint,
                          [&] { rs = m_connection.select(QStringLiteral("SELECT Code FROM Probe"), {}); }),
              1);
    EXPECT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(requestsFor(*m_endpoint,
                          [&] {
                              rs = m_connection.select(
                                  QStringLiteral("SELECT Code FROM Probe WHERE Code = :C AND Name = :N"),
                                  {{QStringLiteral("C"), QStringLiteral("q1")},
                                   {QStringLiteral("N"), QStringLiteral("Ωμ")}});
                          }),
              1);
    // The text parameter outside the code page matched: it travelled as NVARCHAR.
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("Q1"));
}

// A transaction whose batches wait for the commit is one request; when a statement of it fails,
// that request undoes all of it and the commit raises the statement's own error.
TEST_F(WireRequestsTest, ATransactionIsOneRequestAndAFailedOneLeavesNothing) {
    const QString insert = QStringLiteral("INSERT INTO Probe (Code, Name) VALUES (N'%1', N'%2')");
    // After it, the session's own semantics are back: outside a transaction a failed statement
    // ends only itself.
    const auto failedStatementEndsOnlyItself = [&](const QString &xCode) {
        const qlonglong rows = probeRows();
        EXPECT_THROW(
            m_connection.executeBatch(insert.arg(xCode + QStringLiteral("1"), QString(21, QLatin1Char('n'))) +
                                      QStringLiteral(" ;\n") +
                                      insert.arg(xCode + QStringLiteral("2"), QStringLiteral("x"))),
            DbError);
        EXPECT_EQ(probeRows(), rows + 1);
    };
    const int before = m_endpoint->requestCount(QStringLiteral("probe"));
    m_connection.startTransaction();
    m_connection.executeBatch(insert.arg(QStringLiteral("A1"), QStringLiteral("x")));
    m_connection.executeBatch(insert.arg(QStringLiteral("A2"), QStringLiteral("y")));
    m_connection.commit();
    EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")) - before, 1);
    EXPECT_EQ(probeRows(), 2);
    failedStatementEndsOnlyItself(QStringLiteral("D"));

    m_connection.startTransaction();
    m_connection.executeBatch(insert.arg(QStringLiteral("B1"), QStringLiteral("x")));
    m_connection.executeBatch(insert.arg(QStringLiteral("B2"), QString(21, QLatin1Char('n'))));
    m_connection.executeBatch(insert.arg(QStringLiteral("B3"), QStringLiteral("z")));
    try {
        m_connection.commit();
        ADD_FAILURE() << "committed a value too long for its column";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("String or binary data would be truncated")))
            << e.message().toStdString();
        EXPECT_FALSE(e.isTransient());
    }
    m_connection.rollback();
    EXPECT_EQ(probeRows(), 3);
    failedStatementEndsOnlyItself(QStringLiteral("E"));
    // Nothing of it stays open: the next statement commits on its own.
    m_connection.executeBatch(insert.arg(QStringLiteral("C1"), QStringLiteral("x")));
    EXPECT_EQ(probeRows(), 5);
    // A transaction with nothing to write sends nothing.
    const int idle = m_endpoint->requestCount(QStringLiteral("probe"));
    m_connection.startTransaction();
    m_connection.commit();
    EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")), idle);
}

// Reads that do not depend on each other travel in one request; their rows serve the selects
// that follow, and one that fails leaves each select to run, and fail, on its own.
TEST_F(WireRequestsTest, ReadsAheadTravelTogetherAndAFailedOneLeavesEachToItself) {
    m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code, Qty) VALUES (N'A', 1) ;"
                                             "INSERT INTO Probe (Code, Qty) VALUES (N'B', 2)"));
    const QString byCode = QStringLiteral("SELECT Qty FROM Probe WHERE Code = N'%1'");
    const std::vector<TSqlStatement> reads{TSqlStatement(byCode.arg(QStringLiteral("A"))),
                                           TSqlStatement(byCode.arg(QStringLiteral("B"))),
                                           TSqlStatement(QStringLiteral("SELECT COUNT(*) AS N FROM Probe"))};
    const int before = m_endpoint->requestCount(QStringLiteral("probe"));
    m_connection.readAhead([&] { return reads; });
    EXPECT_EQ(m_connection.select(byCode.arg(QStringLiteral("B")), {}).rows.at(0).at(0).toInt(), 2);
    EXPECT_EQ(m_connection.select(byCode.arg(QStringLiteral("A")), {}).rows.at(0).at(0).toInt(), 1);
    EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")) - before, 1);
    // A write in between: what was read ahead may be stale, and is read again.
    m_connection.executeBatch(QStringLiteral("DELETE FROM Probe WHERE Code = N'A'"));
    EXPECT_EQ(
        m_connection.select(QStringLiteral("SELECT COUNT(*) AS N FROM Probe"), {}).rows.at(0).at(0).toInt(),
        1);
    EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")) - before, 3);

    m_connection.readAhead([&] {
        return std::vector<TSqlStatement>{TSqlStatement(byCode.arg(QStringLiteral("B"))),
                                          TSqlStatement(QStringLiteral("SELECT Qty FROM NoSuchTable"))};
    });
    EXPECT_EQ(m_connection.select(byCode.arg(QStringLiteral("B")), {}).rows.at(0).at(0).toInt(), 2);
    EXPECT_THROW(m_connection.select(QStringLiteral("SELECT Qty FROM NoSuchTable"), {}), DbError);
    EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")) - before, 6);

    // As a session's first request too.
    Connection fresh(QStringLiteral("fresh"));
    openSession(fresh);
    const int first = m_endpoint->requestCount(QStringLiteral("probe"));
    fresh.readAhead([&] { return reads; });
    EXPECT_EQ(fresh.select(QStringLiteral("SELECT COUNT(*) AS N FROM Probe"), {}).rows.at(0).at(0).toInt(),
              1);
    EXPECT_TRUE(fresh.select(byCode.arg(QStringLiteral("A")), {}).rows.empty());
    EXPECT_EQ(m_endpoint->requestCount(QStringLiteral("probe")) - first, 1);
}
