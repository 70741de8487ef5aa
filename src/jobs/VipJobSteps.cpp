#include "jobs/VipJobSteps.h"

bool vip_StepsInOneTransaction(TJobTransaction (TgData::*xBegin)(BatchSending),
                               const std::vector<TJobStep> &xSteps, const QString &xCommitFailure,
                               const std::function<bool(const QString &)> &xFail) {
    // The steps' batches travel with the commit where the server is a request away, so a
    // statement that fails for good is known only there. The steps then run again with each batch
    // sent as it comes: the step that fails says so, its batch in the error file, as it would have.
    for (const BatchSending sending : {BatchSending::WithCommit, BatchSending::EachBatch}) {
        TJobTransaction transaction = (gData->*xBegin)(sending);
        for (const TJobStep &step : xSteps) {
            if (step.run())
                continue;
            if (!step.failure.isEmpty())
                xFail(step.failure);
            return false;
        }
        if (transaction.commit())
            return true;
        if (!transaction.unattributed())
            break;
    }
    xFail(xCommitFailure);
    return false;
}
