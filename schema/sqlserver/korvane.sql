-- Store database and head-office database. Both hold the same tables.
-- Every table carries RecID, assigned by the database in insertion order.

-- Company record read at login.
CREATE TABLE [dbo].[SysCompany] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [COName] NVARCHAR(100) NULL,
  [COBusAddress1] NVARCHAR(100) NULL,
  [COBusAddress2] NVARCHAR(100) NULL,
  [COBusAddress3] NVARCHAR(100) NULL,
  [COBusAddress4] NVARCHAR(100) NULL,
  [COPostAddress1] NVARCHAR(100) NULL,
  [COPostAddress2] NVARCHAR(100) NULL,
  [COPostAddress3] NVARCHAR(100) NULL,
  [COPostAddress4] NVARCHAR(100) NULL,
  [COPhone] NVARCHAR(30) NULL,
  [COFax] NVARCHAR(30) NULL,
  [COEMail] NVARCHAR(100) NULL,
  [CORegNo] NVARCHAR(30) NULL,
  [COVatNo] NVARCHAR(30) NULL,
  [COWebSite] NVARCHAR(100) NULL,
  [COBankName] NVARCHAR(60) NULL,
  [COBranchName] NVARCHAR(60) NULL,
  [COBranchCode] NVARCHAR(20) NULL,
  [COAccNo] NVARCHAR(30) NULL,
  [COAccName] NVARCHAR(100) NULL
);
GO
CREATE UNIQUE INDEX [UX_SysCompany_CO] ON [dbo].[SysCompany] ([CO]);
GO

-- Branch record read at login.
CREATE TABLE [dbo].[SysBranch] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [BRName] NVARCHAR(100) NULL,
  [BRBusAddress1] NVARCHAR(100) NULL,
  [BRBusAddress2] NVARCHAR(100) NULL,
  [BRBusAddress3] NVARCHAR(100) NULL,
  [BRBusAddress4] NVARCHAR(100) NULL,
  [BRPostAddress1] NVARCHAR(100) NULL,
  [BRPostAddress2] NVARCHAR(100) NULL,
  [BRPostAddress3] NVARCHAR(100) NULL,
  [BRPostAddress4] NVARCHAR(100) NULL,
  [BRTel] NVARCHAR(30) NULL,
  [BREmail] NVARCHAR(100) NULL,
  [BRFax] NVARCHAR(30) NULL,
  [BRWebSite] NVARCHAR(100) NULL,
  [BRRegNo] NVARCHAR(30) NULL,
  [BRVATNo] NVARCHAR(30) NULL,
  [Online] NVARCHAR(10) NULL,
  [BranchType] NVARCHAR(10) NULL,
  [TradingBranch] NVARCHAR(10) NULL,
  [BranchCategory] NVARCHAR(20) NULL,
  [ShortName] NVARCHAR(30) NULL,
  [BRBankName] NVARCHAR(60) NULL,
  [BRBranchName] NVARCHAR(60) NULL,
  [BRBranchCode] NVARCHAR(20) NULL,
  [BRAccNo] NVARCHAR(30) NULL,
  [BRAccName] NVARCHAR(100) NULL,
  [BRStatusBarColor] NVARCHAR(20) NULL
);
GO
CREATE UNIQUE INDEX [UX_SysBranch_CO_Branch] ON [dbo].[SysBranch] ([CO], [Branch]);
GO

-- Branch whose data each module shares.
CREATE TABLE [dbo].[SysBRShare] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [SHSTK] NVARCHAR(10) NULL,
  [SHCRD] NVARCHAR(10) NULL,
  [SHDEB] NVARCHAR(10) NULL,
  [SHGLG] NVARCHAR(10) NULL,
  [SHPUR] NVARCHAR(10) NULL,
  [SHVIP] NVARCHAR(10) NULL
);
GO
CREATE UNIQUE INDEX [UX_SysBRShare_CO_Branch] ON [dbo].[SysBRShare] ([CO], [Branch]);
GO

-- Bank accounts of the company.
CREATE TABLE [dbo].[GLGBankMaster] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [BankCode] NVARCHAR(20) NULL,
  [BankName] NVARCHAR(60) NULL,
  [BranchCode] NVARCHAR(20) NULL,
  [BankAccNo] NVARCHAR(30) NULL
);
GO
CREATE UNIQUE INDEX [UX_GLGBankMaster_CO_BankCode] ON [dbo].[GLGBankMaster] ([CO], [BankCode]);
GO

-- Currencies.
CREATE TABLE [dbo].[SysCurrencyMst] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CCYCode] NVARCHAR(10) NULL,
  [CCYName] NVARCHAR(60) NULL,
  [CCYSymbol] NVARCHAR(10) NULL,
  [CCYNumCode] INT NULL
);
GO
CREATE UNIQUE INDEX [UX_SysCurrencyMst_CCYCode] ON [dbo].[SysCurrencyMst] ([CCYCode]);
GO

-- Accounting periods.
CREATE TABLE [dbo].[SysAP] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [AP] INT NULL,
  [FromDate] NVARCHAR(10) NULL,
  [ToDate] NVARCHAR(10) NULL,
  [APActive] NVARCHAR(10) NULL,
  [APOpen] NVARCHAR(10) NULL
);
GO
CREATE INDEX [IX_SysAP_CO_FromDate_ToDate] ON [dbo].[SysAP] ([CO], [FromDate], [ToDate]);
GO

