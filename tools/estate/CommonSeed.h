#pragma once

#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDate>

// The common database: one service row per store, this program's version row, the menu, and the
// parameter and access catalogues that the login reads.
namespace estate {

void seedCommon(Database &db, const EstateOptions &options, const QDate &today);

} // namespace estate
