#include "jobs/ReferenceEstate.h"
#include "queue/SysTrigRecords.h"

#include <ostream>

namespace {

using TRows = QList<QStringList>;

// A head-office change stamp, different per row.
QStringList stamp(int xDay) {
    // The number is set behind a fixed 0, so it has to be a single digit. stamp(2) gives
    // 2024/02/02, 09:02:00, ANNE and HQPC2.
    return {QStringLiteral("2024/02/0%1").arg(xDay), QStringLiteral("09:0%1:00").arg(xDay),
            QStringLiteral("ANNE"), QStringLiteral("HQPC%1").arg(xDay)};
}

// One reference table download; the four differ only in these data.
struct CopyCase {
    // Also ends the name of each test, so it must be unique and hold only letters, digits or
    // underscores, as Google Test demands.
    QString txTp;
    QString source, target;
    QString failureText; // the pass's text before the job's reason
    QStringList columns; // branch columns in statement order, CO first
    TRows hqRows;        // rows of three companies; the second has a quote in its description
    // The row of company 05 has the same code as the first head-office row, so one that was
    // wrongly kept would show as an extra row beside the new one.
    TRows oldRows;       // branch rows before the copy: one of company 01, one of company 05
    // Without the closing " ;", which the test adds. The spacing differs from table to table and
    // is compared exactly.
    QString firstInsert; // the statement of the first head-office row
    // Two blanks stand before the semicolon for GSMVCT and GSMVPK, three for GSMVCA and GSMVCR.
    QString deleteBatch; // the delete batch as the runner sends it
    // GSMVCT and GSMVCA add the StockCode to the reason; GSMVCR and GSMVPK stop at "not Found".
    QString notFound;    // the reason of an empty head-office table, trigger StockCode "SC9"
    QString deleteFailed;
};

// Google Test finds this through the namespace of CopyCase and uses it to show the parameter, in
// place of a dump of its bytes.
void PrintTo(const CopyCase &c, std::ostream *os) {
    *os << c.txTp.toStdString();
}

// Numbers the stamps by position from 1, so the first row carries 2024/02/01, 09:01:00 and HQPC1,
// the values each firstInsert spells out. Lists of more than nine rows would give stamps with a
// digit too many.
TRows withStamps(const TRows &xRows) {
    TRows out;
    int day = 1;
    for (const QStringList &row : xRows)
        out << row + stamp(day++);
    return out;
}

const std::vector<CopyCase> &copyCases() {
    // Built once, on the first call; later calls get the same list.
    static const std::vector<CopyCase> cases{
        {"GSMVCT",
         "GSMVIPCardTypes",
         "POSVIPCardTypes",
         "VIP CardType Download FAILED: ",
         {"CO", "CardType", "Description", "VIPContCode", "DTODate", "DTOTime", "DTOUser", "DTOMacID"},
         withStamps({{"01", "GOLD", "Gold card", "C1"},
                     {"02", "KIDS", "Kid's card", "C2"},
                     {"07", "SILV", "Silver", "C1"}}),
         withStamps({{"01", "OLD", "Old card", "C9"}, {"05", "GOLD", "Other company", "C9"}}),
         "INSERT INTO POSVIPCardTypes ( [CO], [CardType], [Description], [VIPContCode], [DTODate], "
         "[DTOTime], "
         "[DTOUser], [DTOMacID]  ) VALUES ( '01','GOLD','Gold "
         "card','C1','2024/02/01','09:01:00','ANNE','HQPC1')",
         "DELETE FROM POSVIPCardTypes  ;",
         "[GSMVCT] - Source Data not Found : SC9",
         "[GSMVCT] - Failed to delete old data"},
        {"GSMVCA",
         "GSMVIPCategory",
         "POSVIPCategory",
         "VIP Category Download FAILED: ",
         {"CO", "VIPCatCode", "Description", "DTODate", "DTOTime", "DTOUser", "DTOMacID"},
         withStamps({{"01", "STAFF", "Staff"}, {"02", "KIDS", "Kid's club"}, {"07", "SEN", "Seniors"}}),
         withStamps({{"01", "OLD", "Old category"}, {"05", "STAFF", "Other company"}}),
         "INSERT INTO POSVIPCategory ( [CO], [VIPCatCode], [Description], [DTODate], [DTOTime], [DTOUser], "
         "[DTOMacID]    ) VALUES ( '01','STAFF','Staff','2024/02/01','09:01:00','ANNE','HQPC1')",
         "DELETE FROM POSVIPCategory   ;",
         "[GSMVCA] - Source Data not Found : SC9",
         "[GSMVCA] - Failed to delete old data"},
        {"GSMVCR",
         "GSMVIPContracts",
         "POSVIPContracts",
         "VIP Contracts Download FAILED: ",
         {"CO", "VIPContCode", "Description", "DeviceName", "ContractRate", "ContractTerm", "DTODate",
          "DTOTime", "DTOUser", "DTOMacID"},
         withStamps({{"01", "C1", "Monthly", "TAB1", "7.5", "12"},
                     {"02", "C2", "O'Brien plan", "TAB2", "10", "6"},
                     {"07", "C3", "Yearly", "", "0.125", "24"}}),
         withStamps({{"01", "OLD", "Old contract", "TAB9", "1", "1"},
                     {"05", "C1", "Other company", "TAB9", "2", "2"}}),
         "INSERT INTO POSVIPContracts ( [CO], [VIPContCode], [Description], [DeviceName], [ContractRate], "
         "[ContractTerm],  [DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( "
         "'01','C1','Monthly','TAB1','7.5','12','2024/02/01','09:01:00','ANNE','HQPC1')",
         "DELETE FROM POSVIPContracts   ;",
         "[GSMVCR] - Source Data not Found",
         "[GSMVCR] - Failed to delete old Contract data"},
        {"GSMVPK",
         "GSMVIPPackage",
         "POSVIPPackage",
         "VIP Packages Download FAILED: ",
         {"CO", "VIPPackCode", "Description", "CardType", "CardCharge", "RewardMthd", "VIPContCode",
          "DTODate", "DTOTime", "DTOUser", "DTOMacID"},
         withStamps({{"01", "P1", "Starter", "GOLD", "20", "P", "C1"},
                     {"02", "P2", "Kid's pack", "KIDS", "12.5", "V", "C2"},
                     {"07", "P3", "Free", "SILV", "0", "P", "C1"}}),
         withStamps({{"01", "OLD", "Old package", "GOLD", "1", "P", "C9"},
                     {"05", "P1", "Other company", "GOLD", "1", "P", "C9"}}),
         "INSERT INTO POSVIPPackage ( [CO], [VIPPackCode], [Description], [CardType], [CardCharge], "
         "[RewardMthd], "
         " [VIPContCode], [DTODate], [DTOTime], [DTOUser], [DTOMacID]    ) VALUES ( "
         "'01','P1','Starter','GOLD','20','P','C1','2024/02/01','09:01:00','ANNE','HQPC1')",
         "DELETE FROM POSVIPPackage  ;",
         "[GSMVPK] - Source Data not Found",
         "[GSMVPK] - Failed to delete old data"},
    };
    return cases;
}

class ReferenceCopyTest : public ReferenceEstate, public ::testing::WithParamInterface<CopyCase> {
protected:
    // Google Test sets the parameter before it constructs the fixture, so it can be read in a
    // member initializer.
    const CopyCase &c = GetParam();