-- Stored parameter values per company, branch, module and user.
CREATE TABLE [dbo].[SYSParameter] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [ModCode] NVARCHAR(10) NULL,
  [UserCode] NVARCHAR(20) NULL,
  [ParamNo] INT NULL,
  [ParamValue] NVARCHAR(255) NULL
);
GO
CREATE INDEX [IX_SYSParameter_CO_Branch_ModCode] ON [dbo].[SYSParameter] ([CO], [Branch], [ModCode]);
GO

-- Parameter values per user group.
CREATE TABLE [dbo].[SYSGrpParam] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [UserGroup] NVARCHAR(20) NULL,
  [ParamNo] INT NULL,
  [ParamValue] NVARCHAR(255) NULL
);
GO
CREATE INDEX [IX_SYSGrpParam_CO_UserGroup] ON [dbo].[SYSGrpParam] ([CO], [UserGroup]);
GO

-- Tax rates.
CREATE TABLE [dbo].[SysTax] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [SeqNo] INT NULL,
  [TaxCode] NVARCHAR(10) NULL,
  [TaxDesc] NVARCHAR(100) NULL,
  [TaxRate] DECIMAL(18,6) NULL,
  [FromDate] NVARCHAR(10) NULL,
  [ToDate] NVARCHAR(10) NULL
);
GO

-- Access settings per user group.
CREATE TABLE [dbo].[SYSGrpAccess] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [UserGroup] NVARCHAR(20) NULL,
  [ModCode] NVARCHAR(10) NULL,
  [AccessNo] INT NULL,
  [Options] NVARCHAR(100) NULL
);
GO
CREATE INDEX [IX_SYSGrpAccess_CO_UserGroup] ON [dbo].[SYSGrpAccess] ([CO], [UserGroup]);
GO

-- Access settings per user and branch.
CREATE TABLE [dbo].[SYSUserAccess] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [UserCode] NVARCHAR(20) NULL,
  [ModCode] NVARCHAR(10) NULL,
  [AccessNo] INT NULL,
  [Options] NVARCHAR(100) NULL
);
GO
CREATE INDEX [IX_SYSUserAccess_CO_Branch_UserCode] ON [dbo].[SYSUserAccess] ([CO], [Branch], [UserCode]);
GO

-- Report access levels. No key: the loader reports a repeated level itself.
CREATE TABLE [dbo].[SysRepAccessLevel] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [AccessLevel] INT NULL,
  [Description] NVARCHAR(100) NULL
);
GO

-- Report levels allowed per user group.
CREATE TABLE [dbo].[SYSGrpRepAccess] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [UserGroup] NVARCHAR(20) NULL,
  [AccessLevel] INT NULL
);
GO

-- Report levels per user, 1 = allowed.
CREATE TABLE [dbo].[SYSUserRepAccess] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [UserCode] NVARCHAR(20) NULL,
  [AccessLevel] INT NULL,
  [AllowAccess] INT NULL
);
GO

-- Trigger queue, in every store database and at head office.
CREATE TABLE [dbo].[SVRTrig] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [Status] NVARCHAR(1) NULL,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [StockCode] NVARCHAR(30) NULL,
  [LinkCode] NVARCHAR(30) NULL,
  [Description1] NVARCHAR(100) NULL,
  [PriceCode] NVARCHAR(20) NULL,
  [Account] NVARCHAR(20) NULL,
  [SubAccount] NVARCHAR(20) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [Text1] NVARCHAR(100) NULL,
  [Text2] NVARCHAR(100) NULL,
  [Text3] NVARCHAR(100) NULL,
  [CreateDate] NVARCHAR(10) NULL,
  [CreateTime] NVARCHAR(8) NULL,
  [CreateUser] NVARCHAR(20) NULL,
  [CreateMacID] NVARCHAR(50) NULL,
  [ProcessDate] NVARCHAR(10) NULL,
  [ProcessTime] NVARCHAR(8) NULL,
  [ProcessUser] NVARCHAR(20) NULL,
  [ProcessMacID] NVARCHAR(50) NULL,
  [ReturnMsg] NVARCHAR(255) NULL,
  [SAPRetnCode] NVARCHAR(20) NULL,
  [SAPRetnMsg] NVARCHAR(255) NULL,
  [SAPKey] NVARCHAR(50) NULL,
  [APIRequest] NVARCHAR(MAX) NULL,
  [APIResponse] NVARCHAR(MAX) NULL
);
GO
CREATE INDEX [IX_SVRTrig_CO_Branch_Status] ON [dbo].[SVRTrig] ([CO], [Branch], [Status]);
GO
-- A store's upload looks its fan-out up by SAPKey before writing it, so that a run again writes none.
CREATE INDEX [IX_SVRTrig_SAPKey] ON [dbo].[SVRTrig] ([SAPKey]);
GO
-- The purge of old processed triggers seeks its rows by status and processing date.
CREATE INDEX [IX_SVRTrig_Purge] ON [dbo].[SVRTrig] ([CO], [Branch], [Status], [ProcessDate]);
GO

