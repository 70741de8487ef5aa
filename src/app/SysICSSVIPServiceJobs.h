#pragma once

#include "queue/SysICSSVIPJobTable.h"

#include <vector>

// The jobs the service has, one row per job in test order.
std::vector<THQJob> sicssVIP_HQ_ServiceJobs();
std::vector<TLocalJob> sicssVIP_LOCAL_ServiceJobs();

// Fills both dispatch tables with the service's jobs.
void sicssVIP_InstallServiceJobs();
