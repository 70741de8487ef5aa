#pragma once

#include "common/SysFuncGlobal.h"
#include "db/SqlValues.h"
#include "support/Estate.h"

#include <QString>
#include <QStringList>

// A common database and one store database, connected, with the service's suite and user, for
// company CO1, branch BR1.
class ContextEstate : public EstateTest {
protected:
    void SetUp() override {
        EstateTest::SetUp();
        commonDb = newCommonDb();
        storeDb = newStoreDb(QStringLiteral("store"));
        connectCommon(commonDb);
        connectStore(storeDb);
        gSuite = QStringLiteral("KORVANE");
        gUserCode = QStringLiteral("SYSTEM");
        gCO = QStringLiteral("CO1");
        gBranch = QStringLiteral("BR1");
    }

    void seedCommon(const QStringList &statements) const { execAll(commonDb, statements); }
    void seedStore(const QStringList &statements) const { execAll(storeDb, statements); }

    // New common and store databases named after caseName, given the statements (empty ones
    // skipped), connected in place of the fixture's.
    void connectFresh(const char *caseName, const QStringList &commonSql, const QStringList &storeSql) {
        const QString name = QString::fromLatin1(caseName).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString common = newCommonDb(QStringLiteral("common_") + name);
        const QString store = newStoreDb(QStringLiteral("store_") + name);
        execAll(common, commonSql);
        execAll(store, storeSql);
        connectCommon(common);
        connectStore(store);
    }

    // A catalogue row of vcSysParmControl for the suite.
    static QString catalogue(const QString &parmType, const QString &modCode, int parmNo,
                             const QString &defaultValue, const QString &parmName = QStringLiteral("name")) {
        return QStringLiteral(
                   "INSERT INTO vcSysParmControl (Suite, ParmType, ModCode, ParmNo, ParmName, DefaultValue) "
                   "VALUES ('KORVANE', %1, %2, %3, %4, %5)")
            .arg(QuotedStr(parmType), QuotedStr(modCode), QString::number(parmNo), QuotedStr(parmName),
                 QuotedStr(defaultValue));
    }

    // A stored value of SYSParameter.
    static QString stored(const QString &co, const QString &branch, const QString &modCode, int paramNo,
                          const QString &value, const QString &userCode = QString()) {
        return QStringLiteral("INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) "
                              "VALUES (%1, %2, %3, %4, %5, %6)")
            .arg(QuotedStr(co), QuotedStr(branch), QuotedStr(modCode), QuotedStr(userCode),
                 QString::number(paramNo), QuotedStr(value));
    }

    QString commonDb;
    QString storeDb;

private:
    // Runs the statements in order, skipping empty ones.
    static void execAll(const QString &db, const QStringList &statements) {
        for (const QString &sql : statements)
            if (!sql.isEmpty())
                estate::exec(db, sql);
    }
};
