/*
 * Builds the table that links the store queue's trigger types to their upload and push jobs, each
 * with the text that announces it. The fourth entry is the address of sysh_Account or sysh_DocNo,
 * not a copied value, so the table can be built before a trigger has been read.
 */
#include "app/SysICSSVIPServiceJobs.h"

#include "base/SysServerUtils.h"
#include "jobs/SysICSS_VIP_PushNotice.h"
#include "jobs/SysICSS_VIP_UploadDocuments.h"
#include "jobs/SysICSS_VIP_UploadItemRedeem.h"
#include "jobs/SysICSS_VIP_UploadMembers.h"
#include "jobs/SysICSS_VIP_Upload_ALL_Members.h"
#include "jobs/SysICSS_VIP_Upload_PointsRedeem.h"
#include "queue/SysTrigRecords.h"

std::vector<TLocalJob> sicssVIP_LOCAL_ServiceJobs() {
    // The two prefix rows also list full codes that start with their prefix, such as VIPVMA under
    // VIPVM; the exact rows leave that list out. No exact code here starts with either prefix.
    return {
        {{TTxTpMatch::Prefix, QStringLiteral("VIPVM")},
         vipmemup_Members,
         QStringLiteral("Processing VIP Member Upgrade: "),
         &sysh_Account,
         {QStringLiteral("VIPVMA"), QStringLiteral("VIPVMU"), QStringLiteral("VIPVMD")}},
        {{TTxTpMatch::Exact, QStringLiteral("VIPVDC")},
         vipdocup_Documents,
         QStringLiteral("Processing VIP Document Upload : "),
         &sysh_DocNo},
        {{TTxTpMatch::Prefix, QStringLiteral("VIPPU")},
         vipPush_Documents,
         QStringLiteral("Processing VIP Push Notice: "),
         &sysh_Account,
         {QStringLiteral("VIPPUS")}},
        {{TTxTpMatch::Exact, QStringLiteral("VIPVRR")},
         vipvrrup_RedeemPoints,
         QStringLiteral("Processing VIP Redeem Points : "),
         &sysh_DocNo},
        {{TTxTpMatch::Exact, QStringLiteral("VIPBUM")},
         vipmemua_Members,
         QStringLiteral("Processing Full VIP Member Upload to Global: "),
         &sysh_Account},
        {{TTxTpMatch::Exact, QStringLiteral("VIPVRI")},
         vipvri_UploadRedeemItems,
         QStringLiteral("Processing VIP Item Redeem Transaction to Global: "),
         &sysh_Account},
    };
}