-- Loyalty stores, copied from head office. The fan-out reads it.
CREATE TABLE [dbo].[POSVIPStores] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [COName] NVARCHAR(100) NULL,
  [Branch] NVARCHAR(10) NULL,
  [BRName] NVARCHAR(100) NULL,
  [Status] NVARCHAR(1) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPStores_CO_Branch] ON [dbo].[POSVIPStores] ([CO], [Branch]);
GO

-- Loyalty stores as head office keeps them.
CREATE TABLE [dbo].[GSMVIPStores] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [COName] NVARCHAR(100) NULL,
  [Branch] NVARCHAR(10) NULL,
  [BRName] NVARCHAR(100) NULL,
  [Status] NVARCHAR(1) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPStores_CO_Branch] ON [dbo].[GSMVIPStores] ([CO], [Branch]);
GO

-- Loyalty members.
CREATE TABLE [dbo].[POSVIPMembers] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [VIPCardNo] NVARCHAR(30) NULL,
  [Name] NVARCHAR(100) NULL,
  [Title] NVARCHAR(20) NULL,
  [Address1] NVARCHAR(100) NULL,
  [Address2] NVARCHAR(100) NULL,
  [Address3] NVARCHAR(100) NULL,
  [Address4] NVARCHAR(100) NULL,
  [PostCode] NVARCHAR(10) NULL,
  [CellNo] NVARCHAR(30) NULL,
  [Telephone] NVARCHAR(30) NULL,
  [EMail] NVARCHAR(100) NULL,
  [DateJoined] NVARCHAR(10) NULL,
  [BirthDate] NVARCHAR(10) NULL,
  [IDNo] NVARCHAR(30) NULL,
  [Gender] NVARCHAR(10) NULL,
  [Status] NVARCHAR(10) NULL,
  [VIPPackCode] NVARCHAR(20) NULL,
  [VIPGradeCode] NVARCHAR(20) NULL,
  [VendorCardNo] NVARCHAR(30) NULL,
  [DEBAccount] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPMembers_VIPNo] ON [dbo].[POSVIPMembers] ([VIPNo]);
GO

-- Categories of a member.
CREATE TABLE [dbo].[POSVIPMemCats] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [VIPCatCode] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_POSVIPMemCats_VIPNo_VIPCatCode] ON [dbo].[POSVIPMemCats] ([VIPNo], [VIPCatCode]);
GO

-- Card history of a member.
CREATE TABLE [dbo].[POSVIPMemCards] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [OldCardNo] NVARCHAR(30) NULL,
  [NewCardNo] NVARCHAR(30) NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_POSVIPMemCards_VIPNo_OldCardNo] ON [dbo].[POSVIPMemCards] ([VIPNo], [OldCardNo]);
GO

-- Loyalty members.
CREATE TABLE [dbo].[GSMVIPMembers] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [VIPCardNo] NVARCHAR(30) NULL,
  [Name] NVARCHAR(100) NULL,
  [Title] NVARCHAR(20) NULL,
  [Address1] NVARCHAR(100) NULL,
  [Address2] NVARCHAR(100) NULL,
  [Address3] NVARCHAR(100) NULL,
  [Address4] NVARCHAR(100) NULL,
  [PostCode] NVARCHAR(10) NULL,
  [CellNo] NVARCHAR(30) NULL,
  [Telephone] NVARCHAR(30) NULL,
  [EMail] NVARCHAR(100) NULL,
  [DateJoined] NVARCHAR(10) NULL,
  [BirthDate] NVARCHAR(10) NULL,
  [IDNo] NVARCHAR(30) NULL,
  [Gender] NVARCHAR(10) NULL,
  [Status] NVARCHAR(10) NULL,
  [VIPPackCode] NVARCHAR(20) NULL,
  [VIPGradeCode] NVARCHAR(20) NULL,
  [VendorCardNo] NVARCHAR(30) NULL,
  [DEBAccount] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPMembers_VIPNo] ON [dbo].[GSMVIPMembers] ([VIPNo]);
GO

-- Categories of a member.
CREATE TABLE [dbo].[GSMVIPMemCats] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [VIPCatCode] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_GSMVIPMemCats_VIPNo_VIPCatCode] ON [dbo].[GSMVIPMemCats] ([VIPNo], [VIPCatCode]);
GO

-- Card history of a member.
CREATE TABLE [dbo].[GSMVIPMemCards] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [OldCardNo] NVARCHAR(30) NULL,
  [NewCardNo] NVARCHAR(30) NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_GSMVIPMemCards_VIPNo_OldCardNo] ON [dbo].[GSMVIPMemCards] ([VIPNo], [OldCardNo]);
GO

-- Loyalty document summaries. No unique key: jobs take the first of several matching rows.
CREATE TABLE [dbo].[POSVIPDocs] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [TranDate] NVARCHAR(10) NULL,
  [TotCostExcl] DECIMAL(18,4) NULL,
  [TotCostIncl] DECIMAL(18,4) NULL,
  [DocTotalExcl] DECIMAL(18,4) NULL,
  [DocTotalIncl] DECIMAL(18,4) NULL,
  [Profit] DECIMAL(18,4) NULL,
  [GP] DECIMAL(18,4) NULL,
  [HouseExcl] DECIMAL(18,4) NULL,
  [HouseIncl] DECIMAL(18,4) NULL,
  [HouseCostExcl] DECIMAL(18,4) NULL,
  [HouseCostIncl] DECIMAL(18,4) NULL,
  [HouseProfit] DECIMAL(18,4) NULL,
  [HouseGP] DECIMAL(18,4) NULL,
  [Points] INT NULL,
  [TranTime] NVARCHAR(8) NULL
);
GO
CREATE INDEX [IX_POSVIPDocs_VIPNo_TxTp_DocNo_CO_SourceBranch] ON [dbo].[POSVIPDocs] ([VIPNo], [TxTp], [DocNo], [CO], [SourceBranch]);
GO

