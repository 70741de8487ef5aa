/*
 * Listens on the loopback address with one accept thread and gives each accepted client a thread
 * that runs a WireSession. The sessions call back here to log, to count requests and collect
 * planned faults, and to get the TLS context and traffic tap. Tests change the same state from
 * their own threads, so m_mutex guards the counters, faults, log, settings and lists of sockets
 * and threads. stop, which the destructor also calls, ends the sockets and joins the threads
 * before that state goes away.
 */
#include "WireEndpoint.h"

#include "SchemaFile.h"
#include "WireSession.h"

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace wire {

WireEndpoint::WireEndpoint(QString folder, int codePage)
    : m_folder(std::move(folder)), m_page(codePage), m_echo(qEnvironmentVariableIsSet("KORVANE_WIRE_TRACE")),
      m_tls(std::make_shared<TlsContext>(makeServerIdentity({"localhost", "127.0.0.1"}, nullptr))) {
    QDir().mkpath(m_folder);
}

WireEndpoint::~WireEndpoint() {
    stop();
}

void WireEndpoint::start(uint16_t port) {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(m_listenFd, 16) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the kernel chose the port, so the real number is read back from the socket.
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Cleared before the thread starts; left over from an earlier stop it would end the accept
    // loop at its first connection.
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

void WireEndpoint::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // stop makes accept fail by shutting the listener down, and m_stopping tells that apart
        // from a passing error, which is retried.
        if (fd < 0) {
            if (m_stopping)
                return;
            continue;
        }
        std::lock_guard lock(m_mutex);
        // A connection accepted just as stop begins is closed here instead of getting a session.
        if (m_stopping) {
            ::close(fd);
            return;
        }
        m_clientFds.insert(fd);
        const int session = m_nextSession++;
        m_sessionThreads.emplace_back([this, fd, session] {
            WireSession(*this, fd, session).serve();
            // The session object is already gone here, as it was a temporary. Erasing and closing
            // happen under one lock so that stop cannot shut down a descriptor number the system
            // has since given to something else.
            std::lock_guard done(m_mutex);
            if (m_clientFds.erase(fd))
                ::close(fd);
        });
    }
}

void WireEndpoint::stop() {
    if (m_listenFd < 0)
        return;
    // The flag is set before the shutdown wakes the accept thread, which would otherwise take the
    // failure for a passing one and try again.
    m_stopping = true;
    ::shutdown(m_listenFd, SHUT_RDWR);
    ::close(m_listenFd);
    m_listenFd = -1;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        // Shutting the sockets down ends reads that sessions are blocked in. The threads are moved
        // out and joined after the lock is released, because a session needs this mutex to finish
        // and joining under it would deadlock.
        std::lock_guard lock(m_mutex);
        for (int fd : m_clientFds)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_sessionThreads);
    }
    for (std::thread &t : threads)
        t.join();
}

QString WireEndpoint::databasePath(const QString &name) const {
    return QDir(m_folder).filePath(name + QStringLiteral(".sqlite"));
}

void WireEndpoint::createDatabase(const QString &name, const QString &schemaFile) {
    const QString path = databasePath(name);
    // SQLite keeps its write-ahead log and shared memory beside the database; leftovers must not
    // be paired with the new file. Removing a file that does not exist does nothing.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    createDatabaseFile(path, schemaFile);
}

sqlite3 *WireEndpoint::openRaw(const QString &name) const {
    sqlite3 *db = nullptr;
    // Without the create flag a missing database is an error instead of a new empty file. SQLite
    // may hand back a handle even on failure, so it is closed before throwing.
    if (sqlite3_open_v2(databasePath(name).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open database " + name.toStdString());
    }
    sqlite3_busy_timeout(db, 5000);
    registerCollation(db);
    return db;
}

// A database has one planned fault at a time; a later call of this or a sibling method replaces
// it.
void WireEndpoint::dropLinkAt(const QString &database, int n) {
    std::lock_guard lock(m_mutex);
    m_faults[database.toLower()] = {n, Fault::DropLink};
}

void WireEndpoint::dropLinkAfter(const QString &database, int n) {
    std::lock_guard lock(m_mutex);
    m_faults[database.toLower()] = {n, Fault::DropLinkAfter};
}

void WireEndpoint::resetLinkAt(const QString &database, int n) {
    std::lock_guard lock(m_mutex);
    m_faults[database.toLower()] = {n, Fault::ResetLink};
}

void WireEndpoint::deadlockAt(const QString &database, int n) {
    std::lock_guard lock(m_mutex);
    m_faults[database.toLower()] = {n, Fault::Deadlock};
}

int WireEndpoint::requestCount(const QString &database) const {
    std::lock_guard lock(m_mutex);
    auto it = m_requests.find(database.toLower());
    return it == m_requests.end() ? 0 : it->second;
}

// Counts the request and returns the fault planned for exactly that number, once. After
// dropLinkAt("Db", 2) the first call returns None, the second DropLink, and the third None again
// because the entry was erased.
WireEndpoint::Fault WireEndpoint::countRequest(const QString &database) {
    std::lock_guard lock(m_mutex);
    const int n = ++m_requests[database.toLower()];
    auto it = m_faults.find(database.toLower());
    if (it == m_faults.end() || it->second.first != n)
        return Fault::None;
    const Fault f = it->second.second;
    m_faults.erase(it);
    return f;
}

void WireEndpoint::log(const QString &line) {
    std::lock_guard lock(m_mutex);
    m_log << line;
    if (m_echo)
        std::fprintf(stderr, "wire: %s\n", line.toUtf8().constData());
}

void WireEndpoint::setIdentity(const Identity &identity) {
    // Built before taking the lock, so an identity that does not load throws with the old context
    // still in place. Sessions already holding the old context keep it alive.
    auto context = std::make_shared<TlsContext>(identity);
    std::lock_guard lock(m_mutex);
    m_tls = std::move(context);
}

void WireEndpoint::setEncryptionOffered(bool offered) {
    std::lock_guard lock(m_mutex);
    m_tlsOffered = offered;
}

// Null tells a session to answer that it cannot encrypt.
std::shared_ptr<const TlsContext> WireEndpoint::tls() const {
    std::lock_guard lock(m_mutex);
    return m_tlsOffered ? m_tls : nullptr;
}

void WireEndpoint::setReplyDelay(int milliseconds) {
    std::lock_guard lock(m_mutex);
    m_replyDelayMs = milliseconds;
}

int WireEndpoint::replyDelay() const {
    std::lock_guard lock(m_mutex);
    return m_replyDelayMs;
}

void WireEndpoint::captureTraffic() {
    std::lock_guard lock(m_mutex);
    m_capturing = true;
}

QByteArray WireEndpoint::capturedTraffic() const {
    std::lock_guard lock(m_mutex);
    return m_traffic;
}

// The direction flag is ignored, so both directions land in one buffer. The tap captures this and
// runs on session threads, so the endpoint must outlive the links that use it.
TdsLink::Tap WireEndpoint::tap() {
    return [this](bool, const uint8_t *data, size_t n) {
        std::lock_guard lock(m_mutex);
        if (m_capturing)
            m_traffic.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(n));
    };
}

QStringList WireEndpoint::requestLog() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

} // namespace wire
