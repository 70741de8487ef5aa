#include "jobs/ReferenceEstate.h"

namespace {

using TRows = QList<QStringList>;

const QString kHdr = QStringLiteral("POSVIPRewardHdr");
const QString kDet = QStringLiteral("POSVIPRewardDet");
const QString kCats = QStringLiteral("POSVIPRewardCats");
// The order of the names is also the order of the values in scheme(): seed pairs them by position
// and read returns them in this order. A column added to one of these lists needs a value at the
// same place there.
const QStringList kHdrColumns{"CO",     "Branch", "VIPRewardCode", "Description", "FromDate", "ToDate",
                              "VRType", "Source", "DTODate",       "DTOTime",     "DTOUser",  "DTOMacID"};
const QStringList kDetColumns{"CO",           "Branch",  "VIPRewardCode", "StockCode", "LinkCode",
                              "Description1", "FromQty", "ToQty",         "Points",    "DTODate",
                              "DTOTime",      "DTOUser", "DTOMacID"};
const QStringList kCatColumns{"CO",      "Branch",  "VIPRewardCode", "VIPCatCode", "Description",
                              "DTODate", "DTOTime", "DTOUser",       "DTOMacID"};
// Values for DTODate, DTOTime, DTOUser and DTOMacID, which end all three column lists, so scheme()
// appends them last to each row.
const QStringList kStamp{"2024/02/20", "11:00:00", "ANNE", "HQPC"};

// A name that is neither the header nor the detail table gets the category columns, so a further
// table would need its own branch here.
const QStringList &columnsOf(const QString &xTable) {
    return xTable == kHdr ? kHdrColumns : xTable == kDet ? kDetColumns : kCatColumns;
}

// The rows of one scheme, by table.
struct Scheme {
    TRows hdr, det, cats;
};

// Builds one header, two detail and two category rows under one key. xVersion goes into the
// descriptions alone, so two versions of a scheme share their keys and are told apart by text. The
// values include an apostrophe, an empty LinkCode and a fractional quantity, to show that these
// survive the copy.
Scheme scheme(const QString &xCO, const QString &xBranch, const QString &xCode, const QString &xVersion) {
    const QStringList key{xCO, xBranch, xCode};
    return {{key + QStringList{xVersion + " promotion", "2024/03/01", "2024/03/31", "P", "HQ"} + kStamp},
            {key + QStringList{"ITEM1", "L1", xVersion + " kid's cola", "2.5", "10", "10"} + kStamp,
             key + QStringList{"ITEM2", "", xVersion + " bread", "1", "5", "3"} + kStamp},
            {key + QStringList{"STAFF", xVersion + " staff"} + kStamp,
             key + QStringList{"SEN", xVersion + " seniors"} + kStamp}};
}

class RewardSchemesTest : public ReferenceEstate {
protected:
    void SetUp() override {
        ReferenceEstate::SetUp();
        // Other schemes, at head office in a newer version than the branch holds.
        for (const auto &[co, branch, code] :
             {std::tuple{"01", "003", "S2"}, std::tuple{"01", "004", "S1"}, std::tuple{"02", "003", "S1"}}) {
            // Each neighbour differs from 01/003/S1 in one key part: the code, the branch or the
            // company. A job that forgot one part in its condition would hit one of them; without
            // Branch, for example, the Kept rows of 01/004/S1 would be lost.
            put(hq, scheme(co, branch, code, QStringLiteral("New")));
            put(store, scheme(co, branch, code, QStringLiteral("Kept")));
        }
        // Head office gets no S1 here; each test puts the one it needs before it runs the trigger.
        put(store, oldS1);
    }

