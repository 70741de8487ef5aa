#include "support/Estate.h"

#include "common/SysFuncGlobal.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SysSettings.h"
#include "estate/EstateLayout.h"
#include "support/ProcessState.h"

#include <QFile>

namespace estate {

void createDatabase(const QString &path, const QString &schemaFile) {
    createDatabase(path, defaultSchemaDir(), schemaFile);
}

} // namespace estate

void EstateTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    resetProcessState();
    installUiHost(&host);
    gHomeDir = dir.path();
    sfg_InitGlobalVars();
    common = std::make_unique<TcData>();
    data = std::make_unique<TgData>();
    cData = common.get();
    gData = data.get();
}

void EstateTest::TearDown() {
    cData = nullptr;
    gData = nullptr;
    data.reset();
    common.reset();
    installUiHost(nullptr);
    resetProcessState();
}

QString EstateTest::newCommonDb(const QString &name) {
    const QString path = dir.filePath(name + QStringLiteral(".db"));
    estate::createDatabase(path, QStringLiteral("common.sql"));
    return path;
}

QString EstateTest::newStoreDb(const QString &name) {
    const QString path = dir.filePath(name + QStringLiteral(".db"));
    estate::createDatabase(path, QStringLiteral("korvane.sql"));
    return path;
}

void EstateTest::connectCommon(const QString &path) {
    gCmnConnector = QStringLiteral("SQLite");
    gCmnDBName = path;
    ASSERT_TRUE(cData->ConnectDB_Common());
}

void EstateTest::connectStore(const QString &path) {
    ASSERT_TRUE(gData->ConnectDB_KRV(QStringLiteral("SQLite"), QString(), path, QString(), QString(),
                                     QStringLiteral("N")));
}

void EstateTest::connectRemote(const QString &path) {
    ASSERT_TRUE(gData->ConnectDB_Remote(QStringLiteral("SQLite"), QString(), path, QString(), QString(),
                                        QStringLiteral("N")));
}

QString EstateTest::readProgramFile(const QString &relativePath) const {
    QFile file(gEXEPath + relativePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}
