#include "db/DataUKRV.h"
#include "support/Estate.h"

namespace {

class QueryParamsTest : public EstateTest {};

// The suite stores "no value" as '' and has no null text: an unset QString must find those rows.
TEST_F(QueryParamsTest, EmptyTextBindsAsEmptyNotNull) {
    const QString db = newStoreDb(QStringLiteral("store"));
    estate::exec(
        db, QStringLiteral(
                "INSERT INTO SYSGrpParam (CO, UserGroup, ParamNo, ParamValue) VALUES ('1', '', 7, 'G')"));
    connectStore(db);
    for (const QString &group : {QString(), QStringLiteral("")}) {
        Query q(QStringLiteral("q"), &gData->Korvane);
        q.sql() << QStringLiteral(
            "SELECT [ParamValue] FROM SYSGrpParam WHERE [UserGroup] = :UserGroup AND [CO] = :CO");
        q.setParam(QStringLiteral(":UserGroup"), group);
        q.setParam(QStringLiteral("CO"), QStringLiteral("1"));
        q.open();
        EXPECT_EQ(q.recordCount(), 1) << "null text: " << group.isNull();
    }
}

} // namespace