-- Points transactions of the loyalty documents. No unique key, as for the documents.
CREATE TABLE [dbo].[POSVIPTxan] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [TranDate] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [Details] NVARCHAR(255) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [Reference] NVARCHAR(60) NULL,
  [DrCr] NVARCHAR(10) NULL,
  [Points] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL,
  [SourceBranch] NVARCHAR(10) NULL
);
GO
CREATE INDEX [IX_POSVIPTxan_VIPNo_TxTp_DocNo_CO_SourceBranch] ON [dbo].[POSVIPTxan] ([VIPNo], [TxTp], [DocNo], [CO], [SourceBranch]);
GO

-- Loyalty document summaries. No unique key: jobs take the first of several matching rows.
CREATE TABLE [dbo].[GSMVIPDocs] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [TranDate] NVARCHAR(10) NULL,
  [TotCostExcl] DECIMAL(18,4) NULL,
  [TotCostIncl] DECIMAL(18,4) NULL,
  [DocTotalExcl] DECIMAL(18,4) NULL,
  [DocTotalIncl] DECIMAL(18,4) NULL,
  [Profit] DECIMAL(18,4) NULL,
  [GP] DECIMAL(18,4) NULL,
  [HouseExcl] DECIMAL(18,4) NULL,
  [HouseIncl] DECIMAL(18,4) NULL,
  [HouseCostExcl] DECIMAL(18,4) NULL,
  [HouseCostIncl] DECIMAL(18,4) NULL,
  [HouseProfit] DECIMAL(18,4) NULL,
  [HouseGP] DECIMAL(18,4) NULL,
  [Points] INT NULL,
  [TranTime] NVARCHAR(8) NULL
);
GO
CREATE INDEX [IX_GSMVIPDocs_VIPNo_TxTp_DocNo_CO_SourceBranch] ON [dbo].[GSMVIPDocs] ([VIPNo], [TxTp], [DocNo], [CO], [SourceBranch]);
GO

-- Points transactions of the loyalty documents. No unique key, as for the documents.
CREATE TABLE [dbo].[GSMVIPTxan] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPNo] INT NULL,
  [TranDate] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [Details] NVARCHAR(255) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [Reference] NVARCHAR(60) NULL,
  [DrCr] NVARCHAR(10) NULL,
  [Points] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL,
  [SourceBranch] NVARCHAR(10) NULL
);
GO
CREATE INDEX [IX_GSMVIPTxan_VIPNo_TxTp_DocNo_CO_SourceBranch] ON [dbo].[GSMVIPTxan] ([VIPNo], [TxTp], [DocNo], [CO], [SourceBranch]);
GO

-- Loyalty card types.
CREATE TABLE [dbo].[POSVIPCardTypes] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [CardType] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [VIPContCode] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPCardTypes_CO_CardType] ON [dbo].[POSVIPCardTypes] ([CO], [CardType]);
GO

-- Member categories.
CREATE TABLE [dbo].[POSVIPCategory] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPCatCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPCategory_CO_VIPCatCode] ON [dbo].[POSVIPCategory] ([CO], [VIPCatCode]);
GO

-- Loyalty contracts.
CREATE TABLE [dbo].[POSVIPContracts] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPContCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [DeviceName] NVARCHAR(60) NULL,
  [ContractRate] DECIMAL(18,6) NULL,
  [ContractTerm] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPContracts_CO_VIPContCode] ON [dbo].[POSVIPContracts] ([CO], [VIPContCode]);
GO

-- Loyalty packages.
CREATE TABLE [dbo].[POSVIPPackage] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPPackCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [CardType] NVARCHAR(20) NULL,
  [CardCharge] DECIMAL(18,4) NULL,
  [RewardMthd] NVARCHAR(20) NULL,
  [VIPContCode] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPPackage_CO_VIPPackCode] ON [dbo].[POSVIPPackage] ([CO], [VIPPackCode]);
GO

-- Loyalty card types.
CREATE TABLE [dbo].[GSMVIPCardTypes] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [CardType] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [VIPContCode] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPCardTypes_CO_CardType] ON [dbo].[GSMVIPCardTypes] ([CO], [CardType]);
GO

-- Member categories.
CREATE TABLE [dbo].[GSMVIPCategory] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPCatCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPCategory_CO_VIPCatCode] ON [dbo].[GSMVIPCategory] ([CO], [VIPCatCode]);
GO

-- Loyalty contracts.
CREATE TABLE [dbo].[GSMVIPContracts] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPContCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [DeviceName] NVARCHAR(60) NULL,
  [ContractRate] DECIMAL(18,6) NULL,
  [ContractTerm] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPContracts_CO_VIPContCode] ON [dbo].[GSMVIPContracts] ([CO], [VIPContCode]);
