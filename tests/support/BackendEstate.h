#pragma once

#include "support/Estate.h"

// A store and a head-office database, connected as Korvane and RemoteDB, on the back end the
// test's parameter names: embedded files, or databases of the test SQL Server endpoint.
class BackendEstateTest : public EstateTest, public ::testing::WithParamInterface<EstateBackend> {
protected:
    void SetUp() override {
        EstateTest::SetUp();
        if (GetParam() == EstateBackend::Wire)
            placeStoresOnWire();
        store = newStoreDb(QStringLiteral("store"));
        hq = newStoreDb(QStringLiteral("hq"));
        connectStore(store);
        connectRemote(hq);
    }
    QString store, hq;
};
