#include "jobs/VipStatements.h"
#include "db/DataUKRV.h"
#include "db/SqlBatch.h"
#include "db/platform/DbError.h"
#include "jobs/VipColumns.h"
#include "queue/QueueEstate.h"

#include <vector>

namespace {

class VipStatementsTest : public QueueEstate {
protected:
    // Opens vQuery1 on the store's documents.
    Query &docs() {
        // The caller gets the shared query itself, not a copy, so opening it again also changes
        // what an earlier lookup on it reads.
        Query &q = gData->vQuery1;
        q.close();
        q.sql() = QStringList{QStringLiteral("SELECT * FROM POSVIPDocs ORDER BY RecID")};
        q.open();
        return q;
    }
};

TEST_F(VipStatementsTest, ColumnListsNameColumnsOfTheirTableOnce) {
    // Every constant list is checked against the table it is written to, as the schema declares it.
    struct Case {
        const char *table;
        QStringList names;
        bool wholeTable; // every column but RecID, in the schema's order
    };
    const std::vector<Case> cases{
        {"GSMVIPMembers", vip_ColumnNames(VipColumns::MembersUp), false},
        {"POSVIPMembers", vip_ColumnNames(VipColumns::MembersDown), false},
        {"POSVIPMemCats", vip_ColumnNames(VipColumns::MemCats), false},
        {"POSVIPMemCards", vip_ColumnNames(VipColumns::MemCards), false},
        {"POSVIPDocs", vip_ColumnNames(VipColumns::Docs), false},
        {"POSVIPTxan", vip_ColumnNames(VipColumns::Txan), false},
        {"GSMVIPTxan", vip_ColumnNames(VipColumns::TxanDocUp), false},
        {"POSVIPTxan", vip_ColumnNames(VipColumns::TxanDocDown), false},
        {"GSMVIPDocs", vip_ColumnNames(VipColumns::DocsRedeem), false},
        {"POSVIPTxan", VipColumns::TxanRedeemUpdate, false},
        {"POSVIPDocs", VipColumns::DocKey, false},
        {"POSVIPDocs", VipColumns::DocUpdate, false},
        {"GSMVIPMembers", VipColumns::MemberUpdateUp, false},
        {"POSVIPMembers", VipColumns::MemberUpdateDown, false},
        {"POSVIPTxan", VipColumns::TxanUpdateDown, false},
        {"DOCHeader", VipColumns::DocHeaderColumns, true},
        {"DOCDetails", VipColumns::DocDetailsColumns, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        QStringList columns;
        for (const auto &row :
             estate::rows(store, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(c.table))))
            columns << row.value(QStringLiteral("name")).toString();
        ASSERT_FALSE(columns.isEmpty());
        // Letter case is ignored here, as SQL does for column names, while the check for
        // duplicates tells CO from co.
        for (const QString &name : c.names)
            EXPECT_TRUE(columns.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        QStringList unique = c.names;
        EXPECT_EQ(unique.removeDuplicates(), 0);
        if (c.wholeTable) {
            // Leaves out the first column, RecID, and compares the rest with order and spelling.
            EXPECT_EQ(c.names, columns.mid(1));
        }
    }
}

// Column lists are remembered by where their text stands: lists made afresh, one after another
// (each freed before the next is made, so that the allocator may hand out the same place), each
// read as its own text.
TEST(VipColumnNamesTest, EveryListIsReadAsItsOwnText) {
    // The 600 rounds use 300 texts, each twice: rounds 7 and 307 both make [A007], [B007] and
    // expect A007 and B007. Padding to three digits keeps all texts equally long, which makes it
    // likelier that a freed place is used again.
    for (int i = 0; i < 600; ++i) {
        const QString list = QStringLiteral("[A%1], [B%1]").arg(i % 300, 3, 10, QLatin1Char('0'));
        const QString n = QStringLiteral("%1").arg(i % 300, 3, 10, QLatin1Char('0'));
        ASSERT_EQ(vip_ColumnNames(list), (QStringList{QLatin1Char('A') + n, QLatin1Char('B') + n})) << i;
    }
    // The copy with a blank added is a different text at a different place, and the blank must not
    // become part of the last name.
    EXPECT_EQ(vip_ColumnNames(VipColumns::MemCats),
              vip_ColumnNames(QString(VipColumns::MemCats).append(u' ')));
}

TEST_F(VipStatementsTest, RowValuesAreQuotedByKind) {
    estate::exec(store, QStringLiteral(
                            "INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo, TotCostExcl, "
                            "TotCostIncl, Points) VALUES ('0''1', 4711, '003', 'INV', 'D1', 1234.5, 3, 12)"));
    // All columns named below are NULL in this row, which shows what each kind makes of a missing
    // value.
    estate::exec(store, QStringLiteral("INSERT INTO POSVIPDocs (CO) VALUES (NULL)"));
    Query &q = docs();
    // The lookup is made once and follows the query as it moves, so the loop below gets the values
    // of both rows from it. The given SourceBranch replaces the row's own 003 in both, and is
    // still quoted.
    const TVipValueOf values =
        vip_RowValues(q, VipColumns::Kinds, {{QStringLiteral("SourceBranch"), QStringLiteral("B'2")}});
    struct Case {
        const char *column, *first, *second;
    };
    // The second text is the NULL row's: a text column gives an empty literal, a number column
    // '0'. TranDate is not set in the first row either, so it is empty in both. The amount 3 is
    // written without decimals.
    const std::vector<Case> cases{
        {"CO", "'0''1'", "''"},        {"VIPNo", "'4711'", "'0'"}, {"TotCostExcl", "'1234.5'", "'0'"},
        {"TotCostIncl", "'3'", "'0'"}, {"Points", "'12'", "'0'"},  {"SourceBranch", "'B''2'", "'B''2'"},
        {"TranDate", "''", "''"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        q.first();
        EXPECT_EQ(vip_Value(values, QLatin1String(c.column)), QLatin1String(c.first));
        q.next();
        EXPECT_EQ(vip_Value(values, QLatin1String(c.column)), QLatin1String(c.second));
    }
}

TEST_F(VipStatementsTest, OneColumnNameTakesTheKindOfEachSourcesLists) {
    // The same name text, asked of sources with different kinds lists in turn: each source reads
    // it as its own lists say, however often the others asked before.
    estate::exec(store, QStringLiteral("INSERT INTO POSVIPDocs (CO, DocNo) VALUES ('7.50', 'D1')"));
    Query &q = docs();
    q.first();
    const QString co = QStringLiteral("CO");
    const TVipValueOf asText = vip_RowValues(q, TVipColumnKinds{});
    // The first list names the integer columns and the second the decimal ones; a column in
    // neither, such as DocNo below, is read as text.
    const TVipValueOf asDecimal = vip_RowValues(q, TVipColumnKinds{{}, {co}});
    const TVipValueOf asInteger = vip_RowValues(q, TVipColumnKinds{{co}, {}});
    // In the second round each source is asked after the others have used the same name, and after
    // a refusal, so a kind remembered across sources would show up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(vip_Value(asText, co), QStringLiteral("'7.50'"));
        EXPECT_EQ(vip_Value(asDecimal, co), QStringLiteral("'7.5'"));
        EXPECT_THROW(vip_Value(asInteger, co), DbError);
        EXPECT_EQ(vip_Value(asDecimal, QStringLiteral("DocNo")), QStringLiteral("'D1'"));
    }
}

TEST_F(VipStatementsTest, UpsertJoinsProbeUpdateAndInsert) {
    estate::exec(store,
                 QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo, TranDate, "
                                "TotCostExcl, Points) VALUES ('01', 4711, '003', 'INV', 'D''1', "
                                "'2024/03/01', 1234.5, 12)"));
    Query &q = docs();
    const TVipValueOf values = vip_RowValues(q, VipColumns::Kinds);
    const TSqlStatement key = vip_KeyCondition(VipColumns::DocKey, values);
    EXPECT_EQ(key.tsql(),
              QStringLiteral(" WHERE [VIPNo] = '4711' AND [TxTp] = 'INV' AND [DocNo] = 'D''1' AND "
                             "[CO] = '01' AND [SourceBranch] = '003'"));
    const QString sql =
        vip_UpsertSQL({QStringLiteral("GSMVIPDocs"),
                       QStringLiteral("[RECID]"),
                       key,
                       {QStringLiteral("TranDate"), QStringLiteral("Points")},
                       vip_Condition({{QStringLiteral(" WHERE VIPNo = "), QStringLiteral("4711")}}),
                       QStringLiteral("[CO], [VIPNo],  [Points]   ")},
                      values)
            .tsql();
    EXPECT_EQ(sql, QStringLiteral("IF EXISTS ( SELECT [RECID] FROM GSMVIPDocs WITH (NOLOCK)") + key.tsql() +
                       QStringLiteral(" ) UPDATE GSMVIPDocs SET [TranDate] = '2024/03/01',[Points] = '12'"
                                      " WHERE VIPNo = '4711' ELSE INSERT INTO GSMVIPDocs ( [CO], [VIPNo],  "
                                      "[Points]    ) VALUES ( '01','4711','12')"));
    // An insert naming the updated columns in another order still gets each its own value.
    const QString reordered = vip_UpsertSQL({QStringLiteral("GSMVIPDocs"),
                                             QStringLiteral("[RECID]"),
                                             key,
                                             {QStringLiteral("TranDate"), QStringLiteral("Points")},
                                             key,
                                             QStringLiteral("[Points], [CO], [TranDate]")},
                                            values)
                                  .tsql();
    EXPECT_TRUE(reordered.endsWith(QStringLiteral(
        "ELSE INSERT INTO GSMVIPDocs ( [Points], [CO], [TranDate] ) VALUES ( '12','01','2024/03/01')")))
        << reordered.toStdString();
}

TEST_F(VipStatementsTest, RowsOfOneShapeShareItsTextAndEachKeepsItsOwnValues) {
    estate::exec(store, QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, TxTp, DocNo, Points) VALUES "
                                       "('01', 4711, 'INV', 'D1', 12), ('02', 4712, 'CRN', 'D''2', 7)"));
    Query &q = docs();
    const TVipKeyedUpsert shape{QStringLiteral("GSMVIPDocs"),
                                QStringLiteral("[RECID]"),
                                {QStringLiteral("VIPNo"), QStringLiteral("DocNo")},
                                {QStringLiteral("Points")},
                                QStringLiteral("[CO], [Points]")};
    sfg_ClearSQL();
    vip_AddKeyedUpserts(q, shape, VipColumns::Kinds);
    // The same columns under another condition: a shape of its own.
    TVipKeyedUpsert other = shape;
    other.keyColumns = QStringList{QStringLiteral("DocNo"), QStringLiteral("VIPNo")};
    vip_AddKeyedUpserts(q, other, VipColumns::Kinds);
    const std::vector<TSqlStatement> &written = gSQL.statements();
    ASSERT_EQ(written.size(), 4u);
    const auto upsert = [](const char *key, const char *points, const char *co) {
        return QStringLiteral("IF EXISTS ( SELECT [RECID] FROM GSMVIPDocs WITH (NOLOCK) WHERE %1 ) UPDATE "
                              "GSMVIPDocs SET [Points] = '%2' WHERE %1 ELSE INSERT INTO GSMVIPDocs ( [CO], "
                              "[Points] ) VALUES ( '%3','%2') ;")
            .arg(QLatin1String(key), QLatin1String(points), QLatin1String(co));
    };
    EXPECT_EQ(written[0].tsql(), upsert("[VIPNo] = '4711' AND [DocNo] = 'D1'", "12", "01"));
    EXPECT_EQ(written[1].tsql(), upsert("[VIPNo] = '4712' AND [DocNo] = 'D''2'", "7", "02"));
    EXPECT_EQ(written[2].tsql(), upsert("[DocNo] = 'D1' AND [VIPNo] = '4711'", "12", "01"));
    EXPECT_EQ(written[3].tsql(), upsert("[DocNo] = 'D''2' AND [VIPNo] = '4712'", "7", "02"));
    // One text for the rows of a shape, held once.
    EXPECT_EQ(written[0].text().constData(), written[1].text().constData());
    EXPECT_EQ(written[2].text().constData(), written[3].text().constData());
    EXPECT_NE(written[0].text(), written[2].text());
    sfg_ClearSQL();
}

