#include "queue/SysICSSVIPJobTable.h"

std::vector<TLocalJob> sicssVIP_LOCAL_ServiceJobs() {
    return {};
}
