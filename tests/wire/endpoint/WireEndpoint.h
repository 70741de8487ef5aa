#pragma once

#include "AppLocks.h"
#include "CodePage.h"
#include "TdsLink.h"
#include "TestCertificates.h"
#include "TlsServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

struct sqlite3;

// A test-only SQL Server on 127.0.0.1: speaks TDS 7.4 to FreeTDS, keeps each database in a SQLite
// file "<name>.sqlite" of its folder, and behaves as SQL Server does where the service depends on
// it (see SqlEngine). Every client connection is served on a thread of its own.
// It encrypts as SQL Server with a certificate does: the whole session for a client that asks for
// it, the login alone for one that only can. Its certificate signs itself unless a test gives one.
namespace wire {

class WireEndpoint {
public:
    // folder holds the database files; codePage is the servers' code page for non-Unicode text.
    explicit WireEndpoint(QString folder, int codePage = 1252);
    ~WireEndpoint();
    WireEndpoint(const WireEndpoint &) = delete;
    WireEndpoint &operator=(const WireEndpoint &) = delete;

    // Listens on 127.0.0.1; port 0 takes a free port. Throws std::runtime_error.
    void start(uint16_t port = 0);
    uint16_t port() const { return m_port; }
    // Closes the listener and every client link, and waits for their threads.
    void stop();

    // Creates (or recreates) a database from a T-SQL schema file. Throws std::runtime_error.
    void createDatabase(const QString &name, const QString &schemaFile);
    QString databasePath(const QString &name) const;
    // A raw handle on the database file, with the text collation registered; the caller closes it.
    sqlite3 *openRaw(const QString &name) const;

    // Faults, counted over the batch and RPC messages sent to a database since start:
    // the n-th closes the link unanswered (before or after running it), resets it unanswered (a
    // TCP reset, as a firewall or a NAT sends), or is answered as a deadlock victim. A
    // transaction open when the link closes is rolled back.
    void dropLinkAt(const QString &database, int n);
    void dropLinkAfter(const QString &database, int n);
    void resetLinkAt(const QString &database, int n);
    void deadlockAt(const QString &database, int n);
    int requestCount(const QString &database) const;

    // One line per request received (database, kind, procedure, parameter types, text).
    QStringList requestLog() const;

    // Replaces the certificate for the sessions that start after it. Throws std::runtime_error.
    void setIdentity(const Identity &identity);
    // Off: answers every client that it cannot encrypt, as a server without a certificate does.
    void setEncryptionOffered(bool offered);
    // Every reply (each message the endpoint sends, from the pre-login on) waits this long first,
    // as over a WAN; for the sessions that start after it.
    void setReplyDelay(int milliseconds);
    int replyDelay() const;
    // Keeps every byte the sockets carry from now on, both directions, in the order they travel.
    void captureTraffic();
    QByteArray capturedTraffic() const;

    // Used by the sessions.
    std::shared_ptr<const TlsContext> tls() const;
    TdsLink::Tap tap();
    enum class Fault { None, DropLink, DropLinkAfter, ResetLink, Deadlock };
    Fault countRequest(const QString &database);
    void log(const QString &line);
    const CodePage &codePage() const { return m_page; }
    AppLocks &locks() { return m_locks; }

private:
    void acceptLoop();

    QString m_folder;
    CodePage m_page;
    AppLocks m_locks;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_sessionThreads;
    std::set<int> m_clientFds;
    std::map<QString, int> m_requests;
    std::map<QString, std::pair<int, Fault>> m_faults;
    QStringList m_log;
    bool m_echo = false;
    std::shared_ptr<const TlsContext> m_tls;
    bool m_tlsOffered = true;
    bool m_capturing = false;
    int m_replyDelayMs = 0;
    QByteArray m_traffic;
    int m_nextSession = 51;
};

} // namespace wire
