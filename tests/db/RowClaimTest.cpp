/*
 * Checks that a RowClaim keeps other claimants off a row named by two codes, and that the lock
 * files behind the claims lie beside the common database. A claim ends by release, by the same
 * object claiming another row, or by the object's destruction. Several RowClaim objects in one
 * process play the rival holders.
 */
#include "db/RowClaim.h"
#include "db/DataUCMN.h"
#include "support/Estate.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

class RowClaimTest : public EstateTest {
protected:
    // The common database must be connected before a test body runs, since the tests hand that
    // connection and its path to their RowClaim objects.
    void SetUp() override {
        EstateTest::SetUp();
        commonPath = newCommonDb();
        connectCommon(commonPath);
    }
    QString commonPath;
};

TEST_F(RowClaimTest, OneHolderPerRowUntilReleased) {
    RowClaim first(cData->KorvaneCommon, commonPath);
    RowClaim second(cData->KorvaneCommon, commonPath);

    EXPECT_TRUE(first.claim(QStringLiteral("01"), QStringLiteral("001")));
    EXPECT_TRUE(first.claim(QStringLiteral("01"), QStringLiteral("001"))) << "a held claim is still held";
    EXPECT_FALSE(second.claim(QStringLiteral("01"), QStringLiteral("001")));
    EXPECT_FALSE(second.isHeld());
    EXPECT_TRUE(second.claim(QStringLiteral("01"), QStringLiteral("002"))) << "another row is free";

    first.release();
    EXPECT_FALSE(first.isHeld());
    // Claiming another row gives the held one back.
    EXPECT_TRUE(second.claim(QStringLiteral("01"), QStringLiteral("001")));
    // This succeeds only because second gave up 002 when it claimed 001.
    EXPECT_TRUE(first.claim(QStringLiteral("01"), QStringLiteral("002")));
    {
        // The end of this block destroys third while it still holds 002, and the claim after the
        // block depends on that.
        RowClaim third(cData->KorvaneCommon, commonPath);
        EXPECT_FALSE(third.claim(QStringLiteral("01"), QStringLiteral("002")));
        first.release();
        EXPECT_TRUE(third.claim(QStringLiteral("01"), QStringLiteral("002")));
    }
    EXPECT_TRUE(first.claim(QStringLiteral("01"), QStringLiteral("002"))) << "the destructor released it";
}

TEST_F(RowClaimTest, RowsWithOddCodesStayApartAndBesideTheCommonDatabase) {
    // These pairs would collide if the codes were simply joined: a+b with c and a with b+c both
    // give a+b+c, and the hyphen pairs do the same. A slash or .. used as it stands would point to
    // another folder.
    const QPair<QString, QString> rows[] = {
        {QStringLiteral("0/1"), QStringLiteral("..")}, {QStringLiteral("a+b"), QStringLiteral("c")},
        {QStringLiteral("a"), QStringLiteral("b+c")},  {QStringLiteral("a-b"), QStringLiteral("c")},
        {QStringLiteral("a"), QStringLiteral("b-c")},  {QStringLiteral("Ünï"), QStringLiteral(" 001")},
    };
    // The claims are kept alive together, so the second loop meets six held rows.
    std::vector<std::unique_ptr<RowClaim>> held;
    for (const auto &[co, branch] : rows) {
        held.push_back(std::make_unique<RowClaim>(cData->KorvaneCommon, commonPath));
        EXPECT_TRUE(held.back()->claim(co, branch)) << co.toStdString() << "/" << branch.toStdString();
    }
    for (const auto &[co, branch] : rows) {
        RowClaim other(cData->KorvaneCommon, commonPath);
        EXPECT_FALSE(other.claim(co, branch)) << co.toStdString() << "/" << branch.toStdString();
    }
    // One lock file per row, every one of them in the common database's folder.
    QStringList claimFiles;
    // Subfolders are searched too, so a lock file that strayed into one is still found; its
    // relative path then contains a slash and fails the last check.
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo file(it.next());
        if (file.fileName().contains(QStringLiteral("claim")))
            claimFiles << QDir(dir.path()).relativeFilePath(file.filePath());
    }
    EXPECT_EQ(claimFiles.size(), static_cast<qsizetype>(std::size(rows)))
        << claimFiles.join(' ').toStdString();
    for (const QString &file : claimFiles)
        EXPECT_TRUE(file.startsWith(QStringLiteral("common.db-claim-")) && !file.contains('/'))
            << file.toStdString();
}

} // namespace
