#include "support/ProcessState.h"

#include "common/SysFuncGlobal.h"
#include "context/SysDataModel.h"
#include "context/SysLoadParams.h"
#include "context/SysLogIn.h"
#include "db/SqlBatch.h"
#include "db/SysSettings.h"
#include "db/platform/PlatformSettings.h"

void resetProcessState() {
    for (QString *s : {&gEXEPath, &gEXEName, &gEXETitle, &gVersion, &gSystemVersion, &gPCName, &gSuite, &gUserCode,
                       &gUserGroup, &gModCode, &gSvrName, &gErrorMsg, &gCO, &gBranch, &gAP, &gAPFrom, &gAPTo,
                       &gErrorComment, &gPendingLogMsg, &gHomeDir})
        s->clear();
    sfg_ResetParamFields(QString());

    gSQL.clear();
    gSQL2.clear();

    gIniFile.clear();
    for (QString *s : {&gRegFmt, &gCmnConnector, &gCmnHost, &gCmnUser, &gCmnPswd, &gCmnDBName, &gCmnAzure,
                       &gSvrCatCode, &gLocConnector, &gLocHost, &gLocUser, &gLocPswd, &gLocDBName, &gLocStandAlone,
                       &gLocAzure, &gKRVConnector, &gTillHost, &gTillUser, &gTillPswd, &gTillDBName,
                       &gTillAllowDBConnect, &gTillAzure, &gFixIP})
        s->clear();

    gOdbcDriver = QStringLiteral("FreeTDS");
    gEmbeddedBaseDir.clear();
    gEmbeddedClock = nullptr;

    gParameters.clear();
    gVatRates.clear();
    gAccessRules.clear();
    gRepAccessRules.clear();

    for (QString *s : {&gCOName, &gCOBusAdd1, &gCOBusAdd2, &gCOBusAdd3, &gCOBusAdd4, &gCOPostAdd1, &gCOPostAdd2,
                       &gCOPostAdd3, &gCOPostAdd4, &gCOPhone, &gCOFax, &gCOEMail, &gCORegNo, &gCOVatNo, &gCOWebSite,
                       &gCOBankName, &gCOBranchName, &gCOBranchCode, &gCOAccNo, &gCOAccName, &gBRName, &gBRBusAdd1,
                       &gBRBusAdd2, &gBRBusAdd3, &gBRBusAdd4, &gBRPostAdd1, &gBRPostAdd2, &gBRPostAdd3, &gBRPostAdd4,
                       &gBRPhone, &gBREMail, &gBRFax, &gBRWebSite, &gBRRegNo, &gBRVATNo, &gBROnline, &gBRType,
                       &gBRTrading, &gBRCategory, &gBRShortName, &gBRBankName, &gBRBranchName, &gBRBranchCode,
                       &gBRAccNo, &gBRAccName, &gBRStatusBarColor, &gStkCO, &gCrdCO, &gDebCO, &gGlgCO, &gPurCO,
                       &gVIPCO, &gStkBranch, &gCrdBranch, &gDebBranch, &gGlgBranch, &gPurBranch, &gVIPBranch,
                       &gCCYActive, &gCCY, &gCCYDesc, &gCCYSymbol, &gCCYCode1, &gCCYCOde2, &gCCYCode3, &gCCYCode4,
                       &gCCYCode5, &gGLSubAcc, &par_CO, &par_Branch})
        s->clear();
    for (int *i : {&gCCYNumCode, &gCostDecimal, &gGLAccLen, &gGLSubAccLen})
        *i = 0;
    gMainRefresh = false;
    for (TParamArray *array : {&gParam_CO, &gParam_Branch, &gParam_CRD, &gParam_STK, &gParam_DEB, &gParam_POS,
                               &gParam_PUR, &gParam_REP, &gParam_GSM, &gParam_UTL, &gParam_GLG, &gParam_COF,
                               &gParam_SYS, &gParam_TIL, &gParam_VIP})
        *array = TParamArray();
}
