/*
 * Builds the table that links head-office trigger types to the job functions that serve them. Each
 * row holds a match rule for the type, the function to run and the text for a failure of that job.
 * The table is returned by value, and sicssVIP_InstallServiceJobs() assigns it to the dispatch
 * table, so a later change here takes effect only when the jobs are installed again.
 */
#include "app/SysICSSVIPServiceJobs.h"

#include "jobs/SysICSS_GSMVIPCardTypes.h"
#include "jobs/SysICSS_GSMVIPCategories.h"
#include "jobs/SysICSS_GSMVIPContracts.h"
#include "jobs/SysICSS_GSMVIPPackages.h"
#include "jobs/SysICSS_GSMVIPProgressLevels.h"
#include "jobs/SysICSS_POSVIPRewards.h"
#include "jobs/SysICSS_VIP_DownloadDocuments.h"
#include "jobs/SysICSS_VIP_DownloadItemRedeem.h"
#include "jobs/SysICSS_VIP_DownloadMembers.h"
#include "jobs/SysICSS_VIP_DownloadStores.h"
#include "jobs/SysICSS_VIP_Download_ALL_Members.h"
#include "jobs/SysICSS_VIP_Download_PointsRedeem.h"

std::vector<THQJob> sicssVIP_HQ_ServiceJobs() {
    // VIPPR is the one prefix rule and covers every type that starts with it; the other rows need
    // the whole code. No exact code here starts with VIPPR, so no type fits two rows. Keep that in
    // mind when adding a code, because the rows are tested in order and an overlap would make
    // their position matter.
    return {
        {{TTxTpMatch::Exact, QStringLiteral("VIPSTO")},
         vipst_GSMStores,
         QStringLiteral("VIP Stores Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("VIPVMX")},
         vipmemdn_Members,
         QStringLiteral("VIP Member Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("VIPVRX")},
         vipvrrdn_Down_RedeemPoints,
         QStringLiteral("VIP Reward Promotions Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("VIPVDD")},
         vipdocdn_Documents,
         QStringLiteral("VIP Reward Promotions Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("VIPALM")},
         vipmemda_Members,
         QStringLiteral("ALL - VIP Member Download FAILED: ")},
        {{TTxTpMatch::Prefix, QStringLiteral("VIPPR")},
         posvipr_POSVIPRewards,
         QStringLiteral("VIP Reward Promotions FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("GSMVCT")},
         vipct_GSMCardTypes,
         QStringLiteral("VIP CardType Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("GSMVCA")},
         vipca_GSMCategory,
         QStringLiteral("VIP Category Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("GSMVCR")},
         vipca_GSMContracts,
         QStringLiteral("VIP Contracts Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("GSMVPK")},
         vippk_GSMPackages,
         QStringLiteral("VIP Packages Download FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("GSMVPL")},
         vip_GSMProgressLevels,
         QStringLiteral("VIP Progress Levels FAILED: ")},
        {{TTxTpMatch::Exact, QStringLiteral("GSMVRI")},
         vipvri_Download_RedeemItems,
         QStringLiteral("VIP Download Item Redeems FAILED: ")},
    };
}
