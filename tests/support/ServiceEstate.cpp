/*
 * Builds the common database and the settings file that the service's tests start from. SetUp
 * creates the database, points the global gIniFile at a settings file naming it and records the
 * program's version; tests then add service rows with plain SQL. placeCommonOnWire goes through
 * the same steps against the SQL Server endpoint and overwrites the same settings file. Direct
 * statements go to whatever commonDb names, so it has to be set before they run.
 */
#include "support/ServiceEstate.h"

#include "common/SysMachine.h"
#include "db/DataUCMN.h"
#include "db/SqlValues.h"
#include "db/SysSettings.h"

#include <QFile>

void ServiceEstateTest::SetUp() {
    EstateTest::SetUp();
    commonDb = newCommonDb();
    writeSettings(commonDb);
    setRecordedVersion(sm_Version());
}

void ServiceEstateTest::writeSettings(const QString &commonDbPath) {
    const QString path = dir.filePath(QStringLiteral("Korvane.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text is sure to be on disk once file goes out of scope and closes, so the settings are
    // ready for a reader after this function returns.
    file.write("[Common]\nConnector=SQLite\nHost=\nUser=\nPswd=\nDBName=" + commonDbPath.toUtf8() + "\n");
    gIniFile = path;
}

void ServiceEstateTest::placeCommonOnWire() {
    endpoint()->createDatabase(QStringLiteral("common"),
                               QStringLiteral(KORVANE_SOURCE_DIR "/schema/sqlserver/common.sql"));
    // Has to precede setRecordedVersion below, which writes straight to this path. The settings
    // name the same database by its server name instead.
    commonDb = endpoint()->databasePath(QStringLiteral("common"));
    const QString path = dir.filePath(QStringLiteral("Korvane.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Common]\nConnector=MSSQL\nHost=127.0.0.1," + QByteArray::number(endpoint()->port()) +
               "\nUser=korvane\nPswd=secret\nDBName=common\n");
    gIniFile = path;
    setRecordedVersion(sm_Version());
}

void ServiceEstateTest::setRecordedVersion(const QString &version) {
    // Empties the whole table, whatever the program name, so that one version row remains after
    // the insert.
    estate::exec(commonDb, QStringLiteral("DELETE FROM vcVersions"));
    estate::exec(commonDb,
                 QStringLiteral("INSERT INTO vcVersions (PgmName, Version, Description, LastPCName, Lastupd) "
                                "VALUES ('Morvelintaxis', %1, 'VIP Loyalty Service', 'OLDPC', '2020/01/01')")
                     .arg(QuotedStr(version)));
}

void ServiceEstateTest::addService(const Service &s) {
    // A null QVariant becomes the bare keyword NULL; the default 30 is written as unquoted digits.
    const QString interval =
        s.interval.isNull() ? QStringLiteral("NULL") : QString::number(s.interval.toLongLong());
    const StoreAddress local = storeAddress(s.storeDb);
    const StoreAddress remote = storeAddress(s.hqDb);
    // The first arg call fills %1 to %9 and the second the lowest markers left, %10 to %16, so the
    // values must stay in the order of the column list.
    estate::exec(
        commonDb,
        QStringLiteral("INSERT INTO vcServicesIC (Suite, SvrName, SvrCatCode, CO, Branch, LocDBConnector, "
                       "LocDBHost, LocDBDBase, LocDBUser, LocDBPswd, RemDBConnector, RemDBHost, RemDBDBase, "
                       "RemDBUser, RemDBPswd, RunInterval0) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, "
                       "%11, %12, %13, %14, %15, %16)")
            .arg(QuotedStr(s.suite), QuotedStr(s.svrName), QuotedStr(s.category), QuotedStr(s.co),
                 QuotedStr(s.branch), QuotedStr(local.connector), QuotedStr(local.host),
                 QuotedStr(local.database), QuotedStr(local.user))
            .arg(QuotedStr(local.password), QuotedStr(remote.connector), QuotedStr(remote.host),
                 QuotedStr(remote.database), QuotedStr(remote.user), QuotedStr(remote.password), interval));
}

QStringList ServiceEstateTest::listedServices() {
    QStringList out;
    Query &q = cData->qryServices;
    // A query that was never opened gives an empty list, the same result as one without rows.
    if (!q.isActive())
        return out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("CO")).asString() + QLatin1Char('/') +
                   q.fieldByName(QStringLiteral("Branch")).asString();
    // The walk moved the shared query itself past its end; this puts it back on the first row for
    // whoever reads it next.
    q.first();
    return out;
}
