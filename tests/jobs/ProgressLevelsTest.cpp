#include "jobs/ReferenceEstate.h"

namespace {

using TRows = QList<QStringList>;

// Seeded and expected rows are spelled by position in this order. The four DTO columns stand
// together so that a test can splice in one stamp; SeqNo comes after them here, and the sub-levels
// have none.
const QStringList kLevelColumns{"CO",      "Code",    "Description", "Level",    "MaxLevel",
                                "DTODate", "DTOTime", "DTOUser",     "DTOMacID", "SeqNo"};
const QStringList kSubColumns{"CO",      "Code",    "SubCode", "Description", "Level",
                              "DTODate", "DTOTime", "DTOUser", "DTOMacID"};
// Ten characters more than the 50 the branch is expected to keep, so the copy has to cut.
const QString kLong60 = QStringLiteral("0123456789").repeated(6);
// 25 characters; the expected stamp keeps the first 20, STORE-TILL-MACHINE-N.
const QString kMachine25 = QStringLiteral("STORE-TILL-MACHINE-NUMBER");

class ProgressLevelsTest : public ReferenceEstate {
protected:
    void SetUp() override {
        // The base goes first, so it cannot overwrite the machine name set next.
        ReferenceEstate::SetUp();
        gPCName = kMachine25;
        // Head office lists them out of Code order, for three companies, with its own stamp.
        seed(hq, QStringLiteral("GSMVIPProgress"), kLevelColumns,
             {{"02", "SILVER", "Silver", "2", "5", "2023/01/01", "08:00:00", "BOB", "HQPC", "2"},
              {"01", "BRONZE-LEVEL", kLong60, "1", "5", "2023/01/01", "08:00:00", "BOB", "HQPC", "1"},
              {"07", "GOLD", "Kid's gold", "3", "5", "2023/01/01", "08:00:00", "BOB", "HQPC", "3"}});
        // GOLD stands before BRONZE-LEVEL, so Code order has to come from the copy. BRONZE-LEVEL
        // has 12 characters and should arrive as the 10 of BRONZE-LEV.
        seed(hq, QStringLiteral("GSMVIPProgressSub"), kSubColumns,
             {{"02", "GOLD", "G2", "Gold two", "2", "2023/01/01", "08:00:00", "BOB", "HQPC"},
              {"01", "BRONZE-LEVEL", "B1", "Bronze one", "1", "2023/01/01", "08:00:00", "BOB", "HQPC"}});
        // The old rows belong to company 05, not to the trigger's 01: a good run must remove them
        // all the same, and a failed one must keep them.
        seed(store, QStringLiteral("POSVIPProgress"), kLevelColumns,
             {{"05", "OLD", "Old", "9", "9", "2020/01/01", "07:00:00", "X", "X", "9"}});
        seed(store, QStringLiteral("POSVIPProgressSub"), kSubColumns,
             {{"05", "OLD", "O1", "Old one", "9", "2020/01/01", "07:00:00", "X", "X"}});
    }

