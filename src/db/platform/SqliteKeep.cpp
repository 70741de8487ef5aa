#include "db/platform/SqliteKeep.h"

#include "db/platform/SqliteBackend.h"

#include <QCoreApplication>

#include <deque>

namespace {

// A few: one store and one head office per service row, and the files stay open while kept.
constexpr size_t kMaxKept = 4;

// Closed by the application's end (a post routine), while the SQL driver's globals still stand;
// never destroyed at exit, when they may be gone. Without an application what is kept is left to
// the end of the process, which loses nothing: a kept database holds no transaction.
std::deque<std::unique_ptr<SqliteBackend>> &kept() {
    static auto *backends = [] {
        qAddPostRoutine(SqliteKeep::clear);
        return new std::deque<std::unique_ptr<SqliteBackend>>();
    }();
    return *backends;
}

} // namespace

namespace SqliteKeep {

std::unique_ptr<Backend> open(const QMap<QString, QString> &settings) {
    const SqliteBackend::Target target = SqliteBackend::target(settings);
    auto &backends = kept();
    for (auto it = backends.begin(); it != backends.end(); ++it) {
        if ((*it)->openedTarget() != target)
            continue;
        std::unique_ptr<SqliteBackend> backend = std::move(*it);
        backends.erase(it);
        if (backend->stillAtItsPath())
            return backend;
        break; // a file replaced or gone: the kept one closes here, and the path is opened anew
    }
    auto backend = std::make_unique<SqliteBackend>();
    backend->open(settings);
    return backend;
}

void close(std::unique_ptr<Backend> backend) {
    auto *embedded = dynamic_cast<SqliteBackend *>(backend.get());
    if (!embedded || !embedded->isOpen() || !embedded->idle()) {
        backend->close();
        return;
    }
    embedded->checkpoint();
    backend.release();
    kept().emplace_back(embedded);
    if (kept().size() > kMaxKept)
        kept().pop_front();
}

void clear() {
    kept().clear();
}

} // namespace SqliteKeep
