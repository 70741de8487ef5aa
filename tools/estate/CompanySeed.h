#pragma once

#include "estate/EstateDb.h"

#include <QDate>
#include <QList>

// The company context the service's login reads from a store database: company, branches,
// accounting periods, tax rates, stored parameters, currency, bank, report access levels.
namespace estate {

// branches: the stores whose SysBranch rows the database holds; head office adds its own branch.
void seedCompany(Database &db, const QList<int> &branches, bool headOffice, const QDate &today);

} // namespace estate
