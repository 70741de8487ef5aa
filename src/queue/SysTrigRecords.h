#pragma once

#include <QString>
#include <QtGlobal>

// Trigger records: the SVRTrig row a pass is processing, from which its job reads its keys and
// into which a failing job writes its reason (ReturnMsg) and a succeeding job its status. Each
// field is filled from the column of the same name; the values stay until the next row.

// Head-office pass: read by the download jobs.
inline qint64 sysb_RecID = 0;
inline QString sysb_Status;
inline QString sysb_CO;
inline QString sysb_Branch;
inline QString sysb_TxTp;
inline QString sysb_StockCode;
inline QString sysb_LinkCode;
inline QString sysb_Description1;
inline QString sysb_PriceCode;
inline QString sysb_Account;
inline QString sysb_SubAccount;
inline QString sysb_DocNo;
inline QString sysb_Text1;
inline QString sysb_Text2;
inline QString sysb_Text3;
inline QString sysb_ReturnMsg;
inline QString sysb_APIRequest;
inline QString sysb_APIResponse;
inline QString sysb_CreateDate;
inline QString sysb_CreateTime;

// Branch pass: read by the upload jobs.
inline qint64 sysh_RecID = 0;
inline QString sysh_Status;
inline QString sysh_CO;
inline QString sysh_Branch;
inline QString sysh_TxTp;
inline QString sysh_StockCode;
inline QString sysh_LinkCode;
inline QString sysh_Description1;
inline QString sysh_PriceCode;
inline QString sysh_Account;
inline QString sysh_SubAccount;
inline QString sysh_DocNo;
inline QString sysh_Text1;
inline QString sysh_Text2;
inline QString sysh_Text3;
inline QString sysh_ReturnMsg;
inline QString sysh_APIRequest;
inline QString sysh_APIResponse;
inline QString sysh_CreateDate;
inline QString sysh_CreateTime;
