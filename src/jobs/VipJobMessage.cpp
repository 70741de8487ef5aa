/*
 * Builds a job's tagged message and, on failure, stores and logs that same text. The down and up
 * functions differ only in the queue variables they use, which are read at each call.
 */
#include "jobs/VipJobMessage.h"

#include "base/SysServerUtils.h"
#include "queue/SysTrigRecords.h"

namespace {

QString tagged(const QString &xTxTp, const QString &xText) {
    return QLatin1Char('[') + xTxTp + QStringLiteral("] - ") + xText;
}

// The constant false lets a job fail and leave in one return statement.
bool fail(QString &xReturnMsg, const QString &xMessage) {
    xReturnMsg = xMessage;
    vip_Note(xMessage);
    return false;
}

} // namespace

QString vip_DownMessage(const QString &xText) {
    return tagged(sysb_TxTp, xText);
}

bool vip_DownFail(const QString &xText) {
    return fail(sysb_ReturnMsg, vip_DownMessage(xText));
}

QString vip_UpMessage(const QString &xText) {
    return tagged(sysh_TxTp, xText);
}

bool vip_UpFail(const QString &xText) {
    return fail(sysh_ReturnMsg, vip_UpMessage(xText));
}

void vip_Note(const QString &xText) {
    syss_WriteMemo(xText, lmtInformation, ldNone);
}
