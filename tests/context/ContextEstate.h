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

    void seedCommon(const QStringList &statements) const {
        for (const QString &sql : statements)
            estate::exec(commonDb, sql);
    }
    void seedStore(const QStringList &statements) const {
        for (const QString &sql : statements)
            estate::exec(storeDb, sql);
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
};
