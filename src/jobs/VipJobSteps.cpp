/*
 * Runs a job's steps in order inside one transaction and commits only after every step returned
 * true.
 */
#include "jobs/VipJobSteps.h"

bool vip_StepsInOneTransaction(TJobTransaction (TgData::*xBegin)(), const std::vector<TJobStep> &xSteps,
                               const QString &xCommitFailure,
                               const std::function<bool(const QString &)> &xFail) {
    TJobTransaction transaction = (gData->*xBegin)();
    for (const TJobStep &step : xSteps) {
        if (step.run())
            continue;
        if (!step.failure.isEmpty())
            xFail(step.failure);
        // Leaving without a commit undoes earlier steps too: if the third fails, the first two are
        // lost.
        return false;
    }
    if (transaction.commit())
        return true;
    xFail(xCommitFailure);
    return false;
}
