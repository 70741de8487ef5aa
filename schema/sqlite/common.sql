-- Common database of the suite (embedded engine).
-- Every table carries RecID, assigned by the database in insertion order.

-- One row per company and branch that a service instance looks after.
CREATE TABLE vcServicesIC (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  Suite TEXT COLLATE TSQL_CI,
  SvrName TEXT COLLATE TSQL_CI,
  SvrCatCode TEXT COLLATE TSQL_CI,
  CO TEXT COLLATE TSQL_CI,
  Branch TEXT COLLATE TSQL_CI,
  LocDBConnector TEXT COLLATE TSQL_CI,
  LocDBHost TEXT COLLATE TSQL_CI,
  LocDBDBase TEXT COLLATE TSQL_CI,
  LocDBUser TEXT COLLATE TSQL_CI,
  LocDBPswd TEXT COLLATE TSQL_CI,
  StartTime TEXT COLLATE TSQL_CI,
  EndTime TEXT COLLATE TSQL_CI,
  RemDBConnector TEXT COLLATE TSQL_CI,
  RemDBHost TEXT COLLATE TSQL_CI,
  RemDBDBase TEXT COLLATE TSQL_CI,
  RemDBUser TEXT COLLATE TSQL_CI,
  RemDBPswd TEXT COLLATE TSQL_CI,
  RunInterval0 INTEGER,
  AppType TEXT COLLATE TSQL_CI,
  AppName TEXT COLLATE TSQL_CI,
  AppActive TEXT COLLATE TSQL_CI,
  AppID INTEGER,
  StoreURL TEXT COLLATE TSQL_CI,
  OAuthConsumerKey TEXT COLLATE TSQL_CI,
  OAuthConsumerSecret TEXT COLLATE TSQL_CI,
  FileURL TEXT COLLATE TSQL_CI,
  FileLocation TEXT COLLATE TSQL_CI,
  FTPHost TEXT COLLATE TSQL_CI,
  FTPPort INTEGER,
  FTPUsername TEXT COLLATE TSQL_CI,
  FTPPassword TEXT COLLATE TSQL_CI
);

-- Recorded version of each program of the suite.
CREATE TABLE vcVersions (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  PgmName TEXT COLLATE TSQL_CI,
  Version TEXT COLLATE TSQL_CI,
  Description TEXT COLLATE TSQL_CI,
  LastPCName TEXT COLLATE TSQL_CI,
  Lastupd TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_vcVersions_PgmName ON vcVersions (PgmName);

-- Menu entries, used here for the window title.
CREATE TABLE vcMainMenu (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  PgmName TEXT COLLATE TSQL_CI,
  DisplayName TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_vcMainMenu_PgmName ON vcMainMenu (PgmName);

-- Catalogue of company parameters with their defaults.
CREATE TABLE vcSysParmControl (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  Suite TEXT COLLATE TSQL_CI,
  ParmType TEXT COLLATE TSQL_CI,
  ModCode TEXT COLLATE TSQL_CI,
  ParmNo INTEGER,
  ParmName TEXT COLLATE TSQL_CI,
  DefaultValue TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_vcSysParmControl_Suite_ParmType_ModCode_ParmNo ON vcSysParmControl (Suite, ParmType, ModCode, ParmNo);

-- Catalogue of access points per module.
CREATE TABLE vcSysAccess (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  Suite TEXT COLLATE TSQL_CI,
  ModCode TEXT COLLATE TSQL_CI,
  AccessNo INTEGER,
  AccessName TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_vcSysAccess_Suite_ModCode_AccessNo ON vcSysAccess (Suite, ModCode, AccessNo);