GO

-- Loyalty packages.
CREATE TABLE [dbo].[GSMVIPPackage] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [VIPPackCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [CardType] NVARCHAR(20) NULL,
  [CardCharge] DECIMAL(18,4) NULL,
  [RewardMthd] NVARCHAR(20) NULL,
  [VIPContCode] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPPackage_CO_VIPPackCode] ON [dbo].[GSMVIPPackage] ([CO], [VIPPackCode]);
GO

-- Progress levels, copied from head office.
CREATE TABLE [dbo].[POSVIPProgress] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Code] NVARCHAR(10) NULL,
  [Description] NVARCHAR(50) NULL,
  [Level] INT NULL,
  [MaxLevel] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(10) NULL,
  [DTOMacID] NVARCHAR(20) NULL,
  [SeqNo] INT NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPProgress_CO_Code] ON [dbo].[POSVIPProgress] ([CO], [Code]);
GO

-- Progress sub-levels, copied from head office.
CREATE TABLE [dbo].[POSVIPProgressSub] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Code] NVARCHAR(10) NULL,
  [SubCode] NVARCHAR(10) NULL,
  [Description] NVARCHAR(50) NULL,
  [Level] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(10) NULL,
  [DTOMacID] NVARCHAR(20) NULL
);
GO
CREATE UNIQUE INDEX [UX_POSVIPProgressSub_CO_Code_SubCode] ON [dbo].[POSVIPProgressSub] ([CO], [Code], [SubCode]);
GO

-- Progress levels as head office keeps them.
CREATE TABLE [dbo].[GSMVIPProgress] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Code] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [Level] INT NULL,
  [MaxLevel] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL,
  [SeqNo] INT NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPProgress_CO_Code] ON [dbo].[GSMVIPProgress] ([CO], [Code]);
GO

-- Progress sub-levels as head office keeps them.
CREATE TABLE [dbo].[GSMVIPProgressSub] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Code] NVARCHAR(20) NULL,
  [SubCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [Level] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE UNIQUE INDEX [UX_GSMVIPProgressSub_CO_Code_SubCode] ON [dbo].[GSMVIPProgressSub] ([CO], [Code], [SubCode]);
GO

-- Reward scheme headers.
CREATE TABLE [dbo].[POSVIPRewardHdr] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [VIPRewardCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [FromDate] NVARCHAR(10) NULL,
  [ToDate] NVARCHAR(10) NULL,
  [VRType] NVARCHAR(10) NULL,
  [Source] NVARCHAR(20) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_POSVIPRewardHdr_CO_Branch_VIPRewardCode] ON [dbo].[POSVIPRewardHdr] ([CO], [Branch], [VIPRewardCode]);
GO

-- Reward scheme lines.
CREATE TABLE [dbo].[POSVIPRewardDet] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [VIPRewardCode] NVARCHAR(20) NULL,
  [StockCode] NVARCHAR(30) NULL,
  [LinkCode] NVARCHAR(30) NULL,
  [Description1] NVARCHAR(100) NULL,
  [FromQty] DECIMAL(18,4) NULL,
  [ToQty] DECIMAL(18,4) NULL,
  [Points] INT NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_POSVIPRewardDet_CO_Branch_VIPRewardCode] ON [dbo].[POSVIPRewardDet] ([CO], [Branch], [VIPRewardCode]);
GO

-- Member categories a reward scheme applies to.
CREATE TABLE [dbo].[POSVIPRewardCats] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [VIPRewardCode] NVARCHAR(20) NULL,
  [VIPCatCode] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL
);
GO
CREATE INDEX [IX_POSVIPRewardCats_CO_Branch_VIPRewardCode] ON [dbo].[POSVIPRewardCats] ([CO], [Branch], [VIPRewardCode]);
GO

-- Device notice requests, in the store and at head office.
CREATE TABLE [dbo].[POSVIPDeviceTriggers] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [Action] NVARCHAR(20) NULL,
  [Action_Type] NVARCHAR(100) NULL,
  [VIPNo] INT NULL,
  [Title] NVARCHAR(100) NULL,
  [Description] NVARCHAR(255) NULL,
  [Param1] NVARCHAR(255) NULL,
  [Param2] NVARCHAR(255) NULL,
  [Param3] NVARCHAR(255) NULL,
  [Param4] NVARCHAR(255) NULL,
  [Param5] NVARCHAR(255) NULL,
  [Status] NVARCHAR(1) NULL,
  [Req_Date] NVARCHAR(10) NULL,
  [Req_Time] NVARCHAR(10) NULL,
  [Req_User] NVARCHAR(20) NULL,
  [Req_MacID] NVARCHAR(100) NULL,
  [Res_Code] NVARCHAR(10) NULL,
  [Res_Msg] NVARCHAR(255) NULL,
  [Res_Date] NVARCHAR(10) NULL,
  [Res_Time] NVARCHAR(10) NULL,
  [Res_User] NVARCHAR(20) NULL,
  [Res_MacID] NVARCHAR(100) NULL
);
GO
CREATE INDEX [IX_POSVIPDeviceTriggers_CO_Status_VIPNo] ON [dbo].[POSVIPDeviceTriggers] ([CO], [Status], [VIPNo]);
GO

