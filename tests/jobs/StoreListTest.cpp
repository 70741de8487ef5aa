#include "jobs/ReferenceEstate.h"
#include "queue/SysSvrTrig.h"

namespace {

using TRows = QList<QStringList>;

const QStringList kColumns{"CO", "COName", "Branch", "BRName", "Status"};
// The inactive store stands last on purpose of the failing insert below: two rows go in before it
// is reached.
const TRows kHQStores{{"01", "Korvane Retail", "001", "Main street", "A"},
                      {"01", "Korvane Retail", "003", "O'Connell's", "A"},
                      {"02", "Other Co", "001", "Harbour", "I"}};
const TRows kOldStores{{"09", "Gone", "009", "Closed", "A"}};

class StoreListTest : public ReferenceEstate {
protected:
    void SetUp() override {
        ReferenceEstate::SetUp();
        seed(store, QStringLiteral("POSVIPStores"), kColumns, kOldStores);
    }
    TRows stores() const { return read(store, QStringLiteral("POSVIPStores"), kColumns); }

    // The stores the fan-out of an upload job would address.
    QStringList fanOutStores() const {
        QStringList out;
        // The call leaves its result in the shared vLoadQuery1, which the loop then walks, so it
        // has to come first.
        EXPECT_TRUE(svrtrig_Open_Stores(QStringLiteral("test")));
        for (gData->vLoadQuery1.first(); !gData->vLoadQuery1.eof(); gData->vLoadQuery1.next())
            out << gData->vLoadQuery1.fieldByName(QStringLiteral("CO")).asString() + QLatin1Char('/') +
                       gData->vLoadQuery1.fieldByName(QStringLiteral("Branch")).asString();
        return out;
    }
};

TEST_F(StoreListTest, EveryStoreOfEveryCompanyIsCopiedUnderItsOwnCompany) {
    seed(hq, QStringLiteral("GSMVIPStores"), kColumns, kHQStores);
    const int id = runTrigger(QStringLiteral("VIPSTO"), QStringLiteral("ST1"));

    EXPECT_EQ(status(id), QStringLiteral("9"));
    EXPECT_EQ(message(id), QStringLiteral("Processed Successfully"));
    EXPECT_EQ(stores(), kHQStores); // the inactive store as it is, the quote intact
    EXPECT_EQ(gData->vUpdSQL.text().split(QLatin1Char('\n')).first(),
              QStringLiteral("INSERT INTO POSVIPStores ( [CO], [COName], [Branch], [BRName], [Status]    ) "
                             "VALUES ( '01','Korvane Retail','001','Main street','A') ;"));
    EXPECT_EQ(fanOutStores(), (QStringList{"01/001", "01/003"}));
}

// An empty source counts as an error and not as an order to clear the list, which would leave
// uploads without a store to address.
TEST_F(StoreListTest, AnEmptyHeadOfficeListFailsAndLeavesTheBranchListAsItWas) {
    const int id = runTrigger(QStringLiteral("VIPSTO"), QStringLiteral("ST1"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id),
              QStringLiteral("VIP Stores Download FAILED: [VIPSTO] - Source Data not Found : ST1"));
    EXPECT_TRUE(log().contains(jobLine(QStringLiteral("[VIPSTO] - Source Data not Found : ST1"))));
    EXPECT_EQ(stores(), kOldStores);
}

TEST_F(StoreListTest, AFailedInsertLeavesTheBranchListAsItWas) {
    seed(hq, QStringLiteral("GSMVIPStores"), kColumns, kHQStores);
    // The condition lets both active rows in and refuses the third. Without a rollback the store
    // would be left with two new rows and no old one.
    estate::exec(store, QStringLiteral("CREATE TRIGGER RefuseInserts BEFORE INSERT ON POSVIPStores "
                                       "WHEN NEW.Status <> 'A' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const int id = runTrigger(QStringLiteral("VIPSTO"), QStringLiteral("ST1"));

    EXPECT_EQ(status(id), QStringLiteral("2"));
    EXPECT_EQ(message(id), QStringLiteral("VIP Stores Download FAILED: [VIPSTO] - Failed to add data"));
    EXPECT_EQ(stores(), kOldStores);
    EXPECT_EQ(fanOutStores(), QStringList{QStringLiteral("09/009")});
}

} // namespace
