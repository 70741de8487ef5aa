/*
 * Follows one item redemption from store A through head office to store B, once for each backend
 * named at the end. addRedemptionAtA records the document and its trigger at A, and a single
 * walkOnce is then expected to have completed A's upload and B's download while C's trigger still
 * waits. The test reads the result in that order: A's queue, the rows and queue at head office,
 * then B and C.
 */
#include "jobs/RoadEstate.h"

namespace {

class ItemRedeemRoadTest : public RoadEstate {
protected:
    // Item redemption R100 of member 4711 at the till of A: the stock document with two lines whose
    // exchange rates are at the edges of what a DECIMAL(18,6) column holds, the points
    // transaction and the summary.
    void addRedemptionAtA() {
        // The name has a letter outside ASCII, to show that text survives the way to head office
        // on both backends. DetailLines agrees with the two lines inserted next.
        estate::exec(a, QStringLiteral("INSERT INTO DOCHeader (CO, Branch, TxTp, DocNo, Account, TranDate, "
                                       "Name, TotalIncl, DetailLines, LoyaltyPnts) VALUES ('01', '001', "
                                       "'POSVRI', 'R100', '4711', '2024/02/28', 'Zoë', 12.5, 2, -250)"));
        // A rate this small becomes 4e-05 in the general number form, so it shows whether small
        // values survive being written as text.
        estate::exec(a, QStringLiteral("INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, LineNo, StockCode, "
                                       "Quantity, Price, CCYRate) VALUES ('01', '001', 'POSVRI', 'R100', 1, "
                                       "'S1', 1, 12.5, 0.00004)"));
        // The other edge: 123456.000001 needs twelve significant digits. Rounded to six it would
        // arrive as 123456 and lose its last decimal.
        estate::exec(a, QStringLiteral("INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, LineNo, StockCode, "
                                       "Quantity, Price, CCYRate) VALUES ('01', '001', 'POSVRI', 'R100', 2, "
                                       "'S2', 2.5, 0, 123456.000001)"));
        estate::exec(a,
                     QStringLiteral("INSERT INTO POSVIPTxan (CO, VIPNo, SourceBranch, TxTp, DocNo, TranDate, "
                                    "Details, Points) VALUES ('01', 4711, '001', 'POSVRI', 'R100', "
                                    "'2024/02/28', 'Redeemed ''Mug''', -250)"));
        estate::exec(a,
                     QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo, TranDate, "
                                    "DocTotalIncl, TotCostExcl, Points) VALUES ('01', 4711, '001', "
                                    "'POSVRI', 'R100', '2024/02/28', 35, 18.26, -250)"));
        // Status '0' marks the trigger as pending. It goes in last, after the rows it points to.
        estate::exec(a, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account, DocNo) "
                                       "VALUES ('0', '01', '001', 'VIPVRI', '4711', 'R100')"));
    }
};

TEST_P(ItemRedeemRoadTest, ARedemptionAtOneStoreReachesHeadOfficeWithItsRatesAndTheOthersWithItsPoints) {
    addRedemptionAtA();

    walkOnce();
    // Stops if the walk itself recorded a failure, since the checks below would then only report
    // its consequences.
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(estate::scalar(a, QStringLiteral("SELECT Status || '|' || ReturnMsg FROM SVRTrig")).toString(),
              QStringLiteral("9|Processed Successfully."));

    // Both rates fit the column's six decimals, so head office holds them exactly as recorded.
    const QList<QVariantMap> lines =
        estate::rows(hq, QStringLiteral("SELECT LineNo, CCYRate, Quantity FROM DOCDetails ORDER BY LineNo"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("CCYRate").toDouble(), 0.00004);
    // The comparison as a double shows that no precision was lost; the six-decimal text shows the
    // value as the column would present it.
    EXPECT_EQ(QString::number(lines[0].value("CCYRate").toDouble(), 'f', 6), QStringLiteral("0.000040"));
    EXPECT_EQ(lines[1].value("CCYRate").toDouble(), 123456.000001);
    EXPECT_EQ(QString::number(lines[1].value("CCYRate").toDouble(), 'f', 6), QStringLiteral("123456.000001"));
    EXPECT_EQ(lines[1].value("Quantity").toDouble(), 2.5);
    EXPECT_EQ(
        estate::scalar(hq, QStringLiteral("SELECT Name FROM DOCHeader WHERE DocNo = 'R100'")).toString(),
        QStringLiteral("Zoë"));
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT Points FROM GSMVIPTxan")).toInt(), -250);

    // B's trigger taken down in the same walk, C's waiting.
    const QList<QVariantMap> hqQueue =
        estate::rows(hq, QStringLiteral("SELECT Branch, TxTp, Status FROM SVRTrig ORDER BY RecID"));
    // Two triggers for three stores: A, which sent the redemption, gets none.
    ASSERT_EQ(hqQueue.size(), 2);
    EXPECT_EQ(hqQueue[0], (QVariantMap{{"Branch", "002"}, {"TxTp", "GSMVRI"}, {"Status", "9"}}));
    EXPECT_EQ(hqQueue[1], (QVariantMap{{"Branch", "003"}, {"TxTp", "GSMVRI"}, {"Status", "0"}}));

    EXPECT_EQ(estate::scalar(b, QStringLiteral("SELECT Details || '|' || Points FROM POSVIPTxan "
                                               "WHERE DocNo = 'R100'"))
                  .toString(),
              QStringLiteral("Redeemed 'Mug'|-250"));
    EXPECT_EQ(estate::scalar(b, QStringLiteral("SELECT TotCostExcl FROM POSVIPDocs WHERE DocNo = 'R100'"))
                  .toDouble(),
              18.26);
    // Lines and header stay at head office: the stores take the points, not the stock document.
    EXPECT_TRUE(estate::rows(b, QStringLiteral("SELECT * FROM DOCDetails")).isEmpty());
    // Agrees with C's trigger still at '0': its rows arrive only when that trigger is processed.
    EXPECT_TRUE(estate::rows(c, QStringLiteral("SELECT * FROM POSVIPTxan")).isEmpty());
}

// Runs the whole test once per backend, with backendName supplying the suffix that tells the two
// runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Backends, ItemRedeemRoadTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

} // namespace
