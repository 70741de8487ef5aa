/*
 * Ties the global host and data module pointers to one object's lifetime; the job tables it fills
 * stay filled afterwards.
 */
#include "app/ServiceScope.h"

#include "app/SysICSSVIPServiceJobs.h"
#include "base/UiHost.h"

ServiceScope::ServiceScope(UiHost &host) {
    installUiHost(&host);
    cData = &m_common;
    gData = &m_data;
    sicssVIP_InstallServiceJobs();
}

ServiceScope::~ServiceScope() {
    cData = nullptr;
    gData = nullptr;
    installUiHost(nullptr);
}
