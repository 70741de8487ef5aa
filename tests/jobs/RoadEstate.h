#pragma once

#include "app/MAIN000.h"
#include "db/SqlValues.h"
#include "support/ServiceEstate.h"

// Stores A (01/001), B (01/002) and C (01/003) of one company, each listing all three as active
// loyalty stores, with a head office: the road of a change through the service loop. This service
// looks after A and B only.
// Runs on the embedded engine and over the wire (store and head-office databases on the test
// SQL Server endpoint, the common database embedded).
class RoadEstate : public ServiceEstateTest, public ::testing::WithParamInterface<EstateBackend> {
protected:
    void SetUp() override {
        ServiceEstateTest::SetUp();
        if (GetParam() == EstateBackend::Wire)
            placeStoresOnWire();
        hq = newStoreDb(QStringLiteral("hq"));
        a = store(QStringLiteral("A"), QStringLiteral("001"));
        b = store(QStringLiteral("B"), QStringLiteral("002"));
        c = store(QStringLiteral("C"), QStringLiteral("003"));
        addService({.co = "01", .branch = "001", .storeDb = a, .hqDb = hq});
        addService({.co = "01", .branch = "002", .storeDb = b, .hqDb = hq});
    }

    QString store(const QString &name, const QString &branch) {
        const QString path = newStoreDb(name);
        estate::exec(path, QStringLiteral("INSERT INTO SysCompany (CO, COName) VALUES ('01', 'Company')"));
        estate::exec(path, QStringLiteral("INSERT INTO SysBranch (CO, Branch, BRName) VALUES ('01', %1, %2)")
                               .arg(QuotedStr(branch), QuotedStr(name)));
        for (const char *other : {"001", "002", "003"})
            estate::exec(
                path, QStringLiteral("INSERT INTO POSVIPStores (CO, Branch, Status) VALUES ('01', '%1', 'A')")
                          .arg(QLatin1String(other)));
        return path;
    }

    // One walk of the service loop over A and B; the pauses it asks for are recorded, not slept.
    QList<int> walkOnce() {
        TfrmMAIN000 form;
        form.FormShow();
        QList<int> pauses;
        EXPECT_TRUE(form.servicesLoaded()) << form.startupFailure().toStdString();
        if (!form.servicesLoaded())
            return pauses;
        form.setSleep([&](int ms) { pauses << ms; });
        form.setPassLimit(1);
        form.btnStartClick();
        return pauses;
    }

    // The log without time stamps.
    QStringList log() const { return host.unstampedLog(); }

    QString hq, a, b, c;
};