    void seedHQ(const TRows &xRows) { seed(hq, c.source, c.columns, xRows); }
    void seedBranch(const TRows &xRows) { seed(store, c.target, c.columns, xRows); }
    TRows branch() const { return read(store, c.target, c.columns); }

    // The rows as the branch should hold them: every one under the trigger's company.
    static TRows underCompany01(TRows xRows) {
        // The rows were passed by value, so the case's own data stay as they are. Index 0 is CO,
        // which each column list puts first.
        for (QStringList &row : xRows)
            row[0] = QStringLiteral("01");
        return xRows;
    }
};

TEST_P(ReferenceCopyTest, EveryHeadOfficeRowReplacesEveryBranchRowUnderTheTriggersCompany) {
    seedHQ(c.hqRows);
    seedBranch(c.oldRows);
    const int id = runTrigger(c.txTp, QStringLiteral("SC9"));

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully"));
    // The other company's branch row is gone too; quotes and decimals arrive as head office has them.
    EXPECT_EQ(branch(), underCompany01(c.hqRows));
    const QStringList batch = gData->vUpdSQL.text().split(QLatin1Char('\n'));
    ASSERT_EQ(batch.size(), c.hqRows.size());
    EXPECT_EQ(batch.first(), c.firstInsert + QStringLiteral(" ;"));
    EXPECT_EQ(sysb_ReturnMsg, QString());
}

TEST_P(ReferenceCopyTest, AnEmptyHeadOfficeTableFailsAndLeavesTheBranchTableAsItWas) {
    // Only the branch is seeded; the head-office table exists but has no rows.
    seedBranch(c.oldRows);
    const int id = runTrigger(c.txTp, QStringLiteral("SC9"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), c.failureText + c.notFound);
    EXPECT_TRUE(log().contains(jobLine(c.notFound)));
    EXPECT_EQ(branch(), c.oldRows);
}

TEST_P(ReferenceCopyTest, AnUnreadableHeadOfficeTableIsLoggedAndReportedAsNotFound) {
    seedBranch(c.oldRows);
    estate::exec(hq, QStringLiteral("DROP TABLE ") + c.source);
    const int id = runTrigger(c.txTp, QStringLiteral("SC9"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    // The message is the same as for an empty table, so the log line checked next is the only sign
    // that the read itself failed.
    EXPECT_EQ(message(id), c.failureText + c.notFound);
    const QString readError = jobLine(QStringLiteral("SQL Error Reading : ") + c.source + QLatin1Char('\r'));
    const QStringList lines = log();
    const auto logged = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
        return line.startsWith(readError) && line.contains(c.source, Qt::CaseInsensitive);
    });
    EXPECT_NE(logged, lines.end());
    EXPECT_EQ(branch(), c.oldRows);
}

TEST_P(ReferenceCopyTest, RowsCollidingOnABranchKeyLeaveTheBranchTableAsItWas) {
    QStringList twin = c.hqRows.first();
    twin[0] = QStringLiteral("02"); // another company at head office, the same row under 01 in the branch
    // For GSMVCT these are 01 / GOLD and 02 / GOLD: two rows at head office, but both 01 / GOLD
    // once put under the trigger's company, so the second cannot be added.
    seedHQ({c.hqRows.first(), twin});
    seedBranch(c.oldRows);
    const int id = runTrigger(c.txTp);

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id),
              c.failureText + QLatin1Char('[') + c.txTp + QStringLiteral("] - Failed to add data"));
    EXPECT_EQ(branch(), c.oldRows);
    // A refused insert is also shown to the host, once for the whole run and not once per row.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("SQL Error\r")));
}

TEST_P(ReferenceCopyTest, AFailedDeleteLeavesTheBranchTableAsItWas) {
    seedHQ(c.hqRows);
    seedBranch(c.oldRows);
    // The source is complete and readable here, so the refused delete is the only thing that can
    // fail the run.
    refuseDeletes(c.target);
    const int id = runTrigger(c.txTp);

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), c.failureText + c.deleteFailed);
    EXPECT_TRUE(log().contains(jobLine(c.deleteFailed)));
    EXPECT_EQ(branch(), c.oldRows);
    // The statement that failed is kept in this file just as it was sent, blanks included.
    EXPECT_EQ(readProgramFile(QStringLiteral("SQL/SQLError-Korvane.TXT")), c.deleteBatch);
}

// Runs every TEST_P above once per case and names the run after its trigger type, so a failure
// reads like ReferenceTables/ReferenceCopyTest.AFailedDeleteLeavesTheBranchTableAsItWas/GSMVCR. A
// new download needs only a new entry in copyCases.
INSTANTIATE_TEST_SUITE_P(ReferenceTables, ReferenceCopyTest, ::testing::ValuesIn(copyCases()),
                         [](const auto &info) { return info.param.txTp.toStdString(); });

} // namespace
