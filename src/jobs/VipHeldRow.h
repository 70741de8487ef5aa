#pragma once

#include "jobs/VipStatements.h"

#include <QString>
#include <QStringList>

class Query;

// Whether the database of xProbe already holds a row of xTable whose xKeyColumns have the values
// xValueOf gives. A job whose rows commit in one transaction finds its own write this way when an
// earlier run of the same trigger committed it and ended before the trigger's outcome was
// written. xProbe is closed afterwards; a database error passes on.
bool vip_RowHeld(Query &xProbe, const QString &xTable, const QStringList &xKeyColumns,
                 const TVipValueOf &xValueOf);
