/*
 * Gathers an error's details with the global comment, pending log text and version into one
 * content object, shows it modally, then clears the error globals for the next error.
 */
#include "db/CMN001.h"

#include "base/SysGlobals.h"
#include "base/UiHost.h"

void sfg_ErrorDlg(const QString &xErrorNo, const QString &xMessage, const QString &xPrgName,
                  const QString &xRoutine) {
    sfg_ResetParamFields(QString());
    ErrorDialogContent content;
    content.errorNo = xErrorNo;
    content.message = QStringLiteral("\r") + xMessage;
    content.routine = xRoutine;
    content.prgName = xPrgName;
    content.versionPanel = QStringLiteral("Version : ") + gVersion;
    content.comment = gErrorComment.isEmpty() ? QString() : QStringLiteral("\r") + gErrorComment;
    if (!gPendingLogMsg.trimmed().isEmpty()) {
        content.logMessage = gPendingLogMsg;
        gPendingLogMsg.clear();
    }
    uiHost().showErrorDialog(content);
    // xMessage may refer to gErrorMsg itself, so this waits until the content has been built.
    gErrorMsg.clear();
    gErrorComment.clear();
    uiHost().processMessages();
}
