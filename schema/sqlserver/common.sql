-- Common database of the suite.
-- Every table carries RecID, assigned by the database in insertion order.

-- One row per company and branch that a service instance looks after.
CREATE TABLE [dbo].[vcServicesIC] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [Suite] NVARCHAR(20) NULL,
  [SvrName] NVARCHAR(20) NULL,
  [SvrCatCode] NVARCHAR(20) NULL,
  [CO] NVARCHAR(10) NULL,
  [Branch] NVARCHAR(10) NULL,
  [LocDBConnector] NVARCHAR(20) NULL,
  [LocDBHost] NVARCHAR(100) NULL,
  [LocDBDBase] NVARCHAR(100) NULL,
  [LocDBUser] NVARCHAR(60) NULL,
  [LocDBPswd] NVARCHAR(100) NULL,
  [StartTime] NVARCHAR(8) NULL,
  [EndTime] NVARCHAR(8) NULL,
  [RemDBConnector] NVARCHAR(20) NULL,
  [RemDBHost] NVARCHAR(100) NULL,
  [RemDBDBase] NVARCHAR(100) NULL,
  [RemDBUser] NVARCHAR(60) NULL,
  [RemDBPswd] NVARCHAR(100) NULL,
  [RunInterval0] INT NULL,
  [AppType] NVARCHAR(20) NULL,
  [AppName] NVARCHAR(60) NULL,
  [AppActive] NVARCHAR(10) NULL,
  [AppID] INT NULL,
  [StoreURL] NVARCHAR(255) NULL,
  [OAuthConsumerKey] NVARCHAR(255) NULL,
  [OAuthConsumerSecret] NVARCHAR(255) NULL,
  [FileURL] NVARCHAR(255) NULL,
  [FileLocation] NVARCHAR(255) NULL,
  [FTPHost] NVARCHAR(100) NULL,
  [FTPPort] INT NULL,
  [FTPUsername] NVARCHAR(60) NULL,
  [FTPPassword] NVARCHAR(100) NULL
);
GO

-- Recorded version of each program of the suite.
CREATE TABLE [dbo].[vcVersions] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [PgmName] NVARCHAR(60) NULL,
  [Version] NVARCHAR(20) NULL,
  [Description] NVARCHAR(100) NULL,
  [LastPCName] NVARCHAR(50) NULL,
  [Lastupd] NVARCHAR(10) NULL
);
GO
CREATE UNIQUE INDEX [UX_vcVersions_PgmName] ON [dbo].[vcVersions] ([PgmName]);
GO

-- Menu entries, used here for the window title.
CREATE TABLE [dbo].[vcMainMenu] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [PgmName] NVARCHAR(60) NULL,
  [DisplayName] NVARCHAR(100) NULL
);
GO
CREATE INDEX [IX_vcMainMenu_PgmName] ON [dbo].[vcMainMenu] ([PgmName]);
GO

-- Catalogue of company parameters with their defaults.
CREATE TABLE [dbo].[vcSysParmControl] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [Suite] NVARCHAR(20) NULL,
  [ParmType] NVARCHAR(10) NULL,
  [ModCode] NVARCHAR(10) NULL,
  [ParmNo] INT NULL,
  [ParmName] NVARCHAR(100) NULL,
  [DefaultValue] NVARCHAR(255) NULL
);
GO
CREATE INDEX [IX_vcSysParmControl_Suite_ParmType_ModCode_ParmNo] ON [dbo].[vcSysParmControl] ([Suite], [ParmType], [ModCode], [ParmNo]);
GO

-- Catalogue of access points per module.
CREATE TABLE [dbo].[vcSysAccess] (
  [RecID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [Suite] NVARCHAR(20) NULL,
  [ModCode] NVARCHAR(10) NULL,
  [AccessNo] INT NULL,
  [AccessName] NVARCHAR(100) NULL
);
GO
CREATE INDEX [IX_vcSysAccess_Suite_ModCode_AccessNo] ON [dbo].[vcSysAccess] ([Suite], [ModCode], [AccessNo]);
GO
