#include "support/ProcessState.h"

#include "app/CloseRequest.h"
#include "common/SysFuncGlobal.h"
#include "context/SysDataModel.h"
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

    for (QString *s : {&gAppType, &gAppName, &gAppActive, &gStoreURL, &gOAuthConsumerKey, &gOAuthConsumerSecret,
                       &gFileURL, &gFileLocation, &gFTPHost, &gFTPUsername, &gFTPPassword})
        s->clear();
    gAppID = 0;
    gFTPPort = 0;
    gCloseRequested = false;

    gParameters.clear();
    gVatRates.clear();
    gAccessRules.clear();
    gRepAccessRules.clear();
}
