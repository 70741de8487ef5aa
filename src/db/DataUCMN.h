#pragma once

#include "db/platform/Connection.h"
#include "db/platform/Query.h"
#include "db/platform/StatementBatch.h"

// The common database: the service list, program versions, the server clock.
class TcData {
public:
    TcData();

    Connection KorvaneCommon{QStringLiteral("KorvaneCommon")};
    TSqlBatch vcUpdSQL;  // the last batch sent by cmn_ExecSQL (its T-SQL text: vcUpdSQL.text())
    QString vcLastError; // the driver's message when the last cmn_ExecSQL failed, else empty
    Query vcLoadQuery1{QStringLiteral("vcLoadQuery1"), &KorvaneCommon};
    Query qryServices{QStringLiteral("qryServices"), &KorvaneCommon};
    Query vcQuery1{QStringLiteral("vcQuery1"), &KorvaneCommon};
    Query vcQuery2{QStringLiteral("vcQuery2"), &KorvaneCommon};
    Query vcQuery3{QStringLiteral("vcQuery3"), &KorvaneCommon};
    Query vcImages{QStringLiteral("vcImages"), &KorvaneCommon};
    Query vcUpdTemplate{QStringLiteral("vcUpdTemplate"), &KorvaneCommon};

    // Opens KorvaneCommon from the settings file's Common values. Throws DbError
    // "DataUCMN.CommonConnect - Failed to connect to database [<db>]. Reason: <driver message>".
    bool ConnectDB_Common();
    void CloseDB_Common();
    void Close_Query_Common();

    // Runs gSQL on the common database in one transaction, even when empty. On failure: rolled
    // back, "CMNSQLError.TXT" written, the reason kept in vcLastError, false; no box, gErrorMsg
    // untouched.
    bool cmn_ExecSQL();
};

inline TcData *cData = nullptr;
