#include "app/ServiceScope.h"

#include "app/UiHost.h"

ServiceScope::ServiceScope(UiHost &host) {
    installUiHost(&host);
    cData = &m_common;
    gData = &m_data;
}

ServiceScope::~ServiceScope() {
    cData = nullptr;
    gData = nullptr;
    installUiHost(nullptr);
}
