#pragma once

#include <QString>

// The one form of every loyalty job's messages: "[" + the trigger's type + "] - " + a text. A job
// of the head-office queue (a download) names sysb_TxTp and leaves its reason in sysb_ReturnMsg;
// a job of the branch queue (an upload) names sysh_TxTp and sysh_ReturnMsg.

// "[" + sysb_TxTp + "] - " + xText.
QString vip_DownMessage(const QString &xText);

// Puts vip_DownMessage(xText) in sysb_ReturnMsg, logs it (lmtInformation, ldNone) and returns false.
bool vip_DownFail(const QString &xText);

// "[" + sysh_TxTp + "] - " + xText.
QString vip_UpMessage(const QString &xText);

// Puts vip_UpMessage(xText) in sysh_ReturnMsg, logs it (lmtInformation, ldNone) and returns false.
bool vip_UpFail(const QString &xText);

// Logs xText as it is (lmtInformation, ldNone).
void vip_Note(const QString &xText);
