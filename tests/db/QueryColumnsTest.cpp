#include "db/DataUKRV.h"
#include "db/platform/DbError.h"
#include "support/Estate.h"

namespace {

class QueryColumnsTest : public EstateTest {};

// Columns are found whatever the order of the lookups; an exact spelling wins over another
// letter case, and where a name repeats the first column of it wins.
TEST_F(QueryColumnsTest, LookupsFindTheRightColumnInAnyOrder) {
    connectStore(newStoreDb(QStringLiteral("store")));
    const struct {
        const char *select;
        std::vector<std::pair<const char *, const char *>> lookups; // name asked, value expected
    } cases[] = {
        {"SELECT 'co' AS [CO], 'branch' AS [Branch], 'name' AS [BRName]",
         {{"BRName", "name"}, {"CO", "co"}, {"branch", "branch"}, {"brname", "name"}, {"Co", "co"}}},
        {"SELECT 'x' AS [A], 'y' AS [b], 'z' AS [a], 'w' AS [b]",
         {{"a", "z"}, {"A", "x"}, {"B", "y"}, {"b", "y"}, {"a", "z"}}},
        {"SELECT 'x' AS [Name], 'y' AS [NAME], 'z' AS [name]",
         {{"NAME", "y"}, {"name", "z"}, {"Name", "x"}, {"NAME", "y"}, {"nAmE", "x"}}},
    };
    for (const auto &c : cases) {
        Query q(QStringLiteral("q"), &gData->Korvane);
        q.sql() << QString::fromLatin1(c.select);
        q.open();
        for (const auto &[name, value] : c.lookups)
            EXPECT_EQ(q.fieldByName(QString::fromLatin1(name)).asString(), QString::fromLatin1(value))
                << c.select << " / " << name;
        EXPECT_THROW(q.fieldByName(QStringLiteral("missing")), DbError);
    }
}

// Rows are mostly read with the same lookups in the same order, and the service guesses from the
// previous row; a row read in another order must still get its own columns.
TEST_F(QueryColumnsTest, EachRowMayBeReadInItsOwnOrder) {
    const QString db = newStoreDb(QStringLiteral("store"));
    estate::exec(db,
                 QStringLiteral("INSERT INTO POSVIPStores (CO, Branch, BRName) VALUES ('1', '001', 'One'), "
                                "('2', '002', 'Two'), ('3', '003', 'Three')"));
    connectStore(db);
    Query q(QStringLiteral("q"), &gData->Korvane);
    q.sql() << QStringLiteral("SELECT [CO], [Branch], [BRName] FROM POSVIPStores ORDER BY [CO]");
    q.open();
    const QStringList orders[] = {{QStringLiteral("CO"), QStringLiteral("Branch"), QStringLiteral("BRName")},
                                  {QStringLiteral("BRName"), QStringLiteral("CO"), QStringLiteral("Branch")},
                                  {QStringLiteral("Branch"), QStringLiteral("BRName")}};
    const QStringList names = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        for (const QString &column : orders[row]) {
            const QString value = q.fieldByName(column).asString();
            const QString expected = column == QLatin1String("CO")       ? QString::number(row + 1)
                                     : column == QLatin1String("Branch") ? QStringLiteral("00%1").arg(row + 1)
                                                                         : names[row];
            EXPECT_EQ(value, expected) << "row " << row << ", " << column.toStdString();
        }
    }
    EXPECT_EQ(row, 3);
}

} // namespace
