/*
 * Checks the text ordering used by the embedded database, first by calling compareText directly
 * and then through a table's key, its WHERE conditions and its ORDER BY. Both levels must follow
 * the same rules: case and trailing blanks do not count, accents do.
 */
#include "db/platform/TextCollation.h"
#include "db/DataUKRV.h"
#include "estate/EstateDb.h"
#include "support/Estate.h"

#include <gtest/gtest.h>

namespace {

// Reduces a comparison result to -1, 0 or 1, since only its sign matters: 5 gives 1 - 0 = 1.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(TextCollationTest, FoldsEveryAlphabetKeepsAccentsIgnoresTrailingBlanks) {
    // Leading blanks count although trailing ones do not, so " abc" sorts before "abc" while ""
    // equals three blanks.
    const struct {
        const char *a;
        const char *b;
        int order;
    } cases[] = {{"abc", "ABC", 0},   {"abc  ", "ABC", 0},    {" abc", "abc", -1}, {"ΩΜΈΓΑ", "ωμέγα", 0},
                 {"ЖУК", "жук", 0},   {"ZOË", "zoë", 0},      {"zoe", "zoë", -1},  {"é", "e", 1},
                 {"a", "b", -1},      {"B", "a", 1},          {"", "   ", 0},      {"ab", "abc", -1},
                 {"abc", "ab ", 1},   {"中文😀", "中文😀 ", 0}, {"x😀", "x😁", -1},    {"Ab😀", "ac", -1},
                 {"ABC", "abcé", -1}, {"aZé", "azÉ", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(compareText(c.a, c.b)), c.order);
        // Swapping the sides must reverse the order; sorting and index lookups rely on that.
        EXPECT_EQ(sign(compareText(c.b, c.a)), -c.order);
    }
}

class EmbeddedCollationTest : public EstateTest {};

TEST_F(EmbeddedCollationTest, KeysAndEqualityCompareAsTheServerDoes) {
    const QString db = newStoreDb(QStringLiteral("store"));
    connectStore(db);
    Connection &c = gData->Korvane;
    // café and cafe are both accepted because the accent makes them different keys.
    c.executeBatch(QStringLiteral("INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', N'ΩΜΈΓΑ') ;"
                                  "INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', 'gold') ;"
                                  "INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', N'café') ;"
                                  "INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', 'cafe') ;"));
    // Each of these differs from a stored key only in case or trailing blanks, so the insert must
    // fail.
    for (const QString &duplicate :
         {QStringLiteral("N'ωμέγα'"), QStringLiteral("'GOLD  '"), QStringLiteral("N'CAFÉ'")})
        EXPECT_ANY_THROW(c.executeBatch(
            QStringLiteral("INSERT INTO POSVIPCardTypes (CO, CardType) VALUES ('001', %1) ;").arg(duplicate)))
            << duplicate.toStdString();
    // 'CAFE' finds cafe but not café, so three of the four rows match. They come back in their
    // stored spelling.
    const ResultSet rs =
        c.select(QStringLiteral("SELECT CardType FROM POSVIPCardTypes WHERE CardType = N'ωμέγα  ' "
                                "OR CardType = 'Gold' OR CardType = 'CAFE' ORDER BY CardType"),
                 {});
    ASSERT_EQ(rs.rows.size(), 3u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("cafe"));
    EXPECT_EQ(rs.rows[1][0].toString(), QStringLiteral("gold"));
    EXPECT_EQ(rs.rows[2][0].toString(), QStringLiteral("ΩΜΈΓΑ"));
    EXPECT_EQ(
        estate::scalar(db, QStringLiteral("SELECT COUNT(*) FROM POSVIPCardTypes WHERE CardType = 'GOLD'"))
            .toInt(),
        1);
}

} // namespace
