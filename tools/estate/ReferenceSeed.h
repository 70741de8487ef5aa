#pragma once

#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDate>
#include <QList>
#include <QString>

// The loyalty reference tables head office maintains and the stores copy: card types,
// categories, contracts, packages, progress levels, the store list and reward schemes.
namespace estate {

// The codes head office added last. Without them a store's copy is one change behind head office,
// which is what the demo's reference triggers bring down.
struct NewestReference {
    QString cardType;
    QString category;
    QString contract;
    QString package;
    QString progressLevel;
    QString rewardScheme;
};
NewestReference newestReference();

// Card types, categories, contracts, packages, progress levels and sub-levels.
void seedReferenceTables(Database &db, Side side, bool withNewest, const QDate &today);

// Every store of the estate, active.
void seedStoreList(Database &db, Side side, int stores);

// The reward schemes (header, lines, categories) of the given stores; the table names are the same
// on both sides.
void seedRewardSchemes(Database &db, const QList<int> &stores, bool withNewest, const QDate &today);

} // namespace estate
