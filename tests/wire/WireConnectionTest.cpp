/*
 * Checks a session from both sides: the text that reaches the endpoint, taken from its request
 * log, and the typed values that select brings back.
 */
#include "WireFixture.h"

#include "db/platform/DbError.h"

#include <QDateTime>

using WireConnectionTest = WireFixture;

TEST_F(WireConnectionTest, LoginSetsNocountAndSelectsBoundParameters) {
    m_connection.executeBatch(
        QStringLiteral("INSERT INTO [dbo].[Probe] (Code, Name, Qty, Amount, Stamp) VALUES "
                       "(N'A1', N'Ωμέγα', 7, 12.5, '2024/03/05 14:30:15') ;"
                       "INSERT INTO Probe (Code, Name) VALUES ('B2', NULL) ;"));
    // The session's setting travels with its first batch, and only there.
    const QStringList batches = m_endpoint->requestLog().filter(QStringLiteral("probe BATCH "));
    ASSERT_EQ(batches.size(), 1) << batches.join('\n').toStdString();
    EXPECT_TRUE(
        batches[0].startsWith(QStringLiteral("probe BATCH SET NOCOUNT ON; INSERT INTO [dbo].[Probe]")))
        << batches[0].toStdString();

    // AND binds tighter than OR, so B2 passes through the first half (Code from b upwards, Qty
    // null) and A1, whose Qty is 7, only through Code = :CODE. The parameters are in lower case
    // and the stored codes in upper case, so A1 is found only when the comparison ignores case.
    const ResultSet rs = m_connection.select(
        QStringLiteral(
            "SELECT TOP 5 Code, Name, Qty, Amount, Stamp FROM Probe WITH (NOLOCK) WHERE Code >= :LOW "
            "AND Qty IS NULL OR Code = :CODE ORDER BY Code"),
        {{QStringLiteral("LOW"), QStringLiteral("b")}, {QStringLiteral("CODE"), QStringLiteral("a1")}});
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("A1"));
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("Ωμέγα"));
    EXPECT_EQ(rs.rows[0][2].toInt(), 7);
    // The amount went in as 12.5. Comparing text pins the five decimals, which a numeric
    // comparison would let pass.
    EXPECT_EQ(rs.rows[0][3].toString(), QStringLiteral("12.50000"));
    EXPECT_EQ(rs.rows[0][4].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    EXPECT_EQ(rs.rows[1][0].toString(), QStringLiteral("B2"));
    EXPECT_TRUE(rs.rows[1][1].isNull());
    EXPECT_TRUE(rs.rows[1][2].isNull());
}
