/*
 * Supplies the branch queue's table, whose rows all log sysh_Account as their key. Prefix rows
 * accept longer types, so VIPVM also takes VIPVMX, while VIPBUM must match whole. No type can
 * match two of these rows.
 */
#include "app/SysServerUtils.h"
#include "jobs/SysICSS_VIP_PushNotice.h"
#include "jobs/SysICSS_VIP_UploadMembers.h"
#include "jobs/SysICSS_VIP_Upload_ALL_Members.h"
#include "queue/SysICSSVIPJobTable.h"

std::vector<TLocalJob> sicssVIP_LOCAL_ServiceJobs() {
    return {
        {{TTxTpMatch::Prefix, QStringLiteral("VIPVM")},
         vipmemup_Members,
         QStringLiteral("Processing VIP Member Upgrade: "),
         &sysh_Account},
        {{TTxTpMatch::Prefix, QStringLiteral("VIPPU")},
         vipPush_Documents,
         QStringLiteral("Processing VIP Push Notice: "),
         &sysh_Account},
        {{TTxTpMatch::Exact, QStringLiteral("VIPBUM")},
         vipmemua_Members,
         QStringLiteral("Processing Full VIP Member Upload to Global: "),
         &sysh_Account},
    };
}