    TRows levels() const { return read(store, QStringLiteral("POSVIPProgress"), kLevelColumns); }
    TRows subLevels() const { return read(store, QStringLiteral("POSVIPProgressSub"), kSubColumns); }
};

TEST_F(ProgressLevelsTest, BothTablesAreCopiedInCodeOrderCutAndStampedByThisService) {
    const TRows oldLevels = levels();
    ASSERT_EQ(oldLevels.size(), 1);
    const int id = runTrigger(QStringLiteral("GSMVPL"));

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully"));
    // Server date 2024/03/01, machine time 10:15:00, user SYSTEM.
    const QStringList ourStamp{"2024/03/01", "10:15:00", "SYSTEM", "STORE-TILL-MACHINE-N"};
    EXPECT_EQ(
        levels(),
        (TRows{QStringList{"01", "BRONZE-LEV", kLong60.left(50), "1", "5"} + ourStamp + QStringList{"1"},
               QStringList{"01", "GOLD", "Kid's gold", "3", "5"} + ourStamp + QStringList{"3"},
               QStringList{"01", "SILVER", "Silver", "2", "5"} + ourStamp + QStringList{"2"}}));
    EXPECT_EQ(subLevels(), (TRows{QStringList{"01", "BRONZE-LEV", "B1", "Bronze one", "1"} + ourStamp,
                                  QStringList{"01", "GOLD", "G2", "Gold two", "2"} + ourStamp}));

    const QStringList batch = gData->vUpdSQL.text().split(QLatin1Char('\n'));
    ASSERT_EQ(batch.size(), 5);
    EXPECT_EQ(batch[0],
              QStringLiteral("INSERT INTO POSVIPProgress ([CO], [Code], [Description], [Level], "
                             "[MaxLevel], [DTODate], [DTOTime], [DTOUser],[DTOMacID], [SeqNo] ) "
                             "VALUES ( '01','BRONZE-LEV','") +
                  kLong60.left(50) +
                  QStringLiteral("','1','5','2024/03/01','10:15:00','SYSTEM','STORE-TILL-MACHINE-N','1') ;"));
    EXPECT_EQ(batch[3],
              QStringLiteral("INSERT INTO POSVIPProgressSub ([CO], [Code], [SubCode], [Description], "
                             "[Level], [DTODate], [DTOTime], [DTOUser],[DTOMacID] ) VALUES ( "
                             "'01','BRONZE-LEV','B1','Bronze one','1','2024/03/01','10:15:00',"
                             "'SYSTEM','STORE-TILL-MACHINE-N') ;"));
}

// Having no rows at head office counts as success here, unlike the single-table downloads in
// ReferenceCopyTest, which fail on it.
TEST_F(ProgressLevelsTest, EmptyHeadOfficeTablesEmptyTheBranchAndSucceed) {
    estate::exec(hq, QStringLiteral("DELETE FROM GSMVIPProgress"));
    estate::exec(hq, QStringLiteral("DELETE FROM GSMVIPProgressSub"));
    const int id = runTrigger(QStringLiteral("GSMVPL"));

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully"));
    EXPECT_EQ(levels(), TRows());
    EXPECT_EQ(subLevels(), TRows());
}

// The levels can still be read and only the sub-levels are gone, so a pass that replaced the
// levels before it had read both tables would be caught.
TEST_F(ProgressLevelsTest, AnUnreadableSubLevelTableLeavesBothBranchTablesAsTheyWere) {
    const TRows oldLevels = levels(), oldSubs = subLevels();
    estate::exec(hq, QStringLiteral("DROP TABLE GSMVIPProgressSub"));
    const int id = runTrigger(QStringLiteral("GSMVPL"), QStringLiteral("SC9"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Progress Levels FAILED: [GSMVPL] - Source Data not Found"));
    const QString readError = jobLine(QStringLiteral("SQL Error Reading : GSMVIPProgressSub\r"));
    const QStringList lines = log();
    // Only the start is compared; the text after the carriage return is left open.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const QString &line) { return line.startsWith(readError); }));
    EXPECT_EQ(levels(), oldLevels);
    EXPECT_EQ(subLevels(), oldSubs);
}

TEST_F(ProgressLevelsTest, AFailedTruncationRollsBothTablesBack) {
    const TRows oldLevels = levels(), oldSubs = subLevels();
    // Only the second table refuses. The batch empties POSVIPProgress first, so its old row is
    // there at the end only if the whole batch is undone.
    refuseDeletes(QStringLiteral("POSVIPProgressSub"));
    const int id = runTrigger(QStringLiteral("GSMVPL"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id),
              QStringLiteral("VIP Progress Levels FAILED: [GSMVPL] - Failed to delete old data"));
    EXPECT_EQ(levels(), oldLevels);
    EXPECT_EQ(subLevels(), oldSubs);
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")),
              QStringLiteral(
                  "TRUNCATE TABLE [dbo].[POSVIPProgress] ;\nTRUNCATE TABLE [dbo].[POSVIPProgressSub] ;"));
}

TEST_F(ProgressLevelsTest, LevelsCollidingUnderTheTriggersCompanyLeaveBothBranchTablesAsTheyWere) {
    const TRows oldLevels = levels(), oldSubs = subLevels();
    // GOLD now exists for companies 07 and 09. Head office can hold both, but in the branch each
    // becomes 01 / GOLD, and the second insert fails.
    seed(hq, QStringLiteral("GSMVIPProgress"), kLevelColumns,
         {{"09", "GOLD", "Gold of another company", "3", "5", "", "", "", "", "3"}});
    const int id = runTrigger(QStringLiteral("GSMVPL"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Progress Levels FAILED: [GSMVPL] - Failed to add data"));
    EXPECT_EQ(levels(), oldLevels);
    EXPECT_EQ(subLevels(), oldSubs);
}

} // namespace
