#pragma once

#include "base/SysServerUtils.h"
#include "common/SysFuncGlobal.h"
#include "db/SqlValues.h"
#include "db/platform/PlatformSettings.h"
#include "queue/SysICSSVIPControl.h"
#include "support/Estate.h"

// A common database, one branch's store database and the head-office database, all connected,
// with both clocks fixed and the service row 01 / 003 selected.
class QueueEstate : public EstateTest {
protected:
    void SetUp() override {
        EstateTest::SetUp();
        connectCommon(newCommonDb());
        store = newStoreDb(QStringLiteral("store"));
        hq = newStoreDb(QStringLiteral("hq"));
        connectStore(store);
        connectRemote(hq);
        setServerDate(QDate(2024, 3, 1));
        setMachineTime(QTime(10, 15, 0));
        gPCName = QStringLiteral("PC01");
        gVersion = QStringLiteral("1.0.0.7");
        gUserCode = QStringLiteral("SYSTEM");
        sicssVIP_CO = QStringLiteral("01");
        sicssVIP_Branch = QStringLiteral("003");
        sicssVIP_LocalHost = QStringLiteral("storehost");
        sicssVIP_LocalDB = QStringLiteral("StoreDB");
        sicssVIP_RemoteHost = QStringLiteral("hqhost");
        sicssVIP_RemoteDB = QStringLiteral("HQDB");
    }

    // "Today" as the common database server reads it (sfg_Date).
    void setServerDate(const QDate &date) {
        gEmbeddedClock = [date] { return QDateTime(date, QTime(12, 0, 0)); };
    }
    // This machine's time (sfg_Time); its date is deliberately not the server's.
    void setMachineTime(const QTime &time) {
        gMachineClock = [time] { return QDateTime(QDate(1999, 12, 31), time); };
    }

    // A trigger row with the given columns (Status "0" unless given); returns its RecID.
    static int addTrig(const QString &db, const QVariantMap &columns) {
        QVariantMap row = columns;
        if (!row.contains(QStringLiteral("Status")))
            row.insert(QStringLiteral("Status"), QStringLiteral("0"));
        QStringList names, values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            values << QuotedStr(it.value().toString());
        }
        estate::exec(
            db,
            QStringLiteral("INSERT INTO SVRTrig (%1) VALUES (%2)").arg(names.join(','), values.join(',')));
        return estate::scalar(db, QStringLiteral("SELECT MAX(RecID) FROM SVRTrig")).toInt();
    }
    static int addTrig(const QString &db, const QString &co, const QString &branch, const QString &txTp) {
        return addTrig(
            db,
            {{QStringLiteral("CO"), co}, {QStringLiteral("Branch"), branch}, {QStringLiteral("TxTp"), txTp}});
    }
    static QVariantMap trig(const QString &db, int recID) {
        const auto r = estate::rows(db, QStringLiteral("SELECT * FROM SVRTrig WHERE RecID = %1").arg(recID));
        return r.isEmpty() ? QVariantMap() : r.first();
    }
    static QString column(const QString &db, int recID, const char *name) {
        return trig(db, recID).value(QLatin1String(name)).toString();
    }

    // The activity log without the time stamps: type and direction marks, then the message.
    QStringList log() const { return host.unstampedLog(); }
    static QString entry(TLogMessageType type, TLogDirection direction, const QString &text) {
        return RecordingHost::unstamped(
            syss_FormatMemoLine(text, type, direction, QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    }

    QString store;
    QString hq;
};
