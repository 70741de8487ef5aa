#include "jobs/VipStatements.h"
#include "db/DataUKRV.h"
#include "jobs/VipColumns.h"
#include "queue/QueueEstate.h"

#include <vector>

namespace {

class VipStatementsTest : public QueueEstate {
protected:
    // Opens vQuery1 on the store's documents.
    Query &docs() {
        Query &q = gData->vQuery1;
        q.close();
        q.sql() = QStringList{QStringLiteral("SELECT * FROM POSVIPDocs ORDER BY RecID")};
        q.open();
        return q;
    }
};

TEST_F(VipStatementsTest, ColumnListsNameEveryColumnOnce) {
    struct Case {
        const char *name;
        const QString &list;
        qsizetype count;
        const char *first, *last;
    };
    const std::vector<Case> cases{
        {"members up", VipColumns::MembersUp, 27, "CO", "DTOMacID"},
        {"members down", VipColumns::MembersDown, 27, "CO", "VendorCardNo"},
        {"categories", VipColumns::MemCats, 7, "CO", "DTOMacID"},
        {"cards", VipColumns::MemCards, 9, "CO", "DTOMacID"},
        {"documents", VipColumns::Docs, 19, "CO", "Points"},
        {"transactions", VipColumns::Txan, 14, "CO", "SourceBranch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names = vip_ColumnNames(c.list);
        EXPECT_EQ(names.size(), c.count);
        EXPECT_EQ(names.removeDuplicates(), 0);
        EXPECT_EQ(names.first(), QLatin1String(c.first));
        EXPECT_EQ(names.last(), QLatin1String(c.last));
    }
    EXPECT_EQ(VipColumns::DocUpdate.size(), 14);
}

TEST_F(VipStatementsTest, RowValuesAreQuotedByKind) {
    estate::exec(store, QStringLiteral(
                            "INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo, TotCostExcl, "
                            "TotCostIncl, Points) VALUES ('0''1', 4711, '003', 'INV', 'D1', 1234.5, 3, 12)"));
    estate::exec(store, QStringLiteral("INSERT INTO POSVIPDocs (CO) VALUES (NULL)"));
    Query &q = docs();
    const TVipValueOf values =
        vip_RowValues(q, VipColumns::Kinds, {{QStringLiteral("SourceBranch"), QStringLiteral("B'2")}});
    struct Case {
        const char *column, *first, *second;
    };
    const std::vector<Case> cases{
        {"CO", "'0''1'", "''"},        {"VIPNo", "'4711'", "'0'"}, {"TotCostExcl", "'1234.5'", "'0'"},
        {"TotCostIncl", "'3'", "'0'"}, {"Points", "'12'", "'0'"},  {"SourceBranch", "'B''2'", "'B''2'"},
        {"TranDate", "''", "''"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        q.first();
        EXPECT_EQ(values(QLatin1String(c.column)), QLatin1String(c.first));
        q.next();
        EXPECT_EQ(values(QLatin1String(c.column)), QLatin1String(c.second));
    }
}

TEST_F(VipStatementsTest, UpsertJoinsProbeUpdateAndInsert) {
    estate::exec(store,
                 QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo, TranDate, "
                                "TotCostExcl, Points) VALUES ('01', 4711, '003', 'INV', 'D''1', "
                                "'2024/03/01', 1234.5, 12)"));
    Query &q = docs();
    const TVipValueOf values = vip_RowValues(q, VipColumns::Kinds);
    const QString key = vip_KeyCondition(VipColumns::DocKey, values);
    EXPECT_EQ(key, QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D''1' AND "
                                  "[CO] = '01' AND [SourceBranch] = '003'"));
    const QString sql =
        vip_UpsertSQL({QStringLiteral("GSMVIPDocs"),
                       QStringLiteral("[RECID]"),
                       key,
                       {QStringLiteral("TranDate"), QStringLiteral("Points")},
                       vip_Condition({{QStringLiteral(" WHERE VIPNo = "), QStringLiteral("4711")}}),
                       QStringLiteral("[CO], [VIPNo],  [Points]   ")},
                      values);
    EXPECT_EQ(sql, QStringLiteral("IF EXISTS ( SELECT [RECID] FROM GSMVIPDocs WITH (NOLOCK)") + key +
                       QStringLiteral(" ) UPDATE GSMVIPDocs SET [TranDate] = '2024/03/01',[Points] = '12'"
                                      " WHERE VIPNo = '4711' ELSE INSERT INTO GSMVIPDocs ( [CO], [VIPNo],  "
                                      "[Points]    ) VALUES ( '01','4711','12')"));
}

} // namespace
