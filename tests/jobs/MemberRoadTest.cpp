#include "jobs/RoadEstate.h"

namespace {

class MemberRoadTest : public RoadEstate {};

TEST_P(MemberRoadTest, AMemberEnrolledAtOneStoreReachesTheOthersThroughHeadOffice) {
    // Enrolled at the till of A, with a name no single code page holds: over the wire it must
    // arrive byte-identical at head office and at B although the databases use code page 1252.
    const QString name = QStringLiteral("O'Neil Zoë Ωμέγα 中文 😀");
    estate::exec(a, QStringLiteral("INSERT INTO POSVIPMembers (CO, VIPNo, SourceBranch, Name) "
                                   "VALUES ('01', 4711, '001', 'O''Neil Zoë Ωμέγα 中文 😀')"));
    estate::exec(
        a, QStringLiteral("INSERT INTO POSVIPMemCats (CO, VIPNo, VIPCatCode) VALUES ('01', 4711, 'GOLD')"));
    estate::exec(a, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account) "
                                   "VALUES ('0', '01', '001', 'VIPVMA', '4711')"));

    const QList<int> pauses = walkOnce();
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(pauses.size(), 1); // after A; the walk ends after B
    EXPECT_EQ(estate::scalar(a, QStringLiteral("SELECT Status || '|' || ReturnMsg FROM SVRTrig")).toString(),
              QStringLiteral("9|Processed Successfully."));
    EXPECT_EQ(
        estate::scalar(hq, QStringLiteral("SELECT Name FROM GSMVIPMembers WHERE VIPNo = 4711")).toString(),
        name);

    // One download trigger for each other store: B's taken down in the same walk, C's waiting.
    const QList<QVariantMap> hqQueue = estate::rows(
        hq, QStringLiteral("SELECT Branch, TxTp, Account, Status, ReturnMsg FROM SVRTrig ORDER BY RecID"));
    ASSERT_EQ(hqQueue.size(), 2);
    EXPECT_EQ(
        hqQueue[0],
        (QVariantMap{
            {"Branch", "002"}, {"TxTp", "VIPVMX"}, {"Account", "4711"}, {"Status", "9"}, {"ReturnMsg", ""}}));
    EXPECT_EQ(
        hqQueue[1],
        (QVariantMap{
            {"Branch", "003"}, {"TxTp", "VIPVMX"}, {"Account", "4711"}, {"Status", "0"}, {"ReturnMsg", ""}}));

    EXPECT_EQ(
        estate::scalar(b, QStringLiteral("SELECT CO || '|' || SourceBranch || '|' || Name FROM POSVIPMembers "
                                         "WHERE VIPNo = 4711"))
            .toString(),
        QStringLiteral("01|001|") + name);
    EXPECT_EQ(estate::scalar(b, QStringLiteral("SELECT VIPCatCode FROM POSVIPMemCats WHERE VIPNo = 4711"))
                  .toString(),
              QStringLiteral("GOLD"));
    EXPECT_TRUE(estate::rows(c, QStringLiteral("SELECT * FROM POSVIPMembers")).isEmpty());

    // A's branch pass ran before B's head-office pass.
    const QStringList lines = log();
    const qsizetype uploaded =
        lines.indexOf(QRegularExpression(QStringLiteral(".*\\[VIPVMA\\] - Processed Successfully\\.$")));
    const qsizetype downloaded =
        lines.indexOf(QRegularExpression(QStringLiteral(".*\\[VIPVMX\\] - Account No: 4711$")));
    ASSERT_GE(uploaded, 0);
    EXPECT_GT(downloaded, uploaded);
}

INSTANTIATE_TEST_SUITE_P(Backends, MemberRoadTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

} // namespace
