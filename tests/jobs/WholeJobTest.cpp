#include "jobs/RoadEstate.h"

namespace {

// What a job promises on each database it writes, through the service loop on both back ends: all
// of it or none of it, no failure read as success, a fan-out written once, decimals exact.
class WholeJobTest : public RoadEstate {
protected:
    // A pending trigger in xDb's queue for 01/001.
    static void queue(const QString &xDb, const QString &xTxTp, const QString &xAccount = QString()) {
        estate::exec(xDb, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account) "
                                         "VALUES ('0', '01', '001', %1, %2)")
                              .arg(QuotedStr(xTxTp), QuotedStr(xAccount)));
    }
    static QString outcome(const QString &xDb, const QString &xTxTp) {
        return estate::scalar(xDb, QStringLiteral("SELECT Status || '|' || COALESCE(ReturnMsg, '') FROM SVRTrig "
                                                  "WHERE TxTp = %1")
                                       .arg(QuotedStr(xTxTp)))
            .toString();
    }
    static QString joined(const QString &xDb, const QString &xSelect) {
        QStringList out;
        for (const QVariantMap &row : estate::rows(xDb, xSelect))
            out << row.first().toString();
        return out.join(QLatin1Char('|'));
    }
    static void refuse(const QString &xDb, const QString &xEvent, const QString &xTable,
                       const QString &xWhen = QString()) {
        estate::exec(xDb, QStringLiteral("CREATE TRIGGER Refuse BEFORE %1 ON %2 %3 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(xEvent, xTable, xWhen));
    }
    // Member 4711 queued for upload at A, its old category at head office, and head office
    // refusing xEvent on the categories; one walk. Head office must stay as it was.
    void uploadRefusedAtHeadOffice(const QString &xEvent) {
        addMemberAtA(4711, QStringLiteral("GOLD"));
        estate::exec(hq, QStringLiteral("INSERT INTO GSMVIPMemCats (CO, VIPNo, VIPCatCode) VALUES ('01', 4711, 'OLD')"));
        refuse(hq, xEvent, QStringLiteral("GSMVIPMemCats"));
        queue(a, QStringLiteral("VIPVMA"), QStringLiteral("4711"));
        walkOnce();
        EXPECT_EQ(joined(hq, QStringLiteral("SELECT VIPCatCode FROM GSMVIPMemCats")), QStringLiteral("OLD"));
        EXPECT_TRUE(estate::rows(hq, QStringLiteral("SELECT * FROM SVRTrig")).isEmpty());
    }
    void addMemberAtA(int xVIPNo, const QString &xCategory) const {
        estate::exec(a, QStringLiteral("INSERT INTO POSVIPMembers (CO, VIPNo, SourceBranch, Name) "
                                       "VALUES ('01', %1, '001', 'M%1')")
                            .arg(xVIPNo));
        estate::exec(a, QStringLiteral("INSERT INTO POSVIPMemCats (CO, VIPNo, VIPCatCode) VALUES ('01', %1, %2)")
                            .arg(xVIPNo)
                            .arg(QuotedStr(xCategory)));
    }
};

TEST_P(WholeJobTest, AStoreListWhoseInsertsFailStaysAsItWas) {
    // Read before the walk, so the comparison at the end does not depend on which stores the
    // fixture seeds.
    const QString before = joined(a, QStringLiteral("SELECT Branch FROM POSVIPStores ORDER BY RecID"));
    estate::exec(hq, QStringLiteral("INSERT INTO GSMVIPStores (CO, Branch, Status) VALUES ('01', '009', 'A')"));
    // Only INSERT is refused. A job that emptied the list first and did not undo that would leave
    // it empty and fail the last check.
    refuse(a, QStringLiteral("INSERT"), QStringLiteral("POSVIPStores"));
    queue(hq, QStringLiteral("VIPSTO"));

    walkOnce();

    EXPECT_EQ(outcome(hq, QStringLiteral("VIPSTO")),
              QStringLiteral("2|VIP Stores Download FAILED: [VIPSTO] - Failed to add data"));
    // Never emptied: the uploads after it still reach the other stores.
    EXPECT_EQ(joined(a, QStringLiteral("SELECT Branch FROM POSVIPStores ORDER BY RecID")), before);
}

TEST_P(WholeJobTest, AMemberUploadWhoseWriteFailsLeavesHeadOfficeAsItWas) {
    uploadRefusedAtHeadOffice(QStringLiteral("INSERT"));

    EXPECT_EQ(outcome(a, QStringLiteral("VIPVMA")), QStringLiteral("2|[VIPVMA] - Failed to add data"));
    EXPECT_TRUE(estate::rows(hq, QStringLiteral("SELECT * FROM GSMVIPMembers")).isEmpty());
}

// Over SQL Server the job's batches travel with its commit; the failing step still names itself,
// its batch in the error file, as when each batch is sent on its own.
TEST_P(WholeJobTest, AFailedStepOfAJobSentInOneRequestStillNamesItself) {
    uploadRefusedAtHeadOffice(QStringLiteral("DELETE"));

    EXPECT_EQ(outcome(a, QStringLiteral("VIPVMA")), QStringLiteral("2|[VIPVMA] - Failed to delete old data"));
    const QString errorFile = readProgramFile(QStringLiteral("SQL/SQLError-RemoteDB.TXT"));
    EXPECT_TRUE(errorFile.startsWith(QStringLiteral("DELETE FROM GSMVIPMemCats"))) << errorFile.toStdString();
}

TEST_P(WholeJobTest, AnUploadThatWouldReachNoStoreFails) {
    addMemberAtA(4711, QStringLiteral("GOLD"));
    estate::exec(a, QStringLiteral("UPDATE POSVIPStores SET Status = 'I'"));
    queue(a, QStringLiteral("VIPVMA"), QStringLiteral("4711"));

    walkOnce();

    EXPECT_EQ(outcome(a, QStringLiteral("VIPVMA")),
              QStringLiteral("2|[VIPVMA] - No active store in POSVIPStores: the change reaches no other store"));
    // Failing is not enough: the member must not stay at head office either, or the two sides
    // would disagree about the upload.
    EXPECT_TRUE(estate::rows(hq, QStringLiteral("SELECT * FROM GSMVIPMembers")).isEmpty());
}

TEST_P(WholeJobTest, AFullMemberUploadWithARefusedMemberFailsAndCountsIt) {
    for (int vipNo : {1, 2, 3})
        addMemberAtA(vipNo, QStringLiteral("GOLD"));
    // Refuses member 2 and lets 1 and 3 through, to show how a bulk upload treats one bad member
    // among good ones.
    refuse(hq, QStringLiteral("INSERT"), QStringLiteral("GSMVIPMembers"), QStringLiteral("WHEN NEW.VIPNo = 2"));
    queue(a, QStringLiteral("VIPBUM"));

    walkOnce();

    EXPECT_EQ(outcome(a, QStringLiteral("VIPBUM")),
              QStringLiteral("2|[VIPBUM] - Failed to add data: 1 of 3 members refused"));
    // Here each member stands alone: 1 and 3 are kept although the row as a whole is marked
    // failed.
    EXPECT_EQ(joined(hq, QStringLiteral("SELECT VIPNo FROM GSMVIPMembers ORDER BY VIPNo")), QStringLiteral("1|3"));
    // indexOf with a regular expression needs the whole line to match, hence the ".*" at both
    // ends.
    EXPECT_GE(log().indexOf(QRegularExpression(QStringLiteral(".*\\[VIPBUM\\] - Member 2 refused by head office: .*"))),
              0);
}

TEST_P(WholeJobTest, AnUploadRunAgainAfterItsOutcomeWasLostFansOutOnce) {
    addMemberAtA(4711, QStringLiteral("GOLD"));
    queue(a, QStringLiteral("VIPVMA"), QStringLiteral("4711"));
    // The job commits at head office, then its outcome cannot be written at the store.
    refuse(a, QStringLiteral("UPDATE"), QStringLiteral("SVRTrig"), QStringLiteral("WHEN NEW.Status <> '0'"));
    walkOnce();
    // The row must still be pending, or the second walk would find nothing to run again and the
    // test would prove nothing.
    ASSERT_EQ(outcome(a, QStringLiteral("VIPVMA")).left(2), QStringLiteral("0|"));
    estate::exec(a, QStringLiteral("DROP TRIGGER Refuse"));

    walkOnce();

    EXPECT_EQ(outcome(a, QStringLiteral("VIPVMA")), QStringLiteral("9|Processed Successfully."));
    // A repeated fan-out would read 002|003|002|003. The uploading branch 001 gets no row of its
    // own.
    EXPECT_EQ(joined(hq, QStringLiteral("SELECT Branch FROM SVRTrig WHERE TxTp = 'VIPVMX' ORDER BY RecID")),
              QStringLiteral("002|003"));
}

TEST_P(WholeJobTest, DecimalsArriveAsHeadOfficeHoldsThem) {
    // 18 digits: more than a double holds. Written as text, the endpoint keeps every digit, as SQL
    // Server does; the embedded engine keeps 15 significant digits.
    estate::exec(a, QStringLiteral("INSERT INTO DOCHeader (CO, Branch, TxTp, DocNo, Account) "
                                   "VALUES ('01', '001', 'POSVRI', 'R100', '4711')"));
    estate::exec(a, QStringLiteral("INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, LineNo, CCYRate) "
                                   "VALUES ('01', '001', 'POSVRI', 'R100', 1, '123456789012.123456')"));
    estate::exec(a, QStringLiteral("INSERT INTO POSVIPTxan (CO, VIPNo, SourceBranch, TxTp, DocNo) "
                                   "VALUES ('01', 4711, '001', 'POSVRI', 'R100')"));
    estate::exec(a, QStringLiteral("INSERT INTO POSVIPDocs (CO, VIPNo, SourceBranch, TxTp, DocNo) "
                                   "VALUES ('01', 4711, '001', 'POSVRI', 'R100')"));
    // Written out in full because queue() does not set DocNo, which ties this row to the document
    // seeded above.
    estate::exec(a, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account, DocNo) "
                                   "VALUES ('0', '01', '001', 'VIPVRI', '4711', 'R100')"));

    walkOnce();

    ASSERT_EQ(outcome(a, QStringLiteral("VIPVRI")), QStringLiteral("9|Processed Successfully."));
    const QString rate = estate::scalar(hq, QStringLiteral("SELECT CCYRate FROM DOCDetails")).toString();
    // The embedded result has 12 digits before the point and 3 after it, which uses up its 15
    // significant digits.
    if (GetParam() == EstateBackend::Wire)
        EXPECT_EQ(rate, QStringLiteral("123456789012.123456"));
    else
        EXPECT_EQ(rate, QStringLiteral("123456789012.123"));
}

INSTANTIATE_TEST_SUITE_P(Backends, WholeJobTest, ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire),
                         backendName);

} // namespace
