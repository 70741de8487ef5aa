#pragma once

#include "SqlEngine.h"
#include "TdsLink.h"
#include "TdsReply.h"
#include "TdsRequest.h"

#include <map>
#include <memory>

namespace wire {

class WireEndpoint;

// One client connection: pre-login, login, then batches, RPCs, transaction requests and
// attentions until the client leaves or the endpoint stops.
class WireSession {
public:
    WireSession(WireEndpoint &endpoint, int fd, int id);
    ~WireSession();
    void serve();

private:
    bool login();
    // False when the link is to be dropped.
    bool handle(const Message &m);
    void batch(const Bytes &body, TdsReply &reply);
    void rpc(const Bytes &body, TdsReply &reply);
    void call(const RpcCall &c, TdsReply &reply, bool last);
    void transactionRequest(const Bytes &body, TdsReply &reply);
    // Runs text with the values named by a parameter declaration ("@P1 int,@P2 nvarchar(10)").
    void runWithParams(const QString &text, const QString &declaration, const std::vector<RpcParam> &values,
                       TdsReply &reply);
    void describe(const QString &kind, const QString &detail);

    struct Prepared {
        QString text;
        QString declaration;
    };
    struct Cursor {
        Rows rows;
        size_t next = 0;
    };

    WireEndpoint &m_endpoint;
    int m_fd;
    int m_id;
    TdsLink m_link;
    QString m_database;
    std::unique_ptr<SqlEngine> m_engine;
    uint64_t m_descriptor = 0;
    uint64_t m_nextDescriptor = 1;
    std::map<int, Prepared> m_prepared;
    int m_nextHandle = 1;
    std::map<int, Cursor> m_cursors;
    int m_nextCursor = 180150001;
};

} // namespace wire
