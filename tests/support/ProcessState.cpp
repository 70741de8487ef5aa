/*
 * Returns the program's global variables to fixed starting values in one pass, so that a test does
 * not see what an earlier one left in the same process. Plain strings are cleared through lists of
 * pointers, while numbers, flags and clocks are assigned one by one. State that belongs to a
 * module goes through that module's own function, such as svrtrig_InitVars or
 * sicssVIP_InstallServiceJobs. Nothing is saved or restored: the values written here are
 * themselves the starting point, whatever stood there before.
 */
#include "support/ProcessState.h"

#include "app/SysICSSVIPServiceJobs.h"
#include "base/CloseRequest.h"
#include "base/SysServerUtils.h"
#include "common/SysDataModel.h"
#include "common/SysFuncGlobal.h"
#include "context/SysLoadParams.h"
#include "context/SysLogIn.h"
#include "db/SqlBatch.h"
#include "db/SysSettings.h"
#include "db/platform/PlatformSettings.h"
#include "jobs/SysICSS_VIP_DownloadDocuments.h"
#include "jobs/SysICSS_VIP_DownloadItemRedeem.h"
#include "jobs/SysICSS_VIP_Download_PointsRedeem.h"
#include "jobs/SysICSS_VIP_PushNotice.h"
#include "jobs/SysICSS_VIP_UploadDocuments.h"
#include "jobs/SysICSS_VIP_UploadItemRedeem.h"
#include "jobs/SysICSS_VIP_Upload_PointsRedeem.h"
#include "queue/SysICSSVIPControl.h"
#include "queue/SysICSSVIPJobTable.h"
#include "queue/SysSvrTrig.h"
#include "queue/SysTrigPurge.h"
#include "queue/SysTrigRecords.h"

