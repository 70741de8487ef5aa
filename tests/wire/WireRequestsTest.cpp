#include "WireFixture.h"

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
    const qsizetype nocount = log.indexOf(QStringLiteral("probe BATCH SET NOCOUNT ON"));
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
