/*
 * Supplies the head-office queue's table: a trigger typed exactly VIPVMX runs vipmemdn_Members.
 */
#include "jobs/SysICSS_VIP_DownloadMembers.h"
#include "queue/SysICSSVIPJobTable.h"

std::vector<THQJob> sicssVIP_HQ_ServiceJobs() {
    return {
        {{TTxTpMatch::Exact, QStringLiteral("VIPVMX")},
         vipmemdn_Members,
         QStringLiteral("VIP Member Download FAILED: ")},
    };
}