TEST_F(VipStatementsTest, AnUpsertWrittenIntoTheBatchIsWholeOrAbsent) {
    estate::exec(store,
                 QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, Points) VALUES ('01', 4711, 2.5)"));
    Query &q = docs();
    const TVipUpsert fits{QStringLiteral("GSMVIPDocs"),
                          QStringLiteral("[RECID]"),
                          QString(),
                          {QStringLiteral("CO")},
                          QString(),
                          QStringLiteral("[CO], [VIPNo]")};
    sfg_ClearSQL();
    sfg_AddSQL(QStringLiteral("DELETE FROM GSMVIPDocs"));
    vip_AddUpsert(fits, vip_RowValues(q, VipColumns::Kinds));
    const QString written = QStringLiteral("DELETE FROM GSMVIPDocs ;\n") +
                            vip_UpsertSQL(fits, vip_RowValues(q, VipColumns::Kinds)).tsql() +
                            QStringLiteral(" ;");
    EXPECT_EQ(gSQL.text(), written);
    // Points of 2.5 is no whole number: the statement fails part-way through its values.
    TVipUpsert refused = fits;
    refused.insertColumns = QStringLiteral("[CO], [Points]");
    EXPECT_THROW(vip_AddUpsert(refused, vip_RowValues(q, VipColumns::Kinds)), DbError);
    EXPECT_EQ(gSQL.text(), written);
    EXPECT_EQ(gSQL.size(), 2);
    sfg_ClearSQL();
}

