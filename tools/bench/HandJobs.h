#pragma once

#include "HandDb.h"
#include "HandQueue.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What each benchmarked job of the service leaves in the databases, written straight: the same
// rows, in the same transactions, from statements prepared once. A job throws when its source
// row is missing: the benchmark estates always hold it.
namespace hand {

struct Context {
    Db &hq;
    Db &store;
    Writer writer;
    // The store list the upload fan-out walks, read on first use: CO and Branch of each active store.
    std::optional<std::vector<std::pair<std::string, std::string>>> stores;
};

// Head-office queue jobs.
void cardTypesDownload(Context &c, const Trigger &t);  // GSMVCT: the card types replace the store's
void memberDownload(Context &c, const Trigger &t);     // VIPVMX: one member and its history
void fullMemberDownload(Context &c, const Trigger &t); // VIPALM: every head-office member

// Store queue jobs.
void memberUpload(Context &c, const Trigger &t);     // VIPVM*: one member, then a VIPVMX per other store
void fullMemberUpload(Context &c, const Trigger &t); // VIPBUM: every store member

} // namespace hand