    // An empty part of the scheme inserts nothing, which is how a test leaves out the header, the
    // lines or the categories.
    static void put(const QString &xDb, const Scheme &xScheme) {
        seed(xDb, kHdr, kHdrColumns, xScheme.hdr);
        seed(xDb, kDet, kDetColumns, xScheme.det);
        seed(xDb, kCats, kCatColumns, xScheme.cats);
    }
    // The branch's rows of one table, ordered by scheme and insertion.
    TRows branch(const QString &xTable) const {
        // Reads scheme by scheme because a replaced S1 gets later RecIDs than its neighbours; in
        // plain RecID order it would move behind them. Rows under other keys than these four are
        // not seen.
        TRows out;
        for (const char *key : {"01/003/S1", "01/003/S2", "01/004/S1", "02/003/S1"}) {
            const QStringList k = QString::fromLatin1(key).split(QLatin1Char('/'));
            out += read(store, xTable, columnsOf(xTable),
                        QStringLiteral("WHERE CO = '%1' AND Branch = '%2' AND VIPRewardCode = '%3'")
                            .arg(k[0], k[1], k[2]));
        }
        return out;
    }
    Scheme branchScheme() const { return {branch(kHdr), branch(kDet), branch(kCats)}; }
    // What the branch holds when S1 of 01/003 is xS1 and the other schemes are untouched.
    static Scheme expected(const Scheme &xS1) {
        // S1 comes first and the neighbours follow in the key order of branch(). The lists are
        // compared with their order, so the two sequences must be changed together.
        Scheme out = xS1;
        for (const auto &[co, branch, code] :
             {std::tuple{"01", "003", "S2"}, std::tuple{"01", "004", "S1"}, std::tuple{"02", "003", "S1"}}) {
            const Scheme kept = scheme(co, branch, code, QStringLiteral("Kept"));
            out.hdr += kept.hdr;
            out.det += kept.det;
            out.cats += kept.cats;
        }
        return out;
    }
    static void expectScheme(const Scheme &xActual, const Scheme &xExpected) {
        EXPECT_EQ(xActual.hdr, xExpected.hdr);
        EXPECT_EQ(xActual.det, xExpected.det);
        EXPECT_EQ(xActual.cats, xExpected.cats);
    }

