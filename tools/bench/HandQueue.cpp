/*
 * Reads the pending rows of a trigger queue into memory and, once a row has been handled, stamps
 * the outcome on it by RecID. The two readers differ only in their SELECT and share one helper
 * that binds, steps and copies, while each closer wraps a single UPDATE in its own transaction.
 * Status links the two halves: a row is read while it is '0' and drops out of later reads once it
 * is closed with another value.
 */
#include "HandQueue.h"

#include <ctime>

namespace hand {
namespace {

std::string format(const char *pattern) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, pattern, &local);
    return text;
}

std::string text(sqlite3_stmt *st, int column) {
    const unsigned char *value = sqlite3_column_text(st, column);
    return value ? reinterpret_cast<const char *>(value) : "";
}

// Both SELECTs list their ten columns in the order of Trigger's fields, because each row is filled
// by position. The whole result is copied before returning, so the caller can update the same
// table while it walks the list.
std::vector<Trigger> pending(Db &db, const std::string &sql, const std::string &co,
                             const std::string &branch) {
    Statement &st = db.prepare(sql);
    // SQLITE_STATIC keeps the pointer without copying the text, which works because co and branch
    // outlive the stepping below.
    sqlite3_bind_text(st.handle, 1, co.data(), static_cast<int>(co.size()), SQLITE_STATIC);
    sqlite3_bind_text(st.handle, 2, branch.data(), static_cast<int>(branch.size()), SQLITE_STATIC);
    std::vector<Trigger> out;
    while (sqlite3_step(st.handle) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(st.handle, 0), text(st.handle, 1), text(st.handle, 2),
                       text(st.handle, 3), text(st.handle, 4), text(st.handle, 5), text(st.handle, 6),
                       text(st.handle, 7), text(st.handle, 8), text(st.handle, 9)});
    // Ends the read, so the prepared statement can be bound again and does not stay active while
    // the jobs write.
    sqlite3_reset(st.handle);
    return out;
}

} // namespace

std::string today() {
    return format("%Y/%m/%d");
}

std::string now() {
    return format("%H:%M:%S");
}

// The LIMIT takes the lowest RecIDs first: with 450 rows pending and each one closed, three passes
// read 200, 200 and 50.
std::vector<Trigger> pendingHeadOffice(Db &hq, const std::string &co, const std::string &branch) {
    return pending(hq,
                   "SELECT RecID, CO, Branch, TxTp, StockCode, Account, APIRequest, APIResponse, CreateDate,"
                   " CreateTime FROM SVRTrig"
                   " WHERE CO = ? AND Branch = ? AND Status = '0'"
                   " AND TxTp NOT IN ('VIPVMA','VIPVMU','VIPVMD','VIPVDC','VIPPUS','VIPVRR','VIPBUM','VIPVRI')"
                   " AND (TxTp LIKE '%VIP%' OR TxTp LIKE '%GSMV%') ORDER BY RecID LIMIT 200",
                   co, branch);
}

std::vector<Trigger> pendingLocal(Db &store, const std::string &co, const std::string &branch) {
    return pending(store,
                   "SELECT RecID, CO, Branch, TxTp, StockCode, Account, APIRequest, APIResponse, CreateDate,"
                   " CreateTime FROM SVRTrig"
                   " WHERE CO = ? AND Branch = ? AND Status = '0' AND TxTp LIKE '%VIP%' ORDER BY RecID",
                   co, branch);
}

void closeHeadOffice(Db &hq, const Trigger &t, const Writer &w, const std::string &status,
                     const std::string &message) {
    Statement &st =
        hq.prepare("UPDATE SVRTrig SET Status = ?, SAPRetnCode = ?, ReturnMsg = ?, APIRequest = ?,"
                   " APIResponse = ?, ProcessDate = ?, ProcessTime = ?, ProcessUser = 'Travonelle',"
                   " ProcessMacID = ? WHERE RecID = ?");
    // Eight texts fill the first eight placeholders, so RecID goes to the ninth. A column added to
    // the SET list needs its text at the same position here.
    const int texts =
        bindTexts(st, {status, w.version, message, t.apiRequest, t.apiResponse, today(), now(), w.machine});
    sqlite3_bind_int64(st.handle, texts + 1, t.recId);
    hq.begin();
    hq.run(st);
    hq.commit();
}

void closeLocal(Db &store, const Trigger &t, const std::string &status, const std::string &message) {
    Statement &st =
        store.prepare("UPDATE SVRTrig SET Status = ?, ReturnMsg = ?, APIRequest = ?, APIResponse = ?,"
                      " ProcessDate = ?, ProcessTime = ?, ProcessUser = 'Travonelle' WHERE RecID = ?");
    const int texts = bindTexts(st, {status, message, t.apiRequest, t.apiResponse, today(), now()});
    sqlite3_bind_int64(st.handle, texts + 1, t.recId);
    store.begin();
    store.run(st);
    store.commit();
}

} // namespace hand
