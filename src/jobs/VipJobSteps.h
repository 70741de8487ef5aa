#pragma once

#include "db/DataUKRV.h"

#include <QString>

#include <functional>
#include <vector>

// One step of a job's writes to one database, and what the job fails with when it fails. An empty
// failure is a step that leaves its own reason (the fan-out).
struct TJobStep {
    std::function<bool()> run;
    QString failure;
};

// Runs xSteps in order in one transaction on the database xBegin opens (TgData::krv_Transaction
// or rem_Transaction), then commits: all of them stay, or none. The first step that fails, or the
// commit, ends the job through xFail with its failure text (the commit: xCommitFailure) and false;
// a database error escaping a step passes on, the transaction undone.
bool vip_StepsInOneTransaction(TJobTransaction (TgData::*xBegin)(BatchSending),
                               const std::vector<TJobStep> &xSteps, const QString &xCommitFailure,
                               const std::function<bool(const QString &)> &xFail);