// A global that is added to the program needs its reset here too, or its value carries over from
// test to test. The lists hold addresses so that the loop clears the globals themselves and not
// copies. clear() leaves a QString null, so both isNull() and isEmpty() hold afterwards.
void resetProcessState() {
    for (QString *s :
         {&gEXEPath,  &gEXEName,   &gEXETitle, &gVersion,      &gSystemVersion, &gPCName, &gSuite,
          &gUserCode, &gUserGroup, &gModCode,  &gSvrName,      &gErrorMsg,      &gCO,     &gBranch,
          &gAP,       &gAPFrom,    &gAPTo,     &gErrorComment, &gPendingLogMsg, &gHomeDir})
        s->clear();
    sfg_ResetParamFields(QString());

    // Whatever a test that stopped half-way left in these two would otherwise still stand in front
    // of the next test's text.
    gSQL.clear();
    gSQL2.clear();

    gIniFile.clear();
    for (QString *s : {&gRegFmt,       &gCmnConnector,  &gCmnHost,
                       &gCmnUser,      &gCmnPswd,       &gCmnDBName,
                       &gCmnAzure,     &gSvrCatCode,    &gLocConnector,
                       &gLocHost,      &gLocUser,       &gLocPswd,
                       &gLocDBName,    &gLocStandAlone, &gLocAzure,
                       &gKRVConnector, &gTillHost,      &gTillUser,
                       &gTillPswd,     &gTillDBName,    &gTillAllowDBConnect,
                       &gTillAzure,    &gFixIP,         &gMetricsFile})
        s->clear();

    // These settings do not start out empty, so they are assigned and not cleared. With require in
    // force, a test that says nothing about encryption gets it; one that needs an open link has to
    // ask for it after this reset.
    gOdbcDriver = QStringLiteral("FreeTDS");
    gOdbcEncrypt = QStringLiteral("require");
    gOdbcCAFile.clear();
    gOdbcExposureLogged = false;
    gEmbeddedBaseDir.clear();
    // The timeouts return to 30, 300 and 10, not to zero, so a test that shortened one does not
    // change how long later tests wait.
    gLoginTimeout = 30;
    gQueryTimeout = 300;
    gBusyTimeout = 10;
    gPurgeAfterDays = 0;
    sicssVIP_LastPurge.clear();
    // Dropping a replaced clock matters for lifetime as well as for the time it tells: one that a
    // test installed may refer to objects that end with that test. The same holds for
    // gMachineClock below.
    gEmbeddedClock = nullptr;
    // A remembered server date would outlast the clock reset just above, so it is forgotten as
    // well.
    sfg_ForgetServerDate();

    gParameters.clear();
    gVatRates.clear();
    gAccessRules.clear();
    gRepAccessRules.clear();

    gMachineClock = nullptr;

    // The sysb_ and sysh_ globals are two sets with the same field names. A field added to one of
    // them usually has a twin, and both need an entry in the list below; the record numbers are no
    // strings and go to 0 on their own.
    sysb_RecID = 0;
    sysh_RecID = 0;
    for (QString *s :
         {&sysb_Status,     &sysb_CO,           &sysb_Branch,     &sysb_TxTp,         &sysb_StockCode,
          &sysb_LinkCode,   &sysb_Description1, &sysb_PriceCode,  &sysb_Account,      &sysb_SubAccount,
          &sysb_DocNo,      &sysb_Text1,        &sysb_Text2,      &sysb_Text3,        &sysb_ReturnMsg,
          &sysb_APIRequest, &sysb_APIResponse,  &sysh_Status,     &sysh_CO,           &sysh_Branch,
          &sysh_TxTp,       &sysh_StockCode,    &sysh_LinkCode,   &sysh_Description1, &sysh_PriceCode,
          &sysh_Account,    &sysh_SubAccount,   &sysh_DocNo,      &sysh_Text1,        &sysh_Text2,
          &sysh_Text3,      &sysh_ReturnMsg,    &sysh_APIRequest, &sysh_APIResponse,
          &sysb_CreateDate, &sysb_CreateTime,   &sysh_CreateDate, &sysh_CreateTime})
        s->clear();
    svrtrig_InitVars();
    for (QString *s :
         {&vipdocup_CO,        &vipdocup_Branch,  &vipdocup_VIPNo,  &vipdocup_TxTp,  &vipdocup_DocNo,
          &vipdocup_ReturnMsg, &vipdocdn_CO,      &vipdocdn_Branch, &vipdocdn_VIPNo, &vipdocdn_TxTp,
          &vipdocdn_DocNo,     &vipdocdn_Message, &vipvrrup_VIPNo,  &vipvrrup_DocNo, &vipvrrup_TxTp,
          &vipvrrup_ReturnMsg, &vipvrrdn_VIPNo,   &vipvrrdn_DocNo,  &vipvrrdn_TxTp,  &vipvrrdn_ReturnMsg,
          &vipPush_CO,         &vipPush_VIPNo,    &vipPush_TxTp})
        s->clear();
    for (QString *s : {&sicssVIP_CO, &sicssVIP_Branch, &sicssVIP_LocalHost, &sicssVIP_LocalDB,
                       &sicssVIP_RemoteHost, &sicssVIP_RemoteDB})
        s->clear();
    // Both classes use the same four field names, so the class name has to stand in front. The
    // fields are static, which is why their addresses can be taken without an object.
    for (QString *s :
         {&SysICSS_VIP_UploadItemRedeem::vipvri_VIPNo, &SysICSS_VIP_UploadItemRedeem::vipvri_DocNo,
          &SysICSS_VIP_UploadItemRedeem::vipvri_TxTp, &SysICSS_VIP_UploadItemRedeem::vipvri_ReturnMsg,
          &SysICSS_VIP_DownloadItemRedeem::vipvri_VIPNo, &SysICSS_VIP_DownloadItemRedeem::vipvri_DocNo,
          &SysICSS_VIP_DownloadItemRedeem::vipvri_TxTp, &SysICSS_VIP_DownloadItemRedeem::vipvri_ReturnMsg})
        s->clear();
    // The job table must be filled again and not just emptied, so that jobs a test put in place
    // give way to the service's own.
    sicssVIP_InstallServiceJobs();

    for (QString *s : {&gCOName,       &gCOBusAdd1,
                       &gCOBusAdd2,    &gCOBusAdd3,
                       &gCOBusAdd4,    &gCOPostAdd1,
                       &gCOPostAdd2,   &gCOPostAdd3,
                       &gCOPostAdd4,   &gCOPhone,
                       &gCOFax,        &gCOEMail,
                       &gCORegNo,      &gCOVatNo,
                       &gCOWebSite,    &gCOBankName,
                       &gCOBranchName, &gCOBranchCode,
                       &gCOAccNo,      &gCOAccName,
                       &gBRName,       &gBRBusAdd1,
                       &gBRBusAdd2,    &gBRBusAdd3,
                       &gBRBusAdd4,    &gBRPostAdd1,
                       &gBRPostAdd2,   &gBRPostAdd3,
                       &gBRPostAdd4,   &gBRPhone,
                       &gBREMail,      &gBRFax,
                       &gBRWebSite,    &gBRRegNo,
                       &gBRVATNo,      &gBROnline,
                       &gBRType,       &gBRTrading,
                       &gBRCategory,   &gBRShortName,
                       &gBRBankName,   &gBRBranchName,
                       &gBRBranchCode, &gBRAccNo,
                       &gBRAccName,    &gBRStatusBarColor,
                       &gStkCO,        &gCrdCO,
                       &gDebCO,        &gGlgCO,
                       &gPurCO,        &gVIPCO,
                       &gStkBranch,    &gCrdBranch,
                       &gDebBranch,    &gGlgBranch,
                       &gPurBranch,    &gVIPBranch,
                       &gCCYActive,    &gCCY,
                       &gCCYDesc,      &gCCYSymbol,
                       &gCCYCode1,     &gCCYCOde2,
                       &gCCYCode3,     &gCCYCode4,
                       &gCCYCode5,     &gGLSubAcc,
                       &par_CO,        &par_Branch})
        s->clear();
    // A pointer list has one element type, so the integers need a loop of their own.
    for (int *i : {&gCCYNumCode, &gCostDecimal, &gGLAccLen, &gGLSubAccLen})
        *i = 0;
    gMainRefresh = false;
    // Assigning a fresh TParamArray replaces the whole array at once, so no element that a test
    // filled is left behind, whatever its index.
    for (TParamArray *array : {&gParam_CO, &gParam_Branch, &gParam_CRD, &gParam_STK, &gParam_DEB, &gParam_POS,
                               &gParam_PUR, &gParam_REP, &gParam_GSM, &gParam_UTL, &gParam_GLG, &gParam_COF,
                               &gParam_SYS, &gParam_TIL, &gParam_VIP})
        *array = TParamArray();

    for (QString *s :
         {&gAppType, &gAppName, &gAppActive, &gStoreURL, &gOAuthConsumerKey, &gOAuthConsumerSecret, &gFileURL,
          &gFileLocation, &gFTPHost, &gFTPUsername, &gFTPPassword})
        s->clear();
    gAppID = 0;
    gFTPPort = 0;
    // Left true, a request to close made in one test would still stand for the next.
    gCloseRequested = false;
}
