/*
 * Follows one loyalty document from the till of store A through head office to store B. The
 * document, its transaction and a trigger are put into A by plain SQL, one walkOnce() moves them
 * on, and the databases are then read back to see how far each step came. The walk is run against
 * both the Embedded and the Wire backend.
 */
#include "jobs/RoadEstate.h"

namespace {

class DocumentRoadTest : public RoadEstate {};

TEST_P(DocumentRoadTest, ADocumentRecordedAtOneStoreReachesTheOthersThroughHeadOffice) {
    // A sale of member 4711 at the till of A.
    estate::exec(a,
                 QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo, TranDate, "
                                "DocTotalIncl, Points) VALUES ('01', 4711, '001', 'INV', 'D1', '2024/02/28', "
                                "99.95, 9)"));
    estate::exec(
        a, QStringLiteral("INSERT INTO POSVIPTxan (CO, VIPNo, SourceBranch, TxTp, DocNo, Details, Points) "
                          "VALUES ('01', 4711, '001', 'INV', 'D1', 'Sale at A', 9)"));
    // The trigger names the document by its key: Account holds the VIPNo, SubAccount the TxTp.
    // These values have to agree with the two rows inserted above.
    estate::exec(a,
                 QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account, SubAccount, DocNo) "
                                "VALUES ('0', '01', '001', 'VIPVDC', '4711', 'INV', 'D1')"));

    walkOnce();
    // A fatal assertion inside a called helper ends only that helper, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(estate::scalar(a, QStringLiteral("SELECT Status || '|' || ReturnMsg FROM SVRTrig")).toString(),
              QStringLiteral("9|Processed Successfully."));
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT DocTotalIncl FROM GSMVIPDocs")).toDouble(), 99.95);

    // B's trigger taken down in the same walk, C's waiting.
    const QList<QVariantMap> hqQueue =
        estate::rows(hq, QStringLiteral("SELECT Branch, TxTp, Status FROM SVRTrig ORDER BY RecID"));
    ASSERT_EQ(hqQueue.size(), 2);
    EXPECT_EQ(hqQueue[0], (QVariantMap{{"Branch", "002"}, {"TxTp", "VIPVDD"}, {"Status", "9"}}));
    EXPECT_EQ(hqQueue[1], (QVariantMap{{"Branch", "003"}, {"TxTp", "VIPVDD"}, {"Status", "0"}}));

    // Adding 0 makes DocTotalIncl a number before it is joined into the text.
    EXPECT_EQ(
        estate::scalar(b, QStringLiteral("SELECT CO || '|' || SourceBranch || '|' || (DocTotalIncl + 0) || '|' || "
                                         "Points FROM POSVIPDocs WHERE DocNo = 'D1'"))
            .toString(),
        QStringLiteral("01|001|99.95|9"));
    EXPECT_EQ(
        estate::scalar(b, QStringLiteral("SELECT Details FROM POSVIPTxan WHERE DocNo = 'D1'")).toString(),
        QStringLiteral("Sale at A"));
    // C's trigger still has status 0, so its document has not arrived.
    EXPECT_TRUE(estate::rows(c, QStringLiteral("SELECT * FROM POSVIPDocs")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, DocumentRoadTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

} // namespace
