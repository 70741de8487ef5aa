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

} // namespace
