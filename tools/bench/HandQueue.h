#pragma once

#include "HandDb.h"

#include <cstdint>
#include <string>
#include <vector>

// The two trigger queues of one store as the service reads and closes them: head office's queue
// for the store (at most 200 pending rows a pass) and the store's own queue (every pending row).
namespace hand {

struct Trigger {
    std::int64_t recId = 0;
    std::string co, branch, txTp, stockCode, account, apiRequest, apiResponse, createDate, createTime;
};

// What the service stamps on the rows it writes: its version, machine and user.
struct Writer {
    std::string version;
    std::string machine; // the host name, at most 20 characters
    std::string user = "SYSTEM";
};

// Today as "yyyy/MM/dd" and now as "HH:mm:ss", local time.
std::string today();
std::string now();

std::vector<Trigger> pendingHeadOffice(Db &hq, const std::string &co, const std::string &branch);
std::vector<Trigger> pendingLocal(Db &store, const std::string &co, const std::string &branch);

// The status update of a processed trigger, each in a transaction of its own.
void closeHeadOffice(Db &hq, const Trigger &t, const Writer &w, const std::string &status,
                     const std::string &message);
void closeLocal(Db &store, const Trigger &t, const std::string &status, const std::string &message);

} // namespace hand
