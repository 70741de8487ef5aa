#include "app/MAIN000.h"
#include "support/ServiceEstate.h"

#include <QFile>

namespace {

class RestoreInPlaceTest : public ServiceEstateTest {
protected:
    QString storeOf(const QString &xName) {
        const QString path = newStoreDb(xName);
        estate::exec(path, QStringLiteral("INSERT INTO SysCompany (CO, COName) VALUES ('01', 'Company')"));
        estate::exec(path, QStringLiteral("INSERT INTO SysBranch (CO, Branch, BRName) VALUES ('01', '001', 'A')"));
        for (const char *branch : {"001", "002"})
            estate::exec(path, QStringLiteral("INSERT INTO POSVIPStores (CO, Branch, Status) VALUES ('01', '%1', 'A')")
                                   .arg(QLatin1String(branch)));
        return path;
    }

    // What an operator does to restore a backup while the service runs: the file is written over
    // in place (it keeps its inode, as cp does), and its log and shared-memory files are removed.
    static void restoreInPlace(const QString &xBackup, const QString &xTarget) {
        QFile backup(xBackup);
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        QFile target(xTarget);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly)); // truncates, same file
        ASSERT_EQ(target.write(backup.readAll()), backup.size());
        target.close();
        QFile::remove(xTarget + QStringLiteral("-wal"));
        QFile::remove(xTarget + QStringLiteral("-shm"));
    }
};

TEST_F(RestoreInPlaceTest, AStoreFileRestoredBetweenTwoPassesIsTheOneReadAndWrittenNext) {
    const QString hq = newStoreDb(QStringLiteral("hq"));
    const QString store = storeOf(QStringLiteral("store"));
    // Another estate's copy of the store: it holds a member change the running file does not.
    const QString backup = storeOf(QStringLiteral("backup"));
    estate::exec(backup, QStringLiteral("INSERT INTO POSVIPMembers (CO, VIPNo, SourceBranch, Name) "
                                        "VALUES ('01', 4711, '001', 'Restored')"));
    estate::exec(backup, QStringLiteral("INSERT INTO SVRTrig (Status, CO, Branch, TxTp, Account) "
                                        "VALUES ('0', '01', '001', 'VIPVMA', '4711')"));
    addService({.co = "01", .branch = "001", .storeDb = store, .hqDb = hq});

    TfrmMAIN000 form;
    form.FormShow();
    ASSERT_TRUE(form.servicesLoaded()) << form.startupFailure().toStdString();
    int pauses = 0;
    form.setSleep([&](int) {
        ++pauses;
        restoreInPlace(backup, store);
    });
    form.setPassLimit(2);
    form.btnStartClick();

    ASSERT_EQ(pauses, 1);
    // Another program opening the restored file sees what the second pass wrote into it.
    EXPECT_EQ(estate::scalar(store, QStringLiteral("SELECT Status || '|' || ReturnMsg FROM SVRTrig")).toString(),
              QStringLiteral("9|Processed Successfully."));
    EXPECT_EQ(estate::scalar(hq, QStringLiteral("SELECT Name FROM GSMVIPMembers WHERE VIPNo = 4711")).toString(),
              QStringLiteral("Restored"));
    EXPECT_EQ(estate::scalar(store, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
