#pragma once

#include "db/platform/QueryLines.h"

#include <QString>
#include <QStringList>

// Which SVRTrig rows belong to a service row's two queues, as WHERE lines for a statement on the
// SVRTrig table. Every reader of a queue (the passes, the backlog count, the failed-trigger list)
// takes its rows through these, so they can never disagree about what a queue holds.

// The codes the branch queue's jobs serve (sicssVIP_LOCAL_Jobs), in table order.
QStringList sicssVIP_BranchCodes();

// Head-office queue: what head office queued for xCO / xBranch with the given status; the codes
// the branch queue's jobs serve (sicssVIP_BranchCodes) are left out.
TQueryLines sicssVIP_HQ_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus);

// Branch queue: the store's own triggers of xCO / xBranch with the given status whose type
// contains "VIP".
TQueryLines sicssVIP_LOCAL_QueueWhere(const QString &xCO, const QString &xBranch, const QString &xStatus);
