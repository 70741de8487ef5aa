-- Common database of the suite (embedded engine).
-- Every table carries RecID, assigned by the database in insertion order.

-- One row per company and branch that a service instance looks after.
CREATE TABLE vcServicesIC (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  Suite TEXT COLLATE NOCASE,
  SvrName TEXT COLLATE NOCASE,
  SvrCatCode TEXT COLLATE NOCASE,
  CO TEXT COLLATE NOCASE,
  Branch TEXT COLLATE NOCASE,
  LocDBConnector TEXT COLLATE NOCASE,
  LocDBHost TEXT COLLATE NOCASE,
  LocDBDBase TEXT COLLATE NOCASE,
  LocDBUser TEXT COLLATE NOCASE,
  LocDBPswd TEXT COLLATE NOCASE,
  StartTime TEXT COLLATE NOCASE,
  EndTime TEXT COLLATE NOCASE,
  RemDBConnector TEXT COLLATE NOCASE,
  RemDBHost TEXT COLLATE NOCASE,
  RemDBDBase TEXT COLLATE NOCASE,
  RemDBUser TEXT COLLATE NOCASE,
  RemDBPswd TEXT COLLATE NOCASE,
  RunInterval0 INTEGER,
  AppType TEXT COLLATE NOCASE,
  AppName TEXT COLLATE NOCASE,
  AppActive TEXT COLLATE NOCASE,
  AppID INTEGER,
  StoreURL TEXT COLLATE NOCASE,
  OAuthConsumerKey TEXT COLLATE NOCASE,
  OAuthConsumerSecret TEXT COLLATE NOCASE,
  FileURL TEXT COLLATE NOCASE,
  FileLocation TEXT COLLATE NOCASE,
  FTPHost TEXT COLLATE NOCASE,
  FTPPort INTEGER,
  FTPUsername TEXT COLLATE NOCASE,
  FTPPassword TEXT COLLATE NOCASE
);

-- Recorded version of each program of the suite.
CREATE TABLE vcVersions (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  PgmName TEXT COLLATE NOCASE,
  Version TEXT COLLATE NOCASE,
  Description TEXT COLLATE NOCASE,
  LastPCName TEXT COLLATE NOCASE,
  Lastupd TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX UX_vcVersions_PgmName ON vcVersions (PgmName);

-- Menu entries, used here for the window title.
CREATE TABLE vcMainMenu (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  PgmName TEXT COLLATE NOCASE,
  DisplayName TEXT COLLATE NOCASE
);
CREATE INDEX IX_vcMainMenu_PgmName ON vcMainMenu (PgmName);

-- Catalogue of company parameters with their defaults.
CREATE TABLE vcSysParmControl (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  Suite TEXT COLLATE NOCASE,
  ParmType TEXT COLLATE NOCASE,
  ModCode TEXT COLLATE NOCASE,
  ParmNo INTEGER,
  ParmName TEXT COLLATE NOCASE,
  DefaultValue TEXT COLLATE NOCASE
);
CREATE INDEX IX_vcSysParmControl_Suite_ParmType_ModCode_ParmNo ON vcSysParmControl (Suite, ParmType, ModCode, ParmNo);

-- Catalogue of access points per module.
CREATE TABLE vcSysAccess (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT,
  Suite TEXT COLLATE NOCASE,
  ModCode TEXT COLLATE NOCASE,
  AccessNo INTEGER,
  AccessName TEXT COLLATE NOCASE
);
CREATE INDEX IX_vcSysAccess_Suite_ModCode_AccessNo ON vcSysAccess (Suite, ModCode, AccessNo);
