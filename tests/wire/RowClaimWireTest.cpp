#include "WireFixture.h"

#include "db/RowClaim.h"
#include "db/platform/DbError.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

using RowClaimWireTest = WireFixture;

// On SQL Server the claim is an application lock of the session: a second session cannot take a
// row the first holds, and can as soon as the first session ends, whatever ended it.
TEST_F(RowClaimWireTest, SecondSessionClaimsTheRowOnlyOnceTheFirstHasGone) {
    Connection other{QStringLiteral("other")};
    openSession(other);

    RowClaim mine(m_connection, QStringLiteral("probe"));
    RowClaim theirs(other, QStringLiteral("probe"));
    ASSERT_TRUE(mine.claim(QStringLiteral("01"), QStringLiteral("001")));
    EXPECT_FALSE(theirs.claim(QStringLiteral("01"), QStringLiteral("001")));
    EXPECT_TRUE(theirs.claim(QStringLiteral("01"), QStringLiteral("002"))) << "another row is free";

    // Released by hand, the row is free for the other session.
    mine.release();
    EXPECT_TRUE(theirs.claim(QStringLiteral("01"), QStringLiteral("001")));
    EXPECT_FALSE(mine.claim(QStringLiteral("01"), QStringLiteral("001")));

    // The holder's session ends without a release: the server frees the row once it has seen
    // the session go.
    other.close();
    const QDeadlineTimer deadline(5000);
    bool claimed = false;
    while (!(claimed = mine.claim(QStringLiteral("01"), QStringLiteral("001"))) && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(claimed);
    openSession(other);
    RowClaim later(other, QStringLiteral("probe"));
    EXPECT_FALSE(later.claim(QStringLiteral("01"), QStringLiteral("001")));
}

// A link the connection re-establishes is a new session: the claim went with the old one, and
// the process is told so that it stops serving the row.
TEST_F(RowClaimWireTest, AClaimIsLostWithTheSessionThatTookIt) {
    m_connection.setReconnectOnLoss(true);
    Connection other{QStringLiteral("other")};
    openSession(other);
    {
        RowClaim mine(m_connection, QStringLiteral("probe"));
        RowClaim theirs(other, QStringLiteral("probe"));
        ASSERT_TRUE(mine.claim(QStringLiteral("01"), QStringLiteral("001")));
        EXPECT_FALSE(sfg_RowClaimLost());

        m_endpoint->dropLinkAt(QStringLiteral("probe"),
                               m_endpoint->requestCount(QStringLiteral("probe")) + 1);
        EXPECT_THROW(m_connection.select(QStringLiteral("SELECT 1"), {}), DbError);
        ASSERT_TRUE(m_connection.isConnected());

        EXPECT_TRUE(mine.isLost());
        EXPECT_TRUE(sfg_RowClaimLost());
        const QDeadlineTimer deadline(5000);
        bool claimed = false;
        while (!(claimed = theirs.claim(QStringLiteral("01"), QStringLiteral("001"))) &&
               !deadline.hasExpired())
            QThread::msleep(50);
        EXPECT_TRUE(claimed);
    }
    EXPECT_FALSE(sfg_RowClaimLost());
}

} // namespace
