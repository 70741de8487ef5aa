#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The dispatch tables of the two queue passes: which job a trigger's TxTp selects.
//
// The program fills them when it is assembled (app/SysICSSVIPServiceJobs.h). A job has one row in
// the list of its queue, in the order the pass tests the types:
//   head-office queue: sicssVIP_HQ_ServiceJobs() in app/SysICSSVIPHQJobs.cpp, e.g.
//     {{TTxTpMatch::Exact, QStringLiteral("VIPSTO")}, vipst_GSMStores,
//      QStringLiteral("VIP Stores Download FAILED: ")},
//   branch queue: sicssVIP_LOCAL_ServiceJobs() in app/SysICSSVIPLocalJobs.cpp, e.g.
//     {{TTxTpMatch::Prefix, QStringLiteral("VIPVM")}, vipmemup_Members,
//      QStringLiteral("Processing VIP Member Upgrade: "), &sysh_Account},
// and includes its own header there (and queue/SysTrigRecords.h for the log key). Nothing else
// changes: a type without a row is handled as the pass handles an unknown type.
//
// A job entry takes no arguments, reads its keys from the pass's trigger record (sysb_ for the
// head-office queue, sysh_ for the branch queue) and returns true on success. On failure it
// leaves its reason in sysb_ReturnMsg / sysh_ReturnMsg. A branch job sets sysh_Status to "9"
// when it succeeds; a head-office job may set sysb_Status to "9" or leave it empty.

// How a row's code is compared with a trigger's type, letter case included.
enum class TTxTpMatch {
    Exact, // the whole type equals the code
    Prefix // the type begins with the code
};

struct TTxTpTest {
    TTxTpMatch match;
    QString code;

    bool matches(const QString &xTxTp) const {
        return match == TTxTpMatch::Exact ? xTxTp == code : xTxTp.startsWith(code, Qt::CaseSensitive);
    }
};

// A job of the head-office queue; on failure the pass writes failureText + sysb_ReturnMsg.
struct THQJob {
    TTxTpTest test;
    std::function<bool()> run;
    QString failureText;
};

// A job of the branch queue; before the call the pass logs
// logCaption + "[" + sysh_TxTp + "] - " + *logKey. The codes it serves are those the head-office
// pass leaves alone where one SVRTrig holds both queues: its code, or for a prefix row the codes
// the suite writes for it (prefixCodes).
struct TLocalJob {
    TTxTpTest test;
    std::function<bool()> run;
    QString logCaption;
    const QString *logKey;
    QStringList prefixCodes{};
};

// The tables the passes dispatch by: every row whose test matches runs, in table order. Empty
// until the program installs its jobs.
inline std::vector<THQJob> sicssVIP_HQ_Jobs;
inline std::vector<TLocalJob> sicssVIP_LOCAL_Jobs;
