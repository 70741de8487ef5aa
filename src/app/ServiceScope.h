#pragma once

#include "db/DataUCMN.h"
#include "db/DataUKRV.h"

class UiHost;

// While it lives, host is the installed UiHost and cData / gData are its own data modules; when it
// ends, the silent host is back and both pointers are null.
class ServiceScope {
public:
    explicit ServiceScope(UiHost &host);
    ~ServiceScope();
    ServiceScope(const ServiceScope &) = delete;
    ServiceScope &operator=(const ServiceScope &) = delete;

private:
    TcData m_common;
    TgData m_data;
};