-- Stock document headers.
CREATE TABLE [dbo].[DOCHeader] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [TillNo] NVARCHAR(10) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [Account] NVARCHAR(20) NULL,
  [TranDate] NVARCHAR(10) NULL,
  [TranTime] NVARCHAR(8) NULL,
  [Name] NVARCHAR(100) NULL,
  [Address1] NVARCHAR(100) NULL,
  [Address2] NVARCHAR(100) NULL,
  [Address3] NVARCHAR(100) NULL,
  [Address4] NVARCHAR(100) NULL,
  [Contact] NVARCHAR(60) NULL,
  [Telephone] NVARCHAR(30) NULL,
  [Fax] NVARCHAR(30) NULL,
  [VATNumber] NVARCHAR(30) NULL,
  [SalesRep] NVARCHAR(20) NULL,
  [Reference] NVARCHAR(60) NULL,
  [BaseType] NVARCHAR(10) NULL,
  [BaseRef] NVARCHAR(20) NULL,
  [VATIndicator] NVARCHAR(10) NULL,
  [DocDiscount] DECIMAL(18,4) NULL,
  [TotalVAT] DECIMAL(18,4) NULL,
  [TotalExcl] DECIMAL(18,4) NULL,
  [TotalIncl] DECIMAL(18,4) NULL,
  [TotalTaxable] DECIMAL(18,4) NULL,
  [TotalExempt] DECIMAL(18,4) NULL,
  [TotalCostExcl] DECIMAL(18,4) NULL,
  [TotalCostIncl] DECIMAL(18,4) NULL,
  [Profit] DECIMAL(18,4) NULL,
  [AP] INT NULL,
  [WH] NVARCHAR(10) NULL,
  [PaymentDate] NVARCHAR(10) NULL,
  [Details] NVARCHAR(255) NULL,
  [Notes] NVARCHAR(MAX) NULL,
  [DeliveryMethod] NVARCHAR(20) NULL,
  [DeliveryDate] NVARCHAR(10) NULL,
  [Dispatch] NVARCHAR(10) NULL,
  [Cash] DECIMAL(18,4) NULL,
  [Cheques] DECIMAL(18,4) NULL,
  [CreditCards] DECIMAL(18,4) NULL,
  [Vouchers] DECIMAL(18,4) NULL,
  [Transfers] DECIMAL(18,4) NULL,
  [TenderAmount1] DECIMAL(18,4) NULL,
  [TenderAmount2] DECIMAL(18,4) NULL,
  [TenderAmount3] DECIMAL(18,4) NULL,
  [TenderAmount4] DECIMAL(18,4) NULL,
  [Tendered] DECIMAL(18,4) NULL,
  [TenderChange] DECIMAL(18,4) NULL,
  [RoundingDown] DECIMAL(18,4) NULL,
  [RoundingUp] DECIMAL(18,4) NULL,
  [DTODate] NVARCHAR(10) NULL,
  [DTOTime] NVARCHAR(8) NULL,
  [DTOUser] NVARCHAR(20) NULL,
  [DTOMacID] NVARCHAR(50) NULL,
  [CashUpnumber] INT NULL,
  [CashUpdate] NVARCHAR(10) NULL,
  [CashUptime] NVARCHAR(8) NULL,
  [UField1] NVARCHAR(60) NULL,
  [UField2] NVARCHAR(60) NULL,
  [UField3] NVARCHAR(60) NULL,
  [UField4] NVARCHAR(60) NULL,
  [UnAllocated] NVARCHAR(10) NULL,
  [ReturnInvoice] NVARCHAR(20) NULL,
  [Deposit] DECIMAL(18,4) NULL,
  [Paid] DECIMAL(18,4) NULL,
  [Balance] DECIMAL(18,4) NULL,
  [RefInv] NVARCHAR(20) NULL,
  [OrderBy] NVARCHAR(60) NULL,
  [PurchaseOrder] NVARCHAR(30) NULL,
  [TermDays] INT NULL,
  [Status] NVARCHAR(10) NULL,
  [PrintCount] INT NULL,
  [SBO_TimeStamp] NVARCHAR(30) NULL,
  [DeliveryAddress1] NVARCHAR(100) NULL,
  [DeliveryAddress2] NVARCHAR(100) NULL,
  [DeliveryAddress3] NVARCHAR(100) NULL,
  [DeliveryAddress4] NVARCHAR(100) NULL,
  [EODDate] NVARCHAR(10) NULL,
  [Supervisor] NVARCHAR(20) NULL,
  [SAPDocNo] NVARCHAR(30) NULL,
  [ServerStatus] NVARCHAR(10) NULL,
  [ServerDate] NVARCHAR(10) NULL,
  [ServerTime] NVARCHAR(8) NULL,
  [DCurr] DECIMAL(18,4) NULL,
  [D030] DECIMAL(18,4) NULL,
  [D060] DECIMAL(18,4) NULL,
  [D090] DECIMAL(18,4) NULL,
  [D120] DECIMAL(18,4) NULL,
  [D150] DECIMAL(18,4) NULL,
  [D180] DECIMAL(18,4) NULL,
  [DOver] DECIMAL(18,4) NULL,
  [TotalLineDisc] DECIMAL(18,4) NULL,
  [TotalRebAmnt] DECIMAL(18,4) NULL,
  [Weight] DECIMAL(18,4) NULL,
  [Cases] DECIMAL(18,4) NULL,
  [Pallets] DECIMAL(18,4) NULL,
  [Dimensions] DECIMAL(18,4) NULL,
  [DrCr] NVARCHAR(10) NULL,
  [DetailLines] INT NULL,
  [TotalDiscount] DECIMAL(18,4) NULL,
  [FinalTotal] DECIMAL(18,4) NULL,
  [ManProfit] DECIMAL(18,4) NULL,
  [ManDiscount] DECIMAL(18,4) NULL,
  [ManVAT] DECIMAL(18,4) NULL,
  [ManTotal] DECIMAL(18,4) NULL,
  [Version] NVARCHAR(20) NULL,
  [ScanUser] NVARCHAR(20) NULL,
  [ScanDate] NVARCHAR(10) NULL,
  [ScanTime] NVARCHAR(8) NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [InUse] NVARCHAR(10) NULL,
  [CellPhone] NVARCHAR(30) NULL,
  [DocDiscVAT] DECIMAL(18,4) NULL,
  [DropSafe] DECIMAL(18,4) NULL,
  [DispatchBranch] NVARCHAR(10) NULL,
  [OnlineAccount] NVARCHAR(30) NULL,
  [Wallets] DECIMAL(18,4) NULL,
  [LoyaltyPnts] INT NULL,
  [LicenseNo] NVARCHAR(30) NULL,
  [LicenseExpDate] NVARCHAR(10) NULL,
  [CashierID] NVARCHAR(20) NULL,
  [ExportDoc] NVARCHAR(10) NULL,
  [Transport] DECIMAL(18,4) NULL,
  [CCYSale] NVARCHAR(10) NULL,
  [RegNo] NVARCHAR(30) NULL,
  [PelkoDiscExcl] DECIMAL(18,4) NULL,
  [PelkoDiscIncl] DECIMAL(18,4) NULL,
  [PelkoDiscVAT] DECIMAL(18,4) NULL,
  [InUsePick] NVARCHAR(10) NULL,
  [DocOrigin] NVARCHAR(20) NULL,
  [DocOriginRef] NVARCHAR(60) NULL,
  [EMail] NVARCHAR(100) NULL
);
GO
CREATE UNIQUE INDEX [UX_DOCHeader_CO_Branch_TxTp_DocNo] ON [dbo].[DOCHeader] ([CO], [Branch], [TxTp], [DocNo]);
GO

