#pragma once

#include "jobs/VipStatements.h"

#include <QString>
#include <QStringList>

// Column lists of the loyalty member, document and transaction tables as the member, document
// and redemption jobs write them: the insert column-list texts exactly as sent (blanks
// included), and the column orders they share; and the columns of the stock document that an
// item redemption carries.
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

// GSMVIPTxan as the document upload inserts it.
inline const QString TxanDocUp =
    QStringLiteral(
        "[CO], [SourceBranch], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], [Reference], [DrCr],  ") +
    QStringLiteral("[Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   ");

// POSVIPTxan as the document download inserts it.
inline const QString TxanDocDown =
    QStringLiteral("[CO], [SourceBranch], [VIPNo], [TranDate], [TxTp], [Details], [DocNo], ") +
    QStringLiteral("[Reference], [DrCr], [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   ");

// What a points redemption overwrites in a known transaction row: everything but VIPNo, TxTp and
// DocNo, the columns it is found by.
inline const QStringList TxanRedeemUpdate{
    QStringLiteral("CO"),        QStringLiteral("TranDate"),    QStringLiteral("Details"),
    QStringLiteral("Reference"), QStringLiteral("DrCr"),        QStringLiteral("Points"),
    QStringLiteral("DTODate"),   QStringLiteral("DTOTime"),     QStringLiteral("DTOUser"),
    QStringLiteral("DTOMacID"),  QStringLiteral("SourceBranch")};

// The five columns that find a document and its transaction rows.
inline const QStringList DocKey{QStringLiteral("VIPNo"), QStringLiteral("TxTp"), QStringLiteral("DocNo"),
                                QStringLiteral("CO"), QStringLiteral("SourceBranch")};

// What an update of a known document changes: everything but its key.
inline const QStringList DocUpdate =
    QStringList{QStringLiteral("TranDate")} + DocAmounts + QStringList{QStringLiteral("Points")};

// The stock document of an item redemption, copied column by column to head office: the columns
// in statement order, and which of them are read as whole numbers and as decimals (every other
// column, dates and times included, is text).
inline const QStringList DocHeaderColumns =
    QStringLiteral("CO Branch TxTp TillNo DocNo Account TranDate TranTime Name Address1 Address2 Address3 "
                   "Address4 Contact Telephone Fax VATNumber SalesRep Reference BaseType BaseRef "
                   "VATIndicator DocDiscount TotalVAT TotalExcl TotalIncl TotalTaxable TotalExempt "
                   "TotalCostExcl TotalCostIncl Profit AP WH PaymentDate Details Notes DeliveryMethod "
                   "DeliveryDate Dispatch Cash Cheques CreditCards Vouchers Transfers TenderAmount1 "
                   "TenderAmount2 TenderAmount3 TenderAmount4 Tendered TenderChange RoundingDown RoundingUp "
                   "DTODate DTOTime DTOUser DTOMacID CashUpnumber CashUpdate CashUptime UField1 UField2 "
                   "UField3 UField4 UnAllocated ReturnInvoice Deposit Paid Balance RefInv OrderBy "
                   "PurchaseOrder TermDays Status PrintCount SBO_TimeStamp DeliveryAddress1 DeliveryAddress2 "
                   "DeliveryAddress3 DeliveryAddress4 EODDate Supervisor SAPDocNo ServerStatus ServerDate "
                   "ServerTime DCurr D030 D060 D090 D120 D150 D180 DOver TotalLineDisc TotalRebAmnt Weight "
                   "Cases Pallets Dimensions DrCr DetailLines TotalDiscount FinalTotal ManProfit ManDiscount "
                   "ManVAT ManTotal Version ScanUser ScanDate ScanTime SourceBranch InUse CellPhone "
                   "DocDiscVAT DropSafe DispatchBranch OnlineAccount Wallets LoyaltyPnts LicenseNo "
                   "LicenseExpDate CashierID ExportDoc Transport CCYSale RegNo PelkoDiscExcl PelkoDiscIncl "
                   "PelkoDiscVAT InUsePick DocOrigin DocOriginRef EMail")
        .split(QLatin1Char(' '));

inline const TVipColumnKinds DocHeaderKinds{
    QStringLiteral("AP CashUpnumber TermDays PrintCount DetailLines LoyaltyPnts").split(QLatin1Char(' ')),
    QStringLiteral("DocDiscount TotalVAT TotalExcl TotalIncl TotalTaxable TotalExempt TotalCostExcl "
                   "TotalCostIncl Profit Cash Cheques CreditCards Vouchers Transfers TenderAmount1 "
                   "TenderAmount2 TenderAmount3 TenderAmount4 Tendered TenderChange RoundingDown RoundingUp "
                   "Deposit Paid Balance DCurr D030 D060 D090 D120 D150 D180 DOver TotalLineDisc "
                   "TotalRebAmnt Weight Cases Pallets Dimensions TotalDiscount FinalTotal ManProfit "
                   "ManDiscount ManVAT ManTotal DocDiscVAT DropSafe Wallets Transport PelkoDiscExcl "
                   "PelkoDiscIncl PelkoDiscVAT")
        .split(QLatin1Char(' '))};

