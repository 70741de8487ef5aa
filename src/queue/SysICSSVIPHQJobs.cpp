#include "queue/SysICSSVIPJobTable.h"

std::vector<THQJob> sicssVIP_HQ_ServiceJobs() {
    return {};
}
