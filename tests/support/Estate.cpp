#include "support/Estate.h"

#include "common/SysFuncGlobal.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SysSettings.h"
#include "support/ProcessState.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <stdexcept>

namespace estate {
namespace {

// A short-lived raw connection, closed when it goes out of scope.
class Raw {
public:
    explicit Raw(const QString &path) {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("estate-raw-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    ~Raw() {
        { QSqlDatabase::database(m_name, false).close(); }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlQuery query() const { return QSqlQuery(QSqlDatabase::database(m_name, false)); }

private:
    QString m_name;
};

void run(QSqlQuery &q, const QString &sql) {
    if (!q.exec(sql))
        throw std::runtime_error((q.lastError().text() + QStringLiteral(" in: ") + sql).toStdString());
}

} // namespace

void createDatabase(const QString &path, const QString &schemaFile) {
    QFile file(QStringLiteral(KORVANE_SCHEMA_DIR "/sqlite/") + schemaFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read schema " + schemaFile.toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    Raw raw(path);
    QSqlQuery q = raw.query();
    run(q, QStringLiteral("PRAGMA journal_mode=WAL"));
    run(q, QStringLiteral("BEGIN"));
    QString statement;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            run(q, statement);
            statement.clear();
        }
    }
    run(q, QStringLiteral("COMMIT"));
}

void exec(const QString &path, const QString &sql) {
    Raw raw(path);
    QSqlQuery q = raw.query();
    run(q, sql);
}

QList<QVariantMap> rows(const QString &path, const QString &sql) {
    Raw raw(path);
    QSqlQuery q = raw.query();
    run(q, sql);
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord rec = q.record();
        for (int c = 0; c < rec.count(); ++c)
            row.insert(rec.fieldName(c), q.value(c));
        out << row;
    }
    return out;
}

QVariant scalar(const QString &path, const QString &sql) {
    const QList<QVariantMap> r = rows(path, sql);
    if (r.isEmpty() || r.first().isEmpty())
        return {};
    return r.first().first();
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
