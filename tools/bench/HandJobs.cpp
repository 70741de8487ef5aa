/*
 * Copies loyalty data between a store database and the head office database, for one member or for
 * all of them. Each job reads its source rows first and throws if the main table gives none,
 * before it opens a transaction on the target. Rows then travel by column name through upsert or
 * insertAll, with the column lists below deciding which fields are written. The single-member jobs
 * replace categories and cards, while the full jobs only add or update them. An upload of one
 * member also queues SVRTrig rows for the other active stores.
 */
#include "HandJobs.h"

#include <algorithm>
#include <stdexcept>

namespace hand {
namespace {

using Cols = std::vector<std::string>;

// The left list is taken by value, so the shared constants stay unchanged when lists are joined.
Cols operator+(Cols a, const Cols &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Cols kStamp{"DTODate", "DTOTime", "DTOUser", "DTOMacID"};
const Cols kAmounts{"TotCostExcl", "TotCostIncl", "DocTotalExcl",  "DocTotalIncl",  "Profit",      "GP",
                    "HouseExcl",   "HouseIncl",   "HouseCostExcl", "HouseCostIncl", "HouseProfit", "HouseGP"};
const Cols kMemberDetails{"Name",     "Title",  "Address1",  "Address2",    "Address3",    "Address4",
                          "PostCode", "CellNo", "Telephone", "EMail",       "DateJoined",  "BirthDate",
                          "IDNo",     "Gender", "Status",    "VIPPackCode", "VIPGradeCode"};
// The order of a list sets the order of columns and parameters in the SQL. Values are matched by
// name, so the up and down lists write the same fields although VendorCardNo stands in a different
// place.
const Cols kMembersUp = Cols{"CO", "VIPNo", "SourceBranch", "VIPCardNo"} + kMemberDetails +
                        Cols{"VendorCardNo", "DEBAccount"} + kStamp;
const Cols kMembersDown = Cols{"CO", "VIPNo", "SourceBranch", "VIPCardNo"} + kMemberDetails +
                          Cols{"DEBAccount"} + kStamp + Cols{"VendorCardNo"};
// CO and SourceBranch are left out here, so an update keeps the target's values unless the calling
// job adds those names.
const Cols kMemberUpdateUp = Cols{"VIPCardNo"} + kMemberDetails + Cols{"VendorCardNo", "DEBAccount"} + kStamp;
const Cols kMemberUpdateDown =
    Cols{"VIPCardNo"} + kMemberDetails + Cols{"DEBAccount"} + kStamp + Cols{"VendorCardNo"};
const Cols kMemCats = Cols{"CO", "VIPNo", "VIPCatCode"} + kStamp;
const Cols kMemCards = Cols{"CO", "VIPNo", "OldCardNo", "NewCardNo", "SourceBranch"} + kStamp;
const Cols kDocs =
    Cols{"CO", "VIPNo", "SourceBranch", "TxTp", "DocNo", "TranDate"} + kAmounts + Cols{"Points"};
const Cols kTxan = Cols{"CO",   "VIPNo",  "TranDate", "TxTp",    "Details", "DocNo",    "Reference",
                        "DrCr", "Points", "DTODate",  "DTOTime", "DTOUser", "DTOMacID", "SourceBranch"};
// Documents and transactions share this key: all five values must match for a row to be updated
// rather than inserted.
const Cols kDocKey{"VIPNo", "TxTp", "DocNo", "CO", "SourceBranch"};
const Cols kDocUpdate = Cols{"TranDate"} + kAmounts + Cols{"Points"};
const Cols kTxanUpdateDown = Cols{"TranDate", "Details", "Reference", "DrCr", "Points"} + kStamp;
const Cols kMemberKey{"VIPNo"};
const Cols kCatKey{"VIPNo", "VIPCatCode"};
const Cols kCardKey{"VIPNo", "OldCardNo"};
const Cols kCardUpdate = Cols{"NewCardNo", "SourceBranch"} + kStamp;

using Fixed = std::unordered_map<std::string, std::string>;

// For VIPNo and DocNo with suffix " = ?" and separator " AND " this gives "VIPNo = ? AND DocNo =
// ?".
std::string joined(const Cols &cols, const char *suffix, const char *separator) {
    std::string text;
    for (const std::string &c : cols)
        text += (text.empty() ? "" : separator) + c + suffix;
    return text;
}

// Three columns give the marks "?, ?, ?". The same list is passed as the parameter names, so each
// mark takes the column in its position.
Statement &insertInto(Db &db, const std::string &table, const Cols &cols) {
    std::string marks;
    for (std::size_t i = 0; i < cols.size(); ++i)
        marks += i ? ", ?" : "?";
    return db.prepare("INSERT INTO " + table + " (" + joined(cols, "", ", ") + ") VALUES (" + marks + ")",
                      cols);
}

// Update-or-insert of one row keyed by some of its columns, as the service's "IF EXISTS" does.
void upsert(Db &db, const std::string &table, const Cols &key, const Cols &update, const Cols &insert,
            const Rows &source, std::size_t row, const Fixed &fixed = {}) {
    const std::string where = " WHERE " + joined(key, " = ?", " AND ");
    // The probe and the write are separate statements, so callers wrap them in a transaction on
    // the target.
    Statement &probe = db.prepare("SELECT RecID FROM " + table + where, key);
    db.bindRow(probe, *source.columns, source.rows[row], fixed);
    if (db.any(probe)) {
        // The parameters follow the marks in the text, SET columns first and key columns after.
        // Updating Points by VIPNo gives "SET Points = ? WHERE VIPNo = ?" with the names Points,
        // VIPNo. Every row that matches the key is updated.
        Statement &st =
            db.prepare("UPDATE " + table + " SET " + joined(update, " = ?", ", ") + where, update + key);
        db.bindRow(st, *source.columns, source.rows[row], fixed);
        db.run(st);
    } else {
        Statement &st = insertInto(db, table, insert);
        db.bindRow(st, *source.columns, source.rows[row], fixed);
        db.run(st);
    }
}

// Rows are handled one at a time, so if two source rows share a key, the second finds the first
// already written and updates it.
void upsertAll(Db &db, const std::string &table, const Cols &key, const Cols &update, const Cols &insert,
               const Rows &source) {
    for (std::size_t r = 0; r < source.rows.size(); ++r)
        upsert(db, table, key, update, insert, source, r);
}

// There is no probe for existing rows, so the jobs delete the old ones earlier in the same
// transaction. An empty source writes nothing.
void insertAll(Db &db, const std::string &table, const Cols &cols, const Rows &source,
               const Fixed &fixed = {}) {
    Statement &st = insertInto(db, table, cols);
    for (const Row &row : source.rows) {
        db.bindRow(st, *source.columns, row, fixed);
        db.run(st);
    }
}

// The whole table is held in memory. With SELECT * the later writes find their columns by name, so
// the order in the table does not matter.
Rows readAll(Db &db, const std::string &table) {
    return db.read(db.prepare("SELECT * FROM " + table));
}

Rows readMember(Db &db, const std::string &table, std::int64_t vipNo) {
    Statement &st = db.prepare("SELECT * FROM " + table + " WHERE VIPNo = ?");
    sqlite3_bind_int64(st.handle, 1, vipNo);
    return db.read(st);
}

void deleteMemberRows(Db &db, const std::string &table, std::int64_t vipNo) {
    Statement &st = db.prepare("DELETE FROM " + table + " WHERE VIPNo = ?");
    sqlite3_bind_int64(st.handle, 1, vipNo);
    db.run(st);
}

// std::stoll throws when the account does not start with a number or is out of range, which ends
// the job before any write.
std::int64_t accountOf(const Trigger &t) {
    return std::stoll(t.account);
}

Rows memberOrThrow(Db &db, const std::string &table, std::int64_t vipNo) {
    Rows member = readMember(db, table, vipNo);
    if (member.rows.empty())
        throw std::runtime_error("member " + std::to_string(vipNo) + " not in " + table);
    return member;
}

} // namespace

// The check for an empty source comes before the delete, so a head office table without rows
// cannot wipe the store's list.
void cardTypesDownload(Context &c, const Trigger &t) {
    const Rows types = readAll(c.hq, "GSMVIPCardTypes");
    if (types.rows.empty())
        throw std::runtime_error("no card types at head office");
    // The delete and the inserts commit together, so other connections see the old list or the new
    // one, not an empty table. CO is taken from the trigger instead of the head office row.
    c.store.begin();
    c.store.exec("DELETE FROM POSVIPCardTypes");
    insertAll(c.store, "POSVIPCardTypes", Cols{"CO", "CardType", "Description", "VIPContCode"} + kStamp,
              types, {{"CO", t.co}});
    c.store.commit();
}

// All head office reads finish before the store transaction begins, which keeps the store's write
// lock short.
void memberDownload(Context &c, const Trigger &t) {
    const std::int64_t vipNo = accountOf(t);
    const Rows member = memberOrThrow(c.hq, "GSMVIPMembers", vipNo);
    const Rows cats = readMember(c.hq, "GSMVIPMemCats", vipNo);
    const Rows cards = readMember(c.hq, "GSMVIPMemCards", vipNo);
    const Rows docs = readMember(c.hq, "GSMVIPDocs", vipNo);
    const Rows txan = readMember(c.hq, "GSMVIPTxan", vipNo);
    c.store.begin();
    deleteMemberRows(c.store, "POSVIPMemCats", vipNo);
    deleteMemberRows(c.store, "POSVIPMemCards", vipNo);
    // This update also overwrites CO and SourceBranch, both from the head office row, while the
    // categories and cards below take CO from the trigger.
    upsert(c.store, "POSVIPMembers", kMemberKey, Cols{"CO", "SourceBranch"} + kMemberUpdateDown, kMembersDown,
           member, 0);
    insertAll(c.store, "POSVIPMemCats", kMemCats, cats, {{"CO", t.co}});
    insertAll(c.store, "POSVIPMemCards", kMemCards, cards, {{"CO", t.co}});
    // Documents and transactions are merged, not replaced, so store rows that head office does not
    // have are kept.
    upsertAll(c.store, "POSVIPDocs", kDocKey, kDocUpdate, kDocs, docs);
    upsertAll(c.store, "POSVIPTxan", kDocKey, kTxanUpdateDown, kTxan, txan);
    c.store.commit();
}

// Each member has its own transaction, so a failure at the third member leaves the first two
// committed.
void fullMemberDownload(Context &c, const Trigger &) {
    const Rows members = readAll(c.hq, "GSMVIPMembers");
    if (members.rows.empty())
        throw std::runtime_error("no members at head office");
    const int vipNoAt = members.columns->indexOf("VIPNo");
    for (std::size_t m = 0; m < members.rows.size(); ++m) {
        const std::int64_t vipNo = members.rows[m][static_cast<std::size_t>(vipNoAt)].i;
        const Rows cats = readMember(c.hq, "GSMVIPMemCats", vipNo);
        const Rows cards = readMember(c.hq, "GSMVIPMemCards", vipNo);
        const Rows docs = readMember(c.hq, "GSMVIPDocs", vipNo);
        const Rows txan = readMember(c.hq, "GSMVIPTxan", vipNo);
        c.store.begin();
        // CO and SourceBranch are written only when the member is new to the store; an existing
        // row keeps its own.
        upsert(c.store, "POSVIPMembers", kMemberKey, kMemberUpdateDown, kMembersDown, members, m);
        // VIPCatCode is both key and updated column, so it is bound twice from the same source
        // row. Nothing is deleted, so categories and cards gone from head office remain at the
        // store.
        upsertAll(c.store, "POSVIPMemCats", kCatKey, Cols{"CO", "VIPCatCode"} + kStamp, kMemCats, cats);
        upsertAll(c.store, "POSVIPMemCards", kCardKey, kCardUpdate, kMemCards, cards);
        upsertAll(c.store, "POSVIPDocs", kDocKey, kDocUpdate, kDocs, docs);
        upsertAll(c.store, "POSVIPTxan", kDocKey, kTxanUpdateDown, kTxan, txan);
        c.store.commit();
    }
}

// Sends the member, categories and cards; documents and transactions are left to fullMemberUpload.
// An existing head office member keeps its CO and SourceBranch.
void memberUpload(Context &c, const Trigger &t) {
    const std::int64_t vipNo = accountOf(t);
    const Rows member = memberOrThrow(c.store, "POSVIPMembers", vipNo);
    const Rows cats = readMember(c.store, "POSVIPMemCats", vipNo);
    const Rows cards = readMember(c.store, "POSVIPMemCards", vipNo);
    c.hq.begin();
    deleteMemberRows(c.hq, "GSMVIPMemCats", vipNo);
    deleteMemberRows(c.hq, "GSMVIPMemCards", vipNo);
    upsert(c.hq, "GSMVIPMembers", kMemberKey, kMemberUpdateUp, kMembersUp, member, 0);
    insertAll(c.hq, "GSMVIPMemCats", kMemCats, cats);
    insertAll(c.hq, "GSMVIPMemCards", kMemCards, cards);

    // The list of active stores is read once and kept in the context, so later changes to
    // POSVIPStores are not seen while that context is in use.
    if (!c.stores) {
        const Rows list = c.store.read(
            c.store.prepare("SELECT CO, Branch FROM POSVIPStores WHERE Status = 'A' ORDER BY CO, Branch"));
        c.stores.emplace();
        for (const Row &row : list.rows)
            c.stores->emplace_back(row[0].s, row[1].s);
    }
    // The numbered row assignments below depend on this order: 0 is Status, 3 TxTp, 8 Account, 14
    // CreateDate and 25 SAPKey. Inserting a name in the middle shifts them.
    static const Cols kTrigger{"Status",      "CO",           "Branch",      "TxTp",        "StockCode",
                               "LinkCode",    "Description1", "PriceCode",   "Account",     "SubAccount",
                               "DocNo",       "Text1",        "Text2",       "Text3",       "CreateDate",
                               "CreateTime",  "CreateUser",   "CreateMacID", "ProcessDate", "ProcessTime",
                               "ProcessUser", "ProcessMacID", "ReturnMsg",   "SAPRetnCode", "SAPRetnMsg",
                               "SAPKey",      "APIRequest",   "APIResponse"};
    // Being static, this object keeps one address across calls, so bindRow need not work out the
    // positions again.
    static const auto kTriggerColumns = [] {
        Columns columns;
        columns.names = kTrigger;
        columns.kinds.assign(kTrigger.size(), Value::Text);
        return columns;
    }();
    // The fan-out carries the upload it answers, and is written only when head office has none
    // of it yet.
    const auto digits = [](std::string s) {
        // Only digits stay, so a time written "10:15:00" becomes "101500".
        s.erase(std::remove_if(s.begin(), s.end(), [](char ch) { return ch < '0' || ch > '9'; }), s.end());
        return s;
    };
    // With co "1", branch "02" and recId 57 the key starts "1/02/57/". It is cut to 50 characters
    // before both the lookup and the insert, so the two always compare the same text.
    const std::string origin = (t.co + '/' + t.branch + '/' + std::to_string(t.recId) + '/' +
                                digits(t.createDate) + digits(t.createTime))
                                   .substr(0, 50);
    Statement &sent = c.hq.prepare("SELECT RecID FROM SVRTrig WHERE SAPKey = ? LIMIT 1");
    sqlite3_bind_text(sent.handle, 1, origin.data(), static_cast<int>(origin.size()), SQLITE_STATIC);
    const bool alreadySent = sqlite3_step(sent.handle) == SQLITE_ROW;
    // The reset ends the read and lets the statement be bound again on the next upload.
    sqlite3_reset(sent.handle);
    // A repeated upload still commits the member data written above; only the queued rows are
    // skipped.
    if (alreadySent) {
        c.hq.commit();
        return;
    }
    Statement &insert = insertInto(c.hq, "SVRTrig", kTrigger);
    for (const auto &[co, branch] : *c.stores) {
        // The uploading store is skipped because it already has the data. Stores whose CO or
        // Branch is empty or only blanks are skipped too.
        if ((co == t.co && branch == t.branch) || co.find_first_not_of(' ') == std::string::npos ||
            branch.find_first_not_of(' ') == std::string::npos)
            continue;
        // A fresh row holds empty text in every field, so columns not set below are stored as ""
        // and not as NULL.
        Row row(kTrigger.size());
        row[0].s = "0";
        row[1].s = co;
        row[2].s = branch;
        row[3].s = "VIPVMX";
        row[8].s = t.account;
        row[14].s = today();
        row[15].s = now();
        row[16].s = c.writer.user;
        row[17].s = c.writer.machine;
        row[25].s = origin;
        c.hq.bindRow(insert, kTriggerColumns, row);
        c.hq.run(insert);
    }
    // The member's data and the queued rows commit together, so a store cannot see its trigger
    // before the data it refers to.
    c.hq.commit();
}

// Merges every store member into head office, one transaction each, without deleting rows there or
// queuing SVRTrig rows.
void fullMemberUpload(Context &c, const Trigger &) {
    const Rows members = readAll(c.store, "POSVIPMembers");
    if (members.rows.empty())
        throw std::runtime_error("no members at the store");
    const int vipNoAt = members.columns->indexOf("VIPNo");
    // Unlike memberUpload, this list includes CO and SourceBranch, so the store's values replace
    // those of an existing head office member.
    const Cols memberUpdate = Cols{"VIPCardNo", "CO", "SourceBranch"} + kMemberDetails +
                              Cols{"VendorCardNo", "DEBAccount"} + kStamp;
    // DocNo is also part of the key, so it is bound twice from the same row and the update keeps
    // the matched document number.
    const Cols txanUpdate = Cols{"TranDate", "Details", "DocNo", "Reference", "DrCr", "Points"} + kStamp;
    for (std::size_t m = 0; m < members.rows.size(); ++m) {
        const std::int64_t vipNo = members.rows[m][static_cast<std::size_t>(vipNoAt)].i;
        const Rows cats = readMember(c.store, "POSVIPMemCats", vipNo);
        const Rows cards = readMember(c.store, "POSVIPMemCards", vipNo);
        const Rows docs = readMember(c.store, "POSVIPDocs", vipNo);
        const Rows txan = readMember(c.store, "POSVIPTxan", vipNo);
        c.hq.begin();
        upsert(c.hq, "GSMVIPMembers", kMemberKey, memberUpdate, kMembersUp, members, m);
        // For a category that exists only the stamp columns change, since the key already covers
        // the member and the category code.
        upsertAll(c.hq, "GSMVIPMemCats", kCatKey, kStamp, kMemCats, cats);
        upsertAll(c.hq, "GSMVIPMemCards", kCardKey, kCardUpdate, kMemCards, cards);
        upsertAll(c.hq, "GSMVIPDocs", kDocKey, kDocUpdate, kDocs, docs);
        upsertAll(c.hq, "GSMVIPTxan", kDocKey, txanUpdate, kTxan, txan);
        c.hq.commit();
    }
}

} // namespace hand
