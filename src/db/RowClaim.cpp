#include "db/RowClaim.h"

#include "base/SysServerUtils.h"
#include "db/SqlValues.h"
#include "db/platform/Connection.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The row's name in the lock's name: company and branch percent-encoded ("+" never survives the
// encoding), so that no code reaches outside the common database's folder or names another row.
QString rowKey(const QString &co, const QString &branch) {
    return QString::fromLatin1(QUrl::toPercentEncoding(co) + '+' + QUrl::toPercentEncoding(branch));
}

QString serverResource(const QString &co, const QString &branch) {
    return QStringLiteral("Morvelintaxis.Row.") + rowKey(co, branch);
}

// The claim held at the moment: rows are served one at a time.
RowClaim *gHeldClaim = nullptr;

} // namespace

bool sfg_RowClaimLost() {
    return gHeldClaim && gHeldClaim->isLost();
}

RowClaim::RowClaim(Connection &common, QString databaseName)
    : m_common(common), m_databaseName(std::move(databaseName)) {}

RowClaim::~RowClaim() {
    release();
}

bool RowClaim::claim(const QString &co, const QString &branch) {
    if (m_held && co == m_co && branch == m_branch)
        return true;
    release();
    m_co = co;
    m_branch = branch;
    m_session = m_common.session();
    m_held = Connection::isEmbeddedConnector(m_common.connector()) ? claimByFileLock() : claimByServerLock();
    if (m_held)
        gHeldClaim = this;
    return m_held;
}

bool RowClaim::isLost() {
    // A file lock lasts as long as the process.
    if (!m_held || m_fd >= 0)
        return false;
    if (m_common.session() == m_session) {
        // The session may have ended without the process noticing (killed, timed out, the server
        // restarted): the lock is gone with it. A request on a dead link re-establishes it, and
        // the new session number tells.
        try {
            m_common.select(QStringLiteral("SELECT 1 AS Alive"), {});
        } catch (const DbError &) {
            return true;
        }
    }
    return m_common.session() != m_session;
}

bool RowClaim::claimByServerLock() {
    // 0: granted, 1: granted after a wait; below 0: held elsewhere (-1) or refused.
    const ResultSet rs =
        m_common.select(QStringLiteral("DECLARE @Result int; EXEC @Result = sp_getapplock @Resource = %1, "
                                       "@LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; "
                                       "SELECT @Result AS Result")
                            .arg(QuotedStr(serverResource(m_co, m_branch))),
                        {});
    if (rs.rows.empty() || rs.rows.front().empty())
        throw DbError(
            QStringLiteral("sp_getapplock returned no result for service %1/%2").arg(m_co, m_branch));
    const int result = rs.rows.front().front().toInt();
    if (result < -1)
        throw DbError(QStringLiteral("sp_getapplock refused the claim of service %1/%2 (%3)")
                          .arg(m_co, m_branch, QString::number(result)));
    return result >= 0;
}

bool RowClaim::claimByFileLock() {
    QString database = m_databaseName;
    if (QFileInfo(database).isRelative() && !gEmbeddedBaseDir.isEmpty())
        database = QDir(gEmbeddedBaseDir).filePath(database);
    const QString path = database + QStringLiteral("-claim-") + rowKey(m_co, m_branch);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw DbError(QStringLiteral("Cannot open the claim file %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw DbError(QStringLiteral("Cannot lock the claim file %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    m_fd = fd;
    return true;
}

void RowClaim::release() {
    if (!m_held)
        return;
    m_held = false;
    if (gHeldClaim == this)
        gHeldClaim = nullptr;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // A lock lost with its session is not released on the new session: another instance may hold
    // it by now.
    if (m_common.session() != m_session)
        return;
    try {
        m_common.executeBatch(QStringLiteral("EXEC sp_releaseapplock @Resource = %1, @LockOwner = 'Session'")
                                  .arg(QuotedStr(serverResource(m_co, m_branch))));
    } catch (const DbError &e) {
        // The session that held the lock is gone, and the lock with it.
        syss_WriteMemo(QStringLiteral("Claim of service %1/%2 released with its session: %3")
                           .arg(m_co, m_branch, e.message()),
                       lmtWarning, ldNone);
    }
}
