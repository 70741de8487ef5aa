#pragma once

#include "CodePage.h"
#include "TdsBytes.h"

#include <QString>
#include <QVariant>

#include <vector>

// Client requests after login: the text of a SQL batch, the calls of an RPC message, the verb
// of a transaction-manager request.
namespace wire {

struct RpcParam {
    QString name; // "@P1", or empty for a positional value
    QVariant value;
    bool output = false;
    QString typeName; // as SQL Server would declare it, for the log
};

struct RpcCall {
    QString procedure; // lower-case; well-known procedure ids are given their names
    uint16_t procId = 0;
    std::vector<RpcParam> params;
};

QString sqlBatchText(const Bytes &body);
// An RPC message may carry several calls (FreeTDS sends a cursor fetch behind its open).
std::vector<RpcCall> rpcCalls(const Bytes &body, const CodePage &page);

struct TransactionRequest {
    enum Kind { Begin = 5, Commit = 7, Rollback = 8, Other = 0 };
    Kind kind = Other;
    uint16_t code = 0;
    // Commit and rollback may ask for a new transaction at once.
    bool beginNew = false;
};
TransactionRequest transactionRequest(const Bytes &body);

} // namespace wire