    const Scheme oldS1 = scheme("01", "003", "S1", QStringLiteral("Old"));
    const Scheme newS1 = scheme("01", "003", "S1", QStringLiteral("New"));
};

TEST_F(RewardSchemesTest, TheTriggersSchemeIsReplacedAndTheOthersAreLeftAlone) {
    struct Case {
        const char *name;
        bool header, lines, categories;
        QString status, message;
    };
    // Header and lines are required, categories are not: without categories the job still ends
    // with 9 and the old category rows go, while a missing header or line set ends with 2 and a
    // message naming the part.
    const std::vector<Case> cases{
        {"whole scheme", true, true, true, "9", ""},
        {"no categories", true, true, false, "9", ""},
        {"no lines", true, false, true, "2",
         "VIP Reward Promotions FAILED: POSVIPReward Det Data NOT FOUND: S1"},
        {"no header", false, true, true, "2",
         "VIP Reward Promotions FAILED: POSVIPReward Hdr Data NOT FOUND: S1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one estate, so S1 is removed on both sides first. Otherwise rows of the
        // previous case would stand beside the new ones, or fill a part that this case leaves out.
        for (const QString &table : {kHdr, kDet, kCats}) {
            estate::exec(hq, QStringLiteral("DELETE FROM %1 WHERE CO = '01' AND Branch = '003' AND "
                                            "VIPRewardCode = 'S1'")
                                 .arg(table));
            estate::exec(store, QStringLiteral("DELETE FROM %1 WHERE CO = '01' AND Branch = '003' AND "
                                               "VIPRewardCode = 'S1'")
                                    .arg(table));
        }
        put(store, oldS1);
        const Scheme source{c.header ? newS1.hdr : TRows(), c.lines ? newS1.det : TRows(),
                            c.categories ? newS1.cats : TRows()};
        put(hq, source);
        // Clearing the log makes the line position checked below count from this run alone.
        host.logLines.clear();

        const int id = runTrigger(QStringLiteral("VIPPR1"), QStringLiteral("S1"));

        EXPECT_EQ(status(id), c.status);
        EXPECT_EQ(message(id), c.message);
        // Looks at the fifth line only. On a shorter log mid returns an empty list, so the
        // comparison fails without reading out of range.
        EXPECT_EQ(log().mid(4, 1), QStringList{jobLine(QStringLiteral("[VIPPR1] - Starting Process"))});
        const bool copied = c.status == QLatin1String("9");
        EXPECT_EQ(log().contains(jobLine(QStringLiteral("[VIPPR1] - Source Data not Found"))), !copied);
        expectScheme(branchScheme(), expected(copied ? source : oldS1));
    }
}

TEST_F(RewardSchemesTest, StatementsKeepTheirTextsAndNumberForms) {
    put(hq, newS1);
    const int id = runTrigger(QStringLiteral("VIPPR1"), QStringLiteral("S1"));
    ASSERT_EQ(status(id), QStringLiteral("9"));

    const QStringList batch = gData->vUpdSQL.text().split(QLatin1Char('\n'));
    ASSERT_EQ(batch.size(), 5);
    EXPECT_EQ(batch[0],
              QStringLiteral("INSERT INTO POSVIPRewardHdr ( [CO], [Branch], [VIPRewardCode], "
                             "[Description], [FromDate], [ToDate], [VRType],  [Source], [DTODate], "
                             "[DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( '01','003','S1','New "
                             "promotion','2024/03/01','2024/03/31','P','HQ','2024/02/20','11:00:00',"
                             "'ANNE','HQPC') ;"));
    EXPECT_EQ(batch[1],
              QStringLiteral("INSERT INTO POSVIPRewardDet ( [CO], [Branch], [VIPRewardCode], "
                             "[StockCode], [LinkCode], [Description1], [FromQty],  [ToQty], [Points], "
                             "[DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( "
                             "'01','003','S1','ITEM1','L1','New kid''s cola','2.5','10','10',"
                             "'2024/02/20','11:00:00','ANNE','HQPC') ;"));
    EXPECT_EQ(batch[3], QStringLiteral("INSERT INTO POSVIPRewardCats ( [CO], [Branch], [VIPRewardCode], "
                                       "[VIPCatCode], [Description], [DTODate], [DTOTime],  [DTOUser], "
                                       "[DTOMacID]    ) VALUES ( '01','003','S1','STAFF','New staff',"
                                       "'2024/02/20','11:00:00','ANNE','HQPC') ;"));
}

TEST_F(RewardSchemesTest, AFailedDeleteFailsTheJobAndLeavesTheSchemeAsItWas) {
    put(hq, newS1);
    // The categories are the last of the three deletes, so those of the header and the lines come
    // before the refused one and must be undone with it.
    refuseDeletes(kCats);
    const int id = runTrigger(QStringLiteral("VIPPR1"), QStringLiteral("S1"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Reward Promotions FAILED: [VIPPR1] - Failed to delete old data"));
    EXPECT_TRUE(log().contains(jobLine(QStringLiteral("[VIPPR1] - Failed to delete old data"))));
    // The error file holds the whole delete batch, not just the statement that was refused.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")),
              QStringLiteral("DELETE FROM POSVIPRewardHdr WHERE [CO] = '01' AND [Branch] = '003' AND "
                             "[VIPRewardCode] = 'S1' ;\n"
                             "DELETE FROM POSVIPRewardDet WHERE [CO] = '01' AND [Branch] = '003' AND "
                             "[VIPRewardCode] = 'S1' ;\n"
                             "DELETE FROM POSVIPRewardCats WHERE [CO] = '01' AND [Branch] = '003' AND "
                             "[VIPRewardCode] = 'S1' ;"));
    // No old rows beside new ones: the scheme is exactly as it was.
    expectScheme(branchScheme(), expected(oldS1));
}

TEST_F(RewardSchemesTest, FailedInsertsLeaveTheSchemeAsItWas) {
    put(hq, newS1);
    // Deletes still work here, so the job gets as far as adding data. The old S1 can only be there
    // afterwards if the deletes are undone together with the inserts.
    estate::exec(store, QStringLiteral("CREATE TRIGGER RefuseInserts BEFORE INSERT ON POSVIPRewardCats "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const int id = runTrigger(QStringLiteral("VIPPR1"), QStringLiteral("S1"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Reward Promotions FAILED: [VIPPR1] - Failed to add data"));
    expectScheme(branchScheme(), expected(oldS1));
}

TEST_F(RewardSchemesTest, AnUnreadableCategoryTableFailsWithTheReadError) {
    put(hq, newS1);
    // A missing table is not the same as one without rows: no categories is a success, but a
    // failed read must not be taken for an empty list.
    estate::exec(hq, QStringLiteral("DROP TABLE POSVIPRewardCats"));
    const int id = runTrigger(QStringLiteral("VIPPR1"), QStringLiteral("S1"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    // Only the text up to the carriage return is compared; what follows it is left open.
    EXPECT_TRUE(message(id).startsWith(
        QStringLiteral("VIP Reward Promotions FAILED: SQL Error Reading : POSVIPRewardCats\r")));
    EXPECT_TRUE(log().contains(jobLine(QStringLiteral("[VIPPR1] - Source Data not Found"))));
    expectScheme(branchScheme(), expected(oldS1));
}

} // namespace
