-- The layout table: for every parts-list column its grid column and heading, whether it is
-- shown, may define stock (and in which order), may be printed, its value type and its role.
-- Yes/No columns are declared BOOLEAN so they read as Yes/No; they hold -1 / 0.
CREATE TABLE tblLayout (
  IDNum INTEGER PRIMARY KEY AUTOINCREMENT,
  DBName TEXT COLLATE NOCASE,
  GridCol SMALLINT NOT NULL DEFAULT 0,
  ShowInGrid BOOLEAN NOT NULL DEFAULT 0,
  GridLabel TEXT COLLATE NOCASE,
  CanUseForSort BOOLEAN NOT NULL DEFAULT 0,
  SortItem BOOLEAN NOT NULL DEFAULT 0,
  SortOrder SMALLINT NOT NULL DEFAULT 0,
  ValidPrintField BOOLEAN NOT NULL DEFAULT 0,
  Type TEXT COLLATE NOCASE,
  OpName TEXT COLLATE NOCASE DEFAULT ''
);
