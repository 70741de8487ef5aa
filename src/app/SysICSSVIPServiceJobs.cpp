/*
 * Assigns both dispatch tables whole, so a repeated call adds no duplicates.
 */
#include "app/SysICSSVIPServiceJobs.h"

void sicssVIP_InstallServiceJobs() {
    sicssVIP_HQ_Jobs = sicssVIP_HQ_ServiceJobs();
    sicssVIP_LOCAL_Jobs = sicssVIP_LOCAL_ServiceJobs();
}