TEST_F(VipStatementsTest, NumbersThatDoNotFitTheirColumnAreRefusedNotBent) {
    struct Case {
        const char *name, *value, *column;
        const char *literal; // nullptr: refused
    };
    // The limits are tried from just outside: 2147483648 is one more than a 32-bit INT holds, and
    // the long amount has sixteen digits before the point. A number that arrives as text is
    // accepted if it fits, as '12' does.
    const std::vector<Case> cases{
        {"member number", "4711", "VIPNo", "'4711'"},
        {"member number of 1e20", "1e20", "VIPNo", nullptr},
        {"points beyond INT", "2147483648", "Points", nullptr},
        {"points of 2.5", "2.5", "Points", nullptr},
        {"points as whole text", "'12'", "Points", "'12'"},
        {"amount", "1234.5", "TotCostExcl", "'1234.5'"},
        {"largest double", "1.7976931348623157e308", "TotCostExcl", nullptr},
        {"infinity as text", "'inf'", "TotCostExcl", nullptr},
        {"sixteen whole digits", "1234567890123456.0", "TotCostExcl", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Query &q = gData->vQuery1;
        q.close();
        // Selects the bare value under the column's name. The kind is found by that name, so no
        // table is needed, and values that a table column might convert reach the lookup as they
        // are.
        q.sql() = QStringList{
            QStringLiteral("SELECT %1 AS %2").arg(QLatin1String(c.value), QLatin1String(c.column))};
        q.open();
        const TVipValueOf values = vip_RowValues(q, VipColumns::Kinds);
        if (c.literal) {
            EXPECT_EQ(vip_Value(values, QLatin1String(c.column)), QLatin1String(c.literal));
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, so that the message can be checked and a
        // value written by mistake is shown in the failure.
        try {
            const QString written = vip_Value(values, QLatin1String(c.column));
            ADD_FAILURE() << "written as " << written.toStdString();
        } catch (const DbError &e) {
            // Among the refused cases TotCostExcl is the only decimal column; VIPNo and Points are
            // integers. A refused case on another decimal column would have to be added here.
            const QString kind = QLatin1String(c.column) == QLatin1String("TotCostExcl")
                                     ? QStringLiteral("decimal")
                                     : QStringLiteral("integer");
            EXPECT_TRUE(e.message().endsWith(
                QStringLiteral(" is not a valid %1 value for field '%2'").arg(kind, QLatin1String(c.column))))
                << e.message().toStdString();
        }
    }
}

} // namespace
