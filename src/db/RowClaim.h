#pragma once

#include <QString>

class Connection;

// An exclusive claim on one service row (a company and branch), so that several instances given
// the same service list share its rows instead of serving one row at once. The claim lives where
// every instance sees it, on the common database:
// - SQL Server: an application lock owned by the common connection's session, taken without
//   waiting; the server drops it when the session ends.
// - embedded engine: an advisory lock (flock) on a file beside the common database file, one file
//   per row; the kernel drops it when the process ends.
// Either way a killed process leaves nothing to clean up. The lock files are left in place.
// A claim on SQL Server is lost with the session that took it: when the session ends (the server
// restarts or ends it, the link drops), another instance may take the row, so this one must stop
// serving it (sfg_RowClaimLost).
class RowClaim {
public:
    // common: the open common connection; databaseName: its database (a file path on the embedded
    // engine, relative ones resolving against the settings file's folder).
    RowClaim(Connection &common, QString databaseName);
    // Releases a held claim.
    ~RowClaim();
    RowClaim(const RowClaim &) = delete;
    RowClaim &operator=(const RowClaim &) = delete;

    // True when this object now holds the row's claim (it already held it: true too); false at
    // once when the row is held elsewhere: by another process, by another RowClaim on the
    // embedded engine, by another session on SQL Server. On SQL Server the lock is the session's,
    // so another RowClaim on the same common connection is granted it too. Throws DbError when
    // the claim cannot be asked for (lock file not writable, the lock request failed).
    bool claim(const QString &co, const QString &branch);
    // Gives a held claim back; does nothing when none is held. Never throws: a claim whose session
    // or file is already gone is released anyway.
    void release();
    bool isHeld() const { return m_held; }
    // True when the claim was taken and this process cannot show that it still holds: on SQL
    // Server the common session is asked (one short request); an answer that does not come, or a
    // link re-established since the claim, means another session may hold the row now.
    bool isLost();

private:
    bool claimByServerLock();
    bool claimByFileLock();

    Connection &m_common;
    QString m_databaseName;
    QString m_co;
    QString m_branch;
    bool m_held = false;
    int m_fd = -1;
    quint64 m_session = 0;
};

// True when the claim this process holds on the row it is serving was lost (RowClaim::isLost),
// asked before every trigger: the row's passes end there, leaving the rest pending for whoever
// claims the row next. False while no claim is held.
bool sfg_RowClaimLost();
