#pragma once

#include "jobs/VipStatements.h"

#include <QString>
#include <QStringList>

// Column lists of the loyalty member, document and transaction tables as the member, document
// and redemption jobs write them: the insert column-list texts exactly as sent (blanks
// included), and the column orders they share.
namespace VipColumns {

// How these tables' rows are read: member numbers and points as whole numbers, the document
// figures as decimals, everything else as text.
inline const QStringList DocAmounts{
    QStringLiteral("TotCostExcl"),   QStringLiteral("TotCostIncl"), QStringLiteral("DocTotalExcl"),
    QStringLiteral("DocTotalIncl"),  QStringLiteral("Profit"),      QStringLiteral("GP"),
    QStringLiteral("HouseExcl"),     QStringLiteral("HouseIncl"),   QStringLiteral("HouseCostExcl"),
    QStringLiteral("HouseCostIncl"), QStringLiteral("HouseProfit"), QStringLiteral("HouseGP")};
inline const TVipColumnKinds Kinds{{QStringLiteral("VIPNo"), QStringLiteral("Points")}, DocAmounts};

// GSMVIPMembers as the uploads insert it.
inline const QString MembersUp =
    QStringLiteral("[CO], [VIPNo], [SourceBranch], [VIPCardNo], [Name], [Title], [Address1], [Address2],  ") +
    QStringLiteral("[Address3], [Address4], [PostCode], [CellNo], [Telephone], [EMail], [DateJoined],  ") +
    QStringLiteral(
        "[BirthDate], [IDNo], [Gender], [Status], [VIPPackCode], [VIPGradeCode], [VendorCardNo],  ") +
    QStringLiteral("[DEBAccount], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   ");

// POSVIPMembers as the downloads insert it (VendorCardNo last).
inline const QString MembersDown =
    QStringLiteral("[CO], [VIPNo], [SourceBranch], [VIPCardNo], [Name], [Title], [Address1], [Address2],  ") +
    QStringLiteral("[Address3], [Address4], [PostCode], [CellNo], [Telephone], [EMail], [DateJoined],  ") +
    QStringLiteral("[BirthDate], [IDNo], [Gender], [Status], [VIPPackCode], [VIPGradeCode],  ") +
    QStringLiteral("[DEBAccount], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [VendorCardNo]   ");

inline const QString MemCats =
    QStringLiteral("[CO], [VIPNo], [VIPCatCode], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   ");

inline const QString MemCards =
    QStringLiteral("[CO], [VIPNo], [OldCardNo], [NewCardNo], [SourceBranch], [DTODate], [DTOTime],  ") +
    QStringLiteral("[DTOUser], [DTOMacID]   ");

inline const QString Docs =
    QStringLiteral(
        "[CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], [TotCostExcl], [TotCostIncl],  ") +
    QStringLiteral(
        "[DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl], [HouseIncl], [HouseCostExcl],  ") +
    QStringLiteral("[HouseCostIncl], [HouseProfit], [HouseGP], [Points]   ");

inline const QString Txan =
    QStringLiteral("[CO], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], [Reference], [DrCr],  ") +
    QStringLiteral("[Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [SourceBranch]   ");

// The five columns that find a document and its transaction rows.
inline const QStringList DocKey{QStringLiteral("VIPNo"), QStringLiteral("TxTp"), QStringLiteral("DocNo"),
                                QStringLiteral("CO"), QStringLiteral("SourceBranch")};

// What an update of a known document changes: everything but its key.
inline const QStringList DocUpdate =
    QStringList{QStringLiteral("TranDate")} + DocAmounts + QStringList{QStringLiteral("Points")};

// The change stamp every member, category, card and transaction row carries.
inline const QStringList Stamp{QStringLiteral("DTODate"), QStringLiteral("DTOTime"),
                               QStringLiteral("DTOUser"), QStringLiteral("DTOMacID")};

// What an upload overwrites in a known head-office member: every column but CO, VIPNo and
// SourceBranch.
inline const QStringList MemberUpdateUp =
    QStringList{QStringLiteral("VIPCardNo"),    QStringLiteral("Name"),        QStringLiteral("Title"),
                QStringLiteral("Address1"),     QStringLiteral("Address2"),    QStringLiteral("Address3"),
                QStringLiteral("Address4"),     QStringLiteral("PostCode"),    QStringLiteral("CellNo"),
                QStringLiteral("Telephone"),    QStringLiteral("EMail"),       QStringLiteral("DateJoined"),
                QStringLiteral("BirthDate"),    QStringLiteral("IDNo"),        QStringLiteral("Gender"),
                QStringLiteral("Status"),       QStringLiteral("VIPPackCode"), QStringLiteral("VIPGradeCode"),
                QStringLiteral("VendorCardNo"), QStringLiteral("DEBAccount")} +
    Stamp;

// What a download overwrites in a known branch member: every column but CO, VIPNo and
// SourceBranch, VendorCardNo last.
inline const QStringList MemberUpdateDown =
    QStringList{QStringLiteral("VIPCardNo"), QStringLiteral("Name"),        QStringLiteral("Title"),
                QStringLiteral("Address1"),  QStringLiteral("Address2"),    QStringLiteral("Address3"),
                QStringLiteral("Address4"),  QStringLiteral("PostCode"),    QStringLiteral("CellNo"),
                QStringLiteral("Telephone"), QStringLiteral("EMail"),       QStringLiteral("DateJoined"),
                QStringLiteral("BirthDate"), QStringLiteral("IDNo"),        QStringLiteral("Gender"),
                QStringLiteral("Status"),    QStringLiteral("VIPPackCode"), QStringLiteral("VIPGradeCode"),
                QStringLiteral("DEBAccount")} +
    Stamp + QStringList{QStringLiteral("VendorCardNo")};

// What a download changes in a known branch transaction: everything but its key.
inline const QStringList TxanUpdateDown =
    QStringList{QStringLiteral("TranDate"), QStringLiteral("Details"), QStringLiteral("Reference"),
                QStringLiteral("DrCr"), QStringLiteral("Points")} +
    Stamp;

} // namespace VipColumns