-- Stock document lines.
CREATE TABLE [dbo].[DOCDetails] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [TxTp] NVARCHAR(10) NULL,
  [TillNo] NVARCHAR(10) NULL,
  [DocNo] NVARCHAR(20) NULL,
  [Account] NVARCHAR(20) NULL,
  [TranDate] NVARCHAR(10) NULL,
  [LineNo] INT NULL,
  [StockCode] NVARCHAR(30) NULL,
  [LinkCode] NVARCHAR(30) NULL,
  [Description1] NVARCHAR(100) NULL,
  [Description2] NVARCHAR(100) NULL,
  [Quantity] DECIMAL(18,4) NULL,
  [Price] DECIMAL(18,4) NULL,
  [PriceExcl] DECIMAL(18,4) NULL,
  [PriceIncl] DECIMAL(18,4) NULL,
  [DiscountType] NVARCHAR(10) NULL,
  [DiscountValue] DECIMAL(18,4) NULL,
  [LineDiscount] DECIMAL(18,4) NULL,
  [LineVAT] DECIMAL(18,4) NULL,
  [LineTotal] DECIMAL(18,4) NULL,
  [LineTotalExcl] DECIMAL(18,4) NULL,
  [LineTotalIncl] DECIMAL(18,4) NULL,
  [LinkQty] DECIMAL(18,4) NULL,
  [VATCode] NVARCHAR(10) NULL,
  [VATRate] DECIMAL(18,6) NULL,
  [VATIndicator] NVARCHAR(10) NULL,
  [CostExcl] DECIMAL(18,4) NULL,
  [CostIncl] DECIMAL(18,4) NULL,
  [TotalCostExcl] DECIMAL(18,4) NULL,
  [TotalCostIncl] DECIMAL(18,4) NULL,
  [Profit] DECIMAL(18,4) NULL,
  [Wh] NVARCHAR(10) NULL,
  [SalesRep] NVARCHAR(20) NULL,
  [Dept] NVARCHAR(20) NULL,
  [SubDept] NVARCHAR(20) NULL,
  [Units] INT NULL,
  [Weight] DECIMAL(18,4) NULL,
  [StockType] NVARCHAR(10) NULL,
  [AP] INT NULL,
  [Text1] NVARCHAR(100) NULL,
  [Text2] NVARCHAR(100) NULL,
  [PriceCode] NVARCHAR(20) NULL,
  [Promotion] NVARCHAR(10) NULL,
  [PromotionType] NVARCHAR(10) NULL,
  [PromotionCode] NVARCHAR(20) NULL,
  [AuthoriseCode] NVARCHAR(20) NULL,
  [PackSize] NVARCHAR(20) NULL,
  [SerialTrack] NVARCHAR(10) NULL,
  [SerialCount] INT NULL,
  [OldPrice] DECIMAL(18,4) NULL,
  [SqmBox] DECIMAL(18,4) NULL,
  [TileSize] NVARCHAR(20) NULL,
  [TileGrade] NVARCHAR(20) NULL,
  [NoOfBox] INT NULL,
  [Cases] DECIMAL(18,4) NULL,
  [Palettes] DECIMAL(18,4) NULL,
  [DispatchQty] DECIMAL(18,4) NULL,
  [DispatchReturns] DECIMAL(18,4) NULL,
  [DispatchBalance] DECIMAL(18,4) NULL,
  [Status] NVARCHAR(10) NULL,
  [BaseType] NVARCHAR(10) NULL,
  [BaseRef] NVARCHAR(20) NULL,
  [BaseLine] INT NULL,
  [RebAmnt] DECIMAL(18,4) NULL,
  [FreeLineInd] NVARCHAR(10) NULL,
  [CreditNoteReason] NVARCHAR(60) NULL,
  [BarCode] NVARCHAR(30) NULL,
  [EODDate] NVARCHAR(10) NULL,
  [Supervisor] NVARCHAR(20) NULL,
  [SapDocNo] NVARCHAR(30) NULL,
  [QtyInvoice] DECIMAL(18,4) NULL,
  [QtyReturned] DECIMAL(18,4) NULL,
  [QtyBalance] DECIMAL(18,4) NULL,
  [BaseDocAmnt] DECIMAL(18,4) NULL,
  [BaseDocBal] DECIMAL(18,4) NULL,
  [BasePayamnt] DECIMAL(18,4) NULL,
  [BasePayDisc] DECIMAL(18,4) NULL,
  [Dimensions] DECIMAL(18,4) NULL,
  [DrCr] NVARCHAR(10) NULL,
  [TotalDiscount] DECIMAL(18,4) NULL,
  [FinalTotal] DECIMAL(18,4) NULL,
  [ManProfit] DECIMAL(18,4) NULL,
  [ManDiscount] DECIMAL(18,4) NULL,
  [ManVAT] DECIMAL(18,4) NULL,
  [ManTotal] DECIMAL(18,4) NULL,
  [Onhand] DECIMAL(18,4) NULL,
  [AvgWeekSale] DECIMAL(18,4) NULL,
  [AvgCostExcl] DECIMAL(18,4) NULL,
  [AvgCostIncl] DECIMAL(18,4) NULL,
  [Supervisor2] NVARCHAR(20) NULL,
  [RebAvgAmnt] DECIMAL(18,4) NULL,
  [Variant] NVARCHAR(30) NULL,
  [SourceBranch] NVARCHAR(10) NULL,
  [BasePrice] DECIMAL(18,4) NULL,
  [BasePriceCode] NVARCHAR(20) NULL,
  [PriceChange] NVARCHAR(10) NULL,
  [SaleGroup] NVARCHAR(20) NULL,
  [ManQty] DECIMAL(18,4) NULL,
  [ManPrice] DECIMAL(18,4) NULL,
  [DispatchBranch] NVARCHAR(10) NULL,
  [DispatchBox] INT NULL,
  [SplitCode] INT NULL,
  [SplitQty] INT NULL,
  [SplitUnits] INT NULL,
  [SplitPriceExcl] DECIMAL(18,4) NULL,
  [SplitPriceIncl] DECIMAL(18,4) NULL,
  [LoyaltyPnts] INT NULL,
  [PickQty] DECIMAL(18,4) NULL,
  [PickBox] INT NULL,
  [SizeItem] NVARCHAR(30) NULL,
  [SizeCode] NVARCHAR(20) NULL,
  [FabricItem] NVARCHAR(30) NULL,
  [DelMthd] NVARCHAR(20) NULL,
  [CCYCode] NVARCHAR(10) NULL,
  [CCYRateDate] NVARCHAR(10) NULL,
  [CCYRate] DECIMAL(18,6) NULL,
  [CCYPriceExcl] DECIMAL(18,4) NULL,
  [CCYPriceIncl] DECIMAL(18,4) NULL,
  [CCYTotalExcl] DECIMAL(18,4) NULL,
  [CCYTotalIncl] DECIMAL(18,4) NULL,
  [CCYTax] DECIMAL(18,4) NULL,
  [Text3] NVARCHAR(100) NULL,
  [Text4] NVARCHAR(100) NULL,
  [ImportTxTp] NVARCHAR(10) NULL,
  [ImportDocNo] NVARCHAR(20) NULL,
  [ImportRecID] INT NULL,
  [DispatchID] INT NULL,
  [PelkoDiscExcl] DECIMAL(18,4) NULL,
  [PelkoDiscIncl] DECIMAL(18,4) NULL,
  [LineNotes] NVARCHAR(MAX) NULL,
  [DispatchItem] NVARCHAR(10) NULL,
  [PORequest] NVARCHAR(10) NULL,
  [POReqNo] INT NULL,
  [POReqQty] DECIMAL(18,4) NULL,
  [EMail] NVARCHAR(100) NULL
);
GO
CREATE INDEX [IX_DOCDetails_CO_Branch_TxTp_DocNo] ON [dbo].[DOCDetails] ([CO], [Branch], [TxTp], [DocNo]);
GO
