#pragma once

#include "estate/EstateLayout.h"

#include <QString>
#include <QStringList>

namespace estate {

// Builds an embedded estate in dir (created when missing): Korvane.ini, common.db, hq.db and
// storeNN.db for every store, each database made from the schema and seeded, the demo's queues
// too when options.demo is set. Refuses options out of range and a folder that already holds any of
// these files; throws std::runtime_error saying why. Returns the names of the files written.
QStringList createEstate(const QString &dir, const EstateOptions &options);

} // namespace estate
