#pragma once

#include "support/Estate.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// An estate for the service shell: a settings file naming an embedded common database in which
// this program's version is recorded, and service rows added per test.
class ServiceEstateTest : public EstateTest {
protected:
    struct Service {
        QString co{};
        QString branch{};
        QString category{};
        QString storeDb{};      // file path of the branch's store database
        QString hqDb{};         // file path of the head-office database
        QVariant interval = 30; // RunInterval0; a null QVariant stores NULL
        QString suite = QStringLiteral("KORVANE");
        QString svrName = QStringLiteral("PLOXARD");
    };

    void SetUp() override;

    // Writes Korvane.ini naming commonDbPath and points gIniFile at it.
    void writeSettings(const QString &commonDbPath);
    // Moves the common database to the wire endpoint (placeStoresOnWire first), as database
    // "common", with this program's version recorded; the settings name it over SQL Server's
    // client stack.
    void placeCommonOnWire();
    // Replaces the vcVersions row of the program.
    void setRecordedVersion(const QString &version);
    void addService(const Service &service);
    // "CO/Branch" of every row of the loaded service list, in its order.
    QStringList listedServices();

    QString commonDb;
};
