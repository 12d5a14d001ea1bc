-- The layout table: for every parts-list column its grid column and heading, whether it is
-- shown, may define stock (and in which order), may be printed, its value type and its role.
CREATE TABLE tblLayout (
  IDNum INTEGER PRIMARY KEY AUTOINCREMENT,
  DBName TEXT COLLATE NOCASE,
  GridCol SMALLINT NOT NULL DEFAULT 0,
  ShowInGrid INTEGER NOT NULL DEFAULT 0,
  GridLabel TEXT COLLATE NOCASE,
  CanUseForSort INTEGER NOT NULL DEFAULT 0,
  SortItem INTEGER NOT NULL DEFAULT 0,
  SortOrder SMALLINT NOT NULL DEFAULT 0,
  ValidPrintField INTEGER NOT NULL DEFAULT 0,
  Type TEXT COLLATE NOCASE,
  OpName TEXT COLLATE NOCASE DEFAULT ''
);
