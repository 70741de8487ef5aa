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

// A column's text repeated from the row before is handed out again; a text whose bytes read
// alike as Latin-1 ("é" in UTF-8 against "Ã©"), an empty text and a NULL must each stay itself,
// on every run of the query.
TEST_F(QueryColumnsTest, RepeatedTextsReadAsTheirOwn) {
    const QString db = newStoreDb(QStringLiteral("store"));
    estate::exec(db,
                 QStringLiteral("INSERT INTO POSVIPStores (CO, Branch, BRName) VALUES ('1', '001', 'Same'), "
                                "('2', '001', 'Same'), ('3', '001', 'Ã©'), ('4', '001', 'é'), "
                                "('5', '001', ''), ('6', '001', NULL), ('7', '001', '')"));
    connectStore(db);
    const QStringList names = {QStringLiteral("Same"),
                               QStringLiteral("Same"),
                               QStringLiteral("Ã©"),
                               QStringLiteral("é"),
                               QString(),
                               QString(),
                               QString()};
    for (int run = 0; run < 2; ++run) {
        Query q(QStringLiteral("q"), &gData->Korvane);
        q.sql() << QStringLiteral("SELECT [CO], [BRName] FROM POSVIPStores ORDER BY [CO]");
        q.open();
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row) {
            QString name = q.fieldByName(QStringLiteral("BRName")).asString();
            EXPECT_EQ(name, names[row]) << "run " << run << ", row " << row;
            EXPECT_EQ(q.fieldByName(QStringLiteral("BRName")).isNull(), row == 5)
                << "run " << run << ", row " << row;
            name += QLatin1Char('!'); // a caller's change stays its own
        }
        EXPECT_EQ(row, 7);
    }
}

} // namespace