inline const QStringList DocDetailsColumns =
    QStringLiteral("CO Branch TxTp TillNo DocNo Account TranDate LineNo StockCode LinkCode Description1 "
                   "Description2 Quantity Price PriceExcl PriceIncl DiscountType DiscountValue LineDiscount "
                   "LineVAT LineTotal LineTotalExcl LineTotalIncl LinkQty VATCode VATRate VATIndicator "
                   "CostExcl CostIncl TotalCostExcl TotalCostIncl Profit Wh SalesRep Dept SubDept Units "
                   "Weight StockType AP Text1 Text2 PriceCode Promotion PromotionType PromotionCode "
                   "AuthoriseCode PackSize SerialTrack SerialCount OldPrice SqmBox TileSize TileGrade "
                   "NoOfBox Cases Palettes DispatchQty DispatchReturns DispatchBalance Status BaseType "
                   "BaseRef BaseLine RebAmnt FreeLineInd CreditNoteReason BarCode EODDate Supervisor "
                   "SapDocNo QtyInvoice QtyReturned QtyBalance BaseDocAmnt BaseDocBal BasePayamnt "
                   "BasePayDisc Dimensions DrCr TotalDiscount FinalTotal ManProfit ManDiscount ManVAT "
                   "ManTotal Onhand AvgWeekSale AvgCostExcl AvgCostIncl Supervisor2 RebAvgAmnt Variant "
                   "SourceBranch BasePrice BasePriceCode PriceChange SaleGroup ManQty ManPrice "
                   "DispatchBranch DispatchBox SplitCode SplitQty SplitUnits SplitPriceExcl SplitPriceIncl "
                   "LoyaltyPnts PickQty PickBox SizeItem SizeCode FabricItem DelMthd CCYCode CCYRateDate "
                   "CCYRate CCYPriceExcl CCYPriceIncl CCYTotalExcl CCYTotalIncl CCYTax Text3 Text4 "
                   "ImportTxTp ImportDocNo ImportRecID DispatchID PelkoDiscExcl PelkoDiscIncl LineNotes "
                   "DispatchItem PORequest POReqNo POReqQty EMail")
        .split(QLatin1Char(' '));

inline const TVipColumnKinds DocDetailsKinds{
    QStringLiteral("LineNo Units AP SerialCount NoOfBox BaseLine DispatchBox SplitCode SplitQty SplitUnits "
                   "LoyaltyPnts PickBox ImportRecID DispatchID POReqNo")
        .split(QLatin1Char(' ')),
    QStringLiteral("Quantity Price PriceExcl PriceIncl DiscountValue LineDiscount LineVAT LineTotal "
                   "LineTotalExcl LineTotalIncl LinkQty VATRate CostExcl CostIncl TotalCostExcl "
                   "TotalCostIncl Profit Weight OldPrice SqmBox Cases Palettes DispatchQty DispatchReturns "
                   "DispatchBalance RebAmnt QtyInvoice QtyReturned QtyBalance BaseDocAmnt BaseDocBal "
                   "BasePayamnt BasePayDisc Dimensions TotalDiscount FinalTotal ManProfit ManDiscount ManVAT "
                   "ManTotal Onhand AvgWeekSale AvgCostExcl AvgCostIncl RebAvgAmnt BasePrice ManQty ManPrice "
                   "SplitPriceExcl SplitPriceIncl PickQty CCYRate CCYPriceExcl CCYPriceIncl CCYTotalExcl "
                   "CCYTotalIncl CCYTax PelkoDiscExcl PelkoDiscIncl POReqQty")
        .split(QLatin1Char(' '))};

// GSMVIPDocs / POSVIPDocs as the item redemptions insert it (TranTime last).
inline const QString DocsRedeem =
    QStringLiteral("[CO], [VIPNo], [SourceBranch], [TxTp], [DocNo], [TranDate], [TotCostExcl],  ") +
    QStringLiteral("[TotCostIncl], [DocTotalExcl], [DocTotalIncl], [Profit], [GP], [HouseExcl],  ") +
    QStringLiteral("[HouseIncl], [HouseCostExcl], [HouseCostIncl], [HouseProfit], [HouseGP],  ") +
    QStringLiteral("[Points], [TranTime]   ");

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
